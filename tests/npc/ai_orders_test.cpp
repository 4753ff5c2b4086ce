// A friendly character following the player and running to an ordered spot, and the two rules the
// characters keep against the literal design: a turn straight along an axis still turns, and a
// spawner's character is not rolled out of the scene.
#include <gtest/gtest.h>

#include "common/angles.h"
#include "ai_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/event_log.h"

namespace precinct::testing {
namespace {

class AiOrdersTest : public AiTest {
protected:
    void SetUp() override {
        buildMesh();
        placePlayer({0.0f, 0.0f});
    }
    AI& soldier(glm::vec3 at) {
        return addNpc(
            at, 0.0f, [](AI& a) { a.followOnUse = true; }, "Soldier");
    }
    void movePlayer(glm::vec2 to) { placePlayer(to); }
};

TEST_F(AiOrdersTest, AFollowerCatchesUpAndStopsNearThePlayer) {
    AI& ai = soldier({15.0f, 0.0f, 0.0f});
    seconds(1.0f);
    ai.CommandNPC();
    ASSERT_TRUE(ai.followPlayer);
    seconds(6.0f);
    const float d = flatDistance(ai.transform().position(), playerPosition());
    EXPECT_LT(d, 2.0f * ai.pickNextDestDist);
    EXPECT_GT(d, 0.5f);  // stops short, it does not walk into the player
    movePlayer({-15.0f, 10.0f});
    seconds(8.0f);
    EXPECT_LT(flatDistance(ai.transform().position(), playerPosition()), 2.0f * ai.pickNextDestDist);
}

TEST_F(AiOrdersTest, EachOrderIsAnsweredAloudAndTurnsItToThePlayer) {
    AI& ai = addNpc({6.0f, 0.0f, 0.0f}, 0.0f, [](AI& a) {
        a.followOnUse = true;
        a.followFx1 = a.followFx2 = AudioClip::make("follow", 0.5f);
        a.stayFx1 = a.stayFx2 = AudioClip::make("stay", 0.5f);
    });
    seconds(1.0f);
    ai.CommandNPC();
    EXPECT_EQ(engine.events().count("sound", "follow"), 1u);
    EXPECT_TRUE(ai.turning);
    seconds(1.0f);
    ai.CommandNPC();
    EXPECT_EQ(engine.events().count("sound", "stay"), 1u);
    seconds(2.0f);
    glm::vec3 toPlayer = playerPosition() - ai.transform().position();
    toPlayer.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), ai.transform().forward()), 0.99f);
}

TEST_F(AiOrdersTest, StayOrderKeepsItWhereItStood) {
    AI& ai = soldier({6.0f, 0.0f, 0.0f});
    seconds(1.0f);
    ai.CommandNPC();
    seconds(1.0f);
    ai.CommandNPC();
    ASSERT_FALSE(ai.followPlayer);
    const glm::vec3 spot = ai.startPosition;
    movePlayer({-20.0f, 0.0f});
    seconds(4.0f);
    EXPECT_LT(flatDistance(ai.transform().position(), spot), ai.pickNextDestDist);
}

TEST_F(AiOrdersTest, AGroupMoveOrderRunsTheFollowersToThePoint) {
    AI& a = soldier({5.0f, 0.0f, 0.0f});
    AI& b = soldier({-5.0f, 0.0f, 0.0f});
    seconds(1.0f);
    a.CommandNPC();
    b.CommandNPC();
    seconds(1.0f);
    const glm::vec3 point{20.0f, 0.0f, 20.0f};
    registry->MoveFolowingNpcs(point);
    seconds(7.0f);  // about 30 m at a run
    EXPECT_LT(flatDistance(a.transform().position(), point), a.pickNextDestDist);
    EXPECT_LT(flatDistance(b.transform().position(), point), b.pickNextDestDist);
    EXPECT_FALSE(a.followPlayer);
}

