// The console commands on one object's state: print and expect of a component's named field, damage
// through the damage contract, and place.
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "common/angles.h"
#include "common/damage.h"
#include "console_fixture.h"
#include "platform/fields.h"
#include "platform/physics/rigid_body.h"

namespace precinct::testing {
namespace {

using ::testing::HasSubstr;

// A component of every field kind, which takes damage too.
class Gauge : public Component, public DamageReceiver {
public:
    // The print and expect tables below spell out these starting values, so changing one means
    // changing its rows.
    bool armed = true;
    int rounds = 7;
    float health = 100.0f;
    glm::vec2 stick{0.5f, -1.0f};
    glm::vec3 aim{1.0f, 2.0f, 3.0f};
    std::string label = "Alpha 1";
    ObjectHandle owner;
    Handle<Marker> marker;
    // Left empty on purpose of the tests: an unset handle must print as none and match the word
    // none.
    ObjectHandle nobody;
    DamageInfo lastHit;

    // The names given here are the ones a script writes after "Gauge.". lastHit is not listed, so
    // the tests read it directly from the component.
    void listFields(FieldVisitor& f) const override {
        f.field("armed", armed);
        f.field("rounds", rounds);
        f.field("health", health);
        f.field("stick", stick);
        f.field("aim", aim);
        f.field("label", label);
        f.field("owner", owner);
        f.field("marker", marker);
        f.field("nobody", nobody);
    }
    // Keeps the whole hit as well as taking its damage, so a test can also check the attacker and
    // the flags.
    void ApplyDamage(const DamageInfo& hit) override {
        health -= hit.damage;
        lastHit = hit;
    }
};

// "Meter" carries the gauge; "Needle" below it carries nothing, so hits on it go up to the gauge.
class ObjectCommandsTest : public ConsoleTest {
protected:
    // The base constructor has already loaded the menu scene, so Player and its Marker exist by
    // the time they are looked up here.
    ObjectCommandsTest() {
        SceneObject& meter = scene().create("Meter");
        meter.transform.setPosition({5.0f, 0.0f, 5.0f});
        gauge = &meter.add<Gauge>();
        scene().create("Needle", &meter);
        SceneObject& player = *scene().findByName("Player");
        gauge->owner = player;
        gauge->marker = player.get<Marker>();
    }
    Handle<Gauge> gauge;
};

struct PrintCase {
    const char* field;
    const char* shown;
};

const PrintCase kPrints[] = {
    {"armed", "true"},      {"rounds", "7"},      {"health", "100"},
    {"stick", "(0.5, -1)"}, {"aim", "(1, 2, 3)"}, {"label", "\"Alpha 1\""},
    {"owner", "Player"},    {"marker", "Player"},  // a component reads as the object it is on
    {"nobody", "none"},
};

class PrintFieldTest : public ObjectCommandsTest, public ::testing::WithParamInterface<PrintCase> {};

// Compares the entire output, tally included. For rounds it is "Meter Gauge.rounds = 7" and then
// "0 passed, 0 failed", because a print is not counted as a check.
TEST_P(PrintFieldTest, PrintsTheFieldAsItsKindReads) {
    const std::string field = std::string("Gauge.") + GetParam().field;
    EXPECT_EQ(run("print Meter " + field + "\n"), kExitPassed);
    EXPECT_EQ(out.str(), "Meter " + field + " = " + GetParam().shown + "\n0 passed, 0 failed\n");
}

// Names each case after its field. GoogleTest needs these names to be unique and free of
// punctuation, so a new row must keep to that.
INSTANTIATE_TEST_SUITE_P(Kinds, PrintFieldTest, ::testing::ValuesIn(kPrints),
                         [](const auto& info) { return std::string(info.param.field); });

struct PrintFailureCase {
    const char* line;
    const char* says;
};

// One row for each step of the lookup that can miss: the field, the component and the object.
const PrintFailureCase kPrintFailures[] = {
    {"print Meter Gauge.speed", "Gauge has no field \"speed\""},
    {"print Meter Button.speed", "Meter has no Button"},
    {"print Nowhere Gauge.health", "no object \"Nowhere\""},
};

class PrintFieldFailureTest : public ObjectCommandsTest,
                              public ::testing::WithParamInterface<PrintFailureCase> {};

// A print that finds nothing reports its file and line, but adds no failure to the tally and
// leaves the exit code at passed.
TEST_P(PrintFieldFailureTest, SaysWhyWithoutFailing) {
    EXPECT_EQ(run(std::string(GetParam().line) + "\n"), kExitPassed);
    EXPECT_EQ(out.str(), at(1) + GetParam().line + ": " + GetParam().says + "\n0 passed, 0 failed\n");
}

INSTANTIATE_TEST_SUITE_P(Failures, PrintFieldFailureTest, ::testing::ValuesIn(kPrintFailures));

// The three words lack a dot, a component and a field in turn. Such a word is an error in the
// script itself, so the message goes to err and the exit code differs from a failed check.
TEST_F(ObjectCommandsTest, PrintOfAWordThatIsNoFieldNameCannotRun) {
    for (const char* word : {"health", ".health", "Gauge."}) {
        EXPECT_EQ(run(std::string("print Meter ") + word + "\n"), kExitError) << word;
        EXPECT_THAT(err.str(), HasSubstr("is not Component.field")) << word;
    }
}

// Coin has no dot, yet it is accepted: the word pref after print selects a saved value instead of
// an object's field.
TEST_F(ObjectCommandsTest, PrintPrefStillReadsASavedValue) {
    EXPECT_EQ(run("pref Coin 5\nprint pref Coin\n"), kExitPassed);
    EXPECT_THAT(out.str(), HasSubstr("pref Coin = 5\n"));
}

struct ExpectCase {
    const char* condition;  // after "expect field Meter "
    bool holds;
};

// A tolerance includes its limit: rounds is 7, so "8 1" holds with a difference of exactly 1,
// while health at 100 misses "98.9 1" by 1.1. For a vector the single tolerance covers the 0.5 gap
// in z. A label has to match in full, so Alpha does not match "Alpha 1".
const ExpectCase kExpects[] = {
    {"Gauge.armed true", true},       {"Gauge.armed false", false},      {"Gauge.rounds 7", true},
    {"Gauge.rounds 8", false},        {"Gauge.rounds 8 1", true},        {"Gauge.health 100", true},
    {"Gauge.health 100.00001", true},  // floats match within 1e-4 unless told otherwise
    {"Gauge.health 100.001", false},  {"Gauge.health 99 1", true},       {"Gauge.health 98.9 1", false},
    {"Gauge.stick 0.5,-1", true},     {"Gauge.aim 1,2,3", true},         {"Gauge.aim 1,2,3.5", false},
    {"Gauge.aim 1,2,3.5 0.5", true},  {"Gauge.label \"Alpha 1\"", true}, {"Gauge.label Alpha", false},
    {"Gauge.owner Player", true},     {"Gauge.marker Player", true},     {"Gauge.owner Meter", false},
    {"Gauge.nobody none", true},
};

class ExpectFieldTest : public ObjectCommandsTest, public ::testing::WithParamInterface<ExpectCase> {};

TEST_P(ExpectFieldTest, HoldsWhenTheValueMatches) {
    const ExpectCase& c = GetParam();
    EXPECT_EQ(run(std::string("expect field Meter ") + c.condition + "\n"),
              c.holds ? kExitPassed : kExitFailed)
        << out.str();
}

INSTANTIATE_TEST_SUITE_P(Values, ExpectFieldTest, ::testing::ValuesIn(kExpects));

// The first failure does not stop the script, so the tally reaches 2. The expected value is shown
// as the script wrote it, the actual one in print's format, and "within" appears where a tolerance
// was given.
TEST_F(ObjectCommandsTest, AFailedFieldExpectNamesExpectedAndActual) {
    EXPECT_EQ(run("expect field Meter Gauge.health 90\nexpect field Meter Gauge.aim 0,0,0 0.5\n"),
              kExitFailed);
    EXPECT_EQ(out.str(), at(1) + "expect field Meter Gauge.health: expected 90, got 100\n" + at(2) +
                             "expect field Meter Gauge.aim: expected 0,0,0 within 0.5, got (1, 2, 3)\n" +
                             "0 passed, 2 failed\n");
}

// A value that does not fit the field's kind counts as a failed check, unlike the malformed
// commands in the next test, which give kExitError.
TEST_F(ObjectCommandsTest, AValueOfTheWrongKindFailsSayingSo) {
    EXPECT_EQ(run("expect field Meter Gauge.armed yes\nexpect field Meter Gauge.aim 1,2\n"), kExitFailed);
    EXPECT_THAT(out.str(),
                HasSubstr(at(1) + "expect field Meter Gauge.armed: \"yes\" is not true or false\n"));
    EXPECT_THAT(out.str(), HasSubstr(at(2) + "expect field Meter Gauge.aim: \"1,2\" is not X,Y,Z\n"));
}

// The fixture clears err at the start of a run, so each message is checked before the next script
// replaces it.
TEST_F(ObjectCommandsTest, AFieldExpectWithAMissingWordOrABadToleranceCannotRun) {
    EXPECT_EQ(run("expect field Meter Gauge.health\n"), kExitError);
    EXPECT_THAT(err.str(), HasSubstr("field takes PATH Component.field VALUE [TOLERANCE]"));
    EXPECT_EQ(run("expect field Meter Gauge.health 1 -1\n"), kExitError);
    EXPECT_THAT(err.str(), HasSubstr("is not a tolerance from 0"));
}

// Needle has no receiver, so the hit climbs to its parent Meter and takes the gauge from 100 to
// 70. The damage command itself counts as a pass, hence 2 passed. A hit from the console has no
// attacker and sets none of the three flags.
TEST_F(ObjectCommandsTest, DamageReachesTheReceiverUpTheHierarchy) {
    EXPECT_EQ(run("damage Meter/Needle 30\nexpect field Meter Gauge.health 70\n"), kExitPassed) << out.str();
    EXPECT_EQ(out.str(), "2 passed, 0 failed\n");
    const DamageInfo& hit = gauge->lastHit;
    EXPECT_EQ(hit.attacker.get(), nullptr);
    EXPECT_FALSE(hit.isPlayer || hit.isExplosion || hit.isMeleeAttack);
}

// An object with no receiver and an object that does not exist are both counted failures, and the
// second line still runs after the first has failed.
TEST_F(ObjectCommandsTest, DamageWithNobodyToTakeItFails) {
    EXPECT_EQ(run("damage Player 5\ndamage Nowhere 5\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(1) + "damage Player: Player and its parents take no damage\n" + at(2) +
                             "damage Nowhere: no object \"Nowhere\"\n0 passed, 2 failed\n");
}

// The amount is refused before it reaches the gauge, as the unchanged health shows; a negative one
// would otherwise heal, since ApplyDamage subtracts it.
TEST_F(ObjectCommandsTest, DamageTakesAnAmountFromZero) {
    EXPECT_EQ(run("damage Meter -5\n"), kExitError);
    EXPECT_THAT(err.str(), HasSubstr("damage takes PATH AMOUNT, a number from 0, not \"-5\""));
    EXPECT_EQ(gauge->health, 100.0f);
}

// The optional fourth number is a yaw in degrees. The second script moves the child and then
// checks that the parent is still at 4, 5, 6.
TEST_F(ObjectCommandsTest, PlaceMovesAndTurnsTheObject) {
    EXPECT_EQ(run("place Player 4 5 6 90\nexpect position Player 4 5 6 0.0001\n"), kExitPassed) << out.str();
    const SceneObject& player = *scene().findByName("Player");
    EXPECT_NEAR(player.transform.eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(run("place Player/Hand 0 0 0\nexpect position Player 4 5 6 0.0001\n"), kExitPassed)
        << "a child moves alone";
}

// The player is turned to 45 degrees first, so a command that reset the yaw to zero would be
// noticed.
TEST_F(ObjectCommandsTest, PlaceWithoutAYawKeepsTheHeading) {
    SceneObject& player = *scene().findByName("Player");
    player.transform.setRotation(eulerToQuat({0.0f, 45.0f, 0.0f}));
    EXPECT_EQ(run("place Player 0 0 0\n"), kExitPassed);
    EXPECT_NEAR(player.transform.eulerAngles().y, 45.0f, 1e-3f);
}

// Both speeds start out non-zero, so the zeros afterwards show that place cleared them and the
// body does not carry its old motion to the new spot.
TEST_F(ObjectCommandsTest, PlaceStopsABody) {
    RigidBody& body = scene().findByName("Meter")->add<RigidBody>();
    body.setVelocity({3.0f, 0.0f, 0.0f});
    body.setAngularVelocity({0.0f, 1.0f, 0.0f});
    EXPECT_EQ(run("place Meter 0 10 0\n"), kExitPassed);
    EXPECT_EQ(body.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(body.angularVelocity(), glm::vec3(0.0f));
}

// A missing object is a failed check and enters the tally, while a word that is not a number gives
// kExitError, with that word quoted in err.
TEST_F(ObjectCommandsTest, PlaceOfAMissingObjectFailsAndABadNumberCannotRun) {
    EXPECT_EQ(run("place Nowhere 1 2 3\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(1) + "place Nowhere: no object \"Nowhere\"\n0 passed, 1 failed\n");
    EXPECT_EQ(run("place Player 1 two 3\n"), kExitError);
    EXPECT_THAT(err.str(), HasSubstr("place takes PATH X Y Z [YAW]; \"two\" is not a number"));
}

}  // namespace
}  // namespace precinct::testing