TEST_F(AiOrdersTest, AnOrderedMoveEndsAPatrolAtThePoint) {
    SceneObject& group = scene().create("Route");
    scene().create("A", &group).transform.setPosition({10.0f, 0.0f, -10.0f});
    scene().create("B", &group).transform.setPosition({-10.0f, 0.0f, -10.0f});
    AI& ai = addNpc({0.0f, 0.0f, -10.0f}, 0.0f, [&](AI& a) { a.waypointGroup = group.handle(); });
    seconds(1.0f);
    ASSERT_TRUE(ai.isRoutineRunning("Patrol"));
    ai.GoToPosition({0.0f, 0.0f, 15.0f}, true);
    seconds(7.0f);
    EXPECT_TRUE(ai.isRoutineRunning("StandWatch"));
    EXPECT_LT(flatDistance(ai.transform().position(), {0.0f, 0.0f, 15.0f}), ai.pickNextDestDist);
}

// The design stops a turn when either x or z of the direction is 0; then a character facing +Z
// could never turn to a point straight behind it. A turn stops only when both are 0.
struct TurnCase {
    const char* name;
    glm::vec3 offset;  // of the aim point from the character
    float yaw;         // facing reached, degrees
};
const TurnCase kTurns[] = {
    {"StraightBehind", {0.0f, 0.0f, -10.0f}, 180.0f},
    {"StraightRight", {10.0f, 0.0f, 0.0f}, 90.0f},
    {"StraightLeft", {-10.0f, 0.0f, 0.0f}, 270.0f},
    {"Diagonal", {10.0f, 0.0f, 10.0f}, 45.0f},
};

class TurnTest : public AiOrdersTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnTest, TurnsToAPointAlongAnAxis) {
    movePlayer({-40.0f, -40.0f});
    AI& ai = addNpc({20.0f, 0.0f, 20.0f});
    seconds(1.0f);
    ai.startRoutine("RotateTowards",
                    ai.RotateTowards(ai.transform().position() + GetParam().offset, 10.0f, 2.0f, false));
    seconds(2.5f);
    EXPECT_NEAR(std::abs(deltaAngle(ai.transform().eulerAngles().y, GetParam().yaw)), 0.0f, 2.0f);
    EXPECT_FALSE(ai.turning);
}

INSTANTIATE_TEST_SUITE_P(Turn, TurnTest, ::testing::ValuesIn(kTurns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiOrdersTest, ATurnToAPointStraightAboveEndsAtOnce) {
    AI& ai = addNpc({20.0f, 0.0f, 20.0f});
    seconds(1.0f);
    const float yaw = ai.transform().eulerAngles().y;
    ai.startRoutine("RotateTowards",
                    ai.RotateTowards(ai.transform().position() + glm::vec3(0, 5, 0), 10.0f, 2.0f, false));
    EXPECT_FALSE(ai.turning);
    EXPECT_FALSE(ai.isRoutineRunning("RotateTowards"));
    EXPECT_EQ(ai.transform().eulerAngles().y, yaw);
}

// The spawn roll is for characters placed in the scene; a spawner's character is already chosen.
struct SpawnRollCase {
    const char* name;
    bool spawned;
    float randomSpawnChance;
    bool stays;
};
const SpawnRollCase kSpawnRolls[] = {
    {"PlacedAlwaysStays", false, 1.0f, true},
    {"PlacedNeverStays", false, 0.0f, false},
    {"SpawnedIsNotRolled", true, 0.0f, true},
};

class SpawnRollTest : public AiOrdersTest, public ::testing::WithParamInterface<SpawnRollCase> {};

TEST_P(SpawnRollTest, OnlyAPlacedCharacterIsRolledOutOfTheScene) {
    const SpawnRollCase& c = GetParam();
    AI& ai = addNpc({10.0f, 0.0f, 10.0f}, 0.0f, [&](AI& a) {
        a.spawned = c.spawned;
        a.randomSpawnChance = c.randomSpawnChance;
    });
    const Handle<AI> npc = ai;
    steps(2);
    EXPECT_EQ(static_cast<bool>(npc), c.stays);
    EXPECT_EQ(registry->Npcs.size(), c.stays ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(SpawnRoll, SpawnRollTest, ::testing::ValuesIn(kSpawnRolls),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
