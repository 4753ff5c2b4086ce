// The player hub taking hits: damage, the readout, the pain flash and cry, the view kick and blocking.
#include "player/fps_player.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/random.h"
#include "common/smoothing.h"
#include "platform/damage_receivers.h"
#include "platform/render/particle_system.h"
#include "player/hub_fixture.h"

namespace precinct::testing {
namespace {

// Calls the hub's damage entry points directly and checks each effect of a hit: hit points,
// readout, pain flash, cry, camera rotation and block. Some effects are read straight after the
// call, others only after a frame, and that difference is part of what the tests fix. The kick is
// random, so those tests copy the random generator before the hit and replay its draws through
// expectedKick, which only works while the hub draws in the same order. BlockTest adds a raised
// knife and an attacker, whose position decides whether the hit is blocked.
constexpr float kTolerance = 1e-5f;

// The hub's view kick rule: a random whole number of degrees, widened to at least 50 unless 0.
int widened(int kick) {
    // For example 30 becomes 50, -7 becomes -50, and 0 and 80 stay as they are.
    if (kick > 0 && kick < 50) return 50;
    if (kick < 0 && kick > -50) return -50;
    return kick;
}

// The camera rotation a hit leaves when the kick blends by `factor`. A hit draws its random values in
// this order: the flash's alpha jitter (unless blocked), the next cry's delay (when it cries), then
// the kick's pitch and yaw from 100 down to -100.
glm::quat expectedKick(Random draws, float factor, bool flash, bool cry) {
    // The values are thrown away; drawing them only moves the sequence on. The generator is passed
    // by value, so the engine's own is untouched. A draw skipped or added here would shift the
    // pitch and yaw that follow.
    if (flash) draws.value();
    if (cry) draws.range(0.5f, 0.75f);
    // Pitch and yaw are drawn in separate statements because their order decides which gets which
    // number.
    const int pitch = widened(draws.range(100, -100));
    const int yaw = widened(draws.range(100, -100));
    const glm::quat target = eulerToQuat({static_cast<float>(-pitch), static_cast<float>(-yaw), 0.0f});
    // The blend starts from no rotation, so the expected value holds only for a camera that was
    // not turned before the hit.
    return slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), target, factor);
}

float angleBetween(glm::quat a, glm::quat b) {
    // The dot product of two unit quaternions is the cosine of half the angle. Its absolute value
    // is taken because q and -q are the same rotation, and the cap at 1 keeps a rounding error
    // from turning acos into NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))));
}

class DamageTest : public HubTest {
protected:
    // Runs one frame before each test, so hits land on a hub that has already updated once.
    DamageTest() { frame(); }
};

TEST_F(DamageTest, AHitAtFullHealthLowersTheReadout) {
    hub->ApplyDamage(10.0f, nullptr, false);
    frame();
    EXPECT_FLOAT_EQ(hub->hitPoints, 90.0f);
    EXPECT_EQ(healthText().text, "Health : 90");
    EXPECT_FLOAT_EQ(hub->HealthText2->healthGui, 90.0f);
}

TEST_F(DamageTest, AHitFlashesThePainImage) {
    hub->ApplyDamage(10.0f, nullptr, false);
    // Checked without a frame in between: the hit itself switches the image on, and the next frame
    // only starts to fade it.
    EXPECT_TRUE(painFade().activeInHierarchy());
    // The flash's strength is the image's own alpha plus up to a tenth.
    EXPECT_GE(hub->painFadeColor.w, kPainColour.w);
    EXPECT_LE(hub->painFadeColor.w, kPainColour.w + 0.1f);
    frame();
    const float alpha = painFade().get<Image>()->color.w;
    EXPECT_GT(alpha, 0.0f);
    // After one frame the alpha has to lie strictly between zero and the starting strength, so the
    // flash fades and does not vanish at once.
    EXPECT_LT(alpha, hub->painFadeColor.w);
}

TEST_F(DamageTest, AnInvulnerablePlayerLosesNothingButStillFeelsIt) {
    hub->invulnerable = true;
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_FLOAT_EQ(hub->hitPoints, 100.0f);
    EXPECT_TRUE(painFade().activeInHierarchy());
    EXPECT_EQ(sounds("painLittle"), 1u);
}

TEST_F(DamageTest, ALethalHitSendsDie) {
    hub->ApplyDamage(150.0f, nullptr, false);
    EXPECT_EQ(sounds("die"), 1u);
}

// The first hit leaves 100 - 150 = -50. A second one that counted would give -60 and another death
// sound.
TEST_F(DamageTest, ADeadPlayerTakesNoFurtherHits) {
    hub->ApplyDamage(150.0f, nullptr, false);
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_FLOAT_EQ(hub->hitPoints, -50.0f);
    EXPECT_EQ(sounds("die"), 1u);
}

// The same two hits as above, but the result is held at 0 and the later hit must not push it
// below.
TEST_F(DamageTest, WithoutNegativeHealthADeadPlayerReadsZero) {
    hub->showHpUnderZero = false;
    hub->ApplyDamage(150.0f, nullptr, false);
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_FLOAT_EQ(hub->hitPoints, 0.0f);
}

TEST_F(DamageTest, WithItsCollaboratorsGoneTheHubStillTakesHits) {
    scene().destroy(weapons->object());
    scene().destroy(*camera);
    scene().destroy(painFade());
    // A frame runs after the objects are destroyed, and the assertion below confirms that the
    // hub's weapon handle is empty before the hit arrives.
    frame();
    ASSERT_FALSE(hub->WeaponBehaviorComponent);
    hub->ApplyDamage(10.0f, nullptr, false);
    // The extra frames let the hub's regular update run without its collaborators too, not just
    // the damage call.
    frames(5, kFrame);
    EXPECT_FLOAT_EQ(hub->hitPoints, 90.0f);
    EXPECT_EQ(sounds("painLittle"), 1u);
}

// --- The cry ---

struct CryCase {
    const char* name;
    float healthBefore;
    float damage;
    const char* cry;  // painBig above 30 damage or below 40 hit points after the hit, else painLittle
};

// The rows sit on both sides of each limit. 100 - 31 = 69 is big through its damage alone, 39 - 5
// = 34 through what is left alone. 45 - 5 = 40 is not below 40, while 44.5 - 5 = 39.5 is.
const CryCase kCries[] = {
    {"SmallHitAtFullHealth", 100.0f, 10.0f, "painLittle"},
    {"ThirtyIsStillSmall", 100.0f, 30.0f, "painLittle"},
    {"ThirtyOneIsBig", 100.0f, 31.0f, "painBig"},
    {"AnyHitBelowFortyIsBig", 39.0f, 5.0f, "painBig"},
    {"LandingOnFortyIsSmall", 45.0f, 5.0f, "painLittle"},
    {"LandingJustBelowFortyIsBig", 44.5f, 5.0f, "painBig"},
};

class CryTest : public DamageTest, public ::testing::WithParamInterface<CryCase> {};

TEST_P(CryTest, TheCryFollowsTheHitAndWhatIsLeft) {
    const CryCase& c = GetParam();
    hub->SetHealth(c.healthBefore);
    hub->ApplyDamage(c.damage, nullptr, false);
    EXPECT_EQ(sounds(c.cry), 1u);
    // The sum rules out both cries playing for one hit, which the check above would miss.
    EXPECT_EQ(sounds("painLittle") + sounds("painBig"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Hits, CryTest, ::testing::ValuesIn(kCries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageTest, ASecondHitWithinHalfASecondIsSilent) {
    hub->ApplyDamage(10.0f, nullptr, false);
    // The gap to the next cry is drawn between 0.5 and 0.75 s, so 0.4 s is too early for any draw.
    run(0.4f);
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_EQ(sounds("painLittle"), 1u);
    // The third hit comes 0.8 s after the first but only 0.4 s after the silent one, so a silent
    // hit must not restart the gap.
    run(0.4f);  // past the longest gap of 0.75 s
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_EQ(sounds("painLittle"), 2u);
}

TEST_F(DamageTest, UnderWaterTheCryIsTheDrowningOne) {
    walker->holdingBreath = true;
    // 40 damage would otherwise give the big cry, so the drowning cry has to replace it and not
    // play beside it.
    hub->ApplyDamage(40.0f, nullptr, false);
    EXPECT_EQ(sounds("painDrown"), 1u);
    EXPECT_EQ(sounds("painBig"), 0u);
}

TEST_F(DamageTest, WithoutBothCriesAHitIsSilent) {
    // Only the big cry is removed and the hit is a small one, yet the little cry stays silent as
    // well: the hub needs both clips to cry at all.
    hub->painBig.reset();
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_EQ(sounds("painLittle"), 0u);
}

// --- The view kick ---

struct KickCase {
    const char* name;
    float damage;
    bool aiming;   // zoomed with a gun: a third of the kick
    float factor;  // damage / (0.016 * 10), then / 3 when aiming, clamped to 0.15
};

// 0.016 / 0.16 gives 0.1, and 10 / 0.16 gives 62.5, cut to 0.15. The last row fixes the order of
// steps: 62.5 / 3 is still far above the limit, while dividing after the limit would give 0.05.
const KickCase kKicks[] = {
    {"TenAtFullHealthIsClamped", 10.0f, false, 0.15f},
    {"AGraze", 0.016f, false, 0.1f},
    {"AGrazeWhileAiming", 0.016f, true, 0.1f / 3.0f},
    {"ABigHitWhileAimingIsStillClamped", 10.0f, true, 0.15f},
};

class KickTest : public DamageTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickTest, TheViewTurnsPartWayTowardsARandomKick) {
    const KickCase& c = GetParam();
    hub->zoomed = c.aiming;
    // This is a copy taken before the hit; afterwards the engine's generator has moved on and the
    // draws could not be replayed.
    const Random before = engine.random();
    hub->ApplyDamage(c.damage, nullptr, false);
    // An unblocked first hit both flashes and cries, so both of those draws come before the kick.
    // The rotation is compared before a frame runs, which could move the camera again.
    const glm::quat expected = expectedKick(before, c.factor, true, true);
    EXPECT_LT(angleBetween(cameraTransform().localRotation(), expected), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Hits, KickTest, ::testing::ValuesIn(kKicks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageTest, TheThirdPersonViewIsNotKicked) {
    view->thirdPersonActive = true;
    hub->ApplyDamage(10.0f, nullptr, false);
    EXPECT_LT(angleBetween(cameraTransform().localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), kTolerance);
}

// --- Blocking ---

struct BlockCase {
    const char* name;
    glm::vec3 attacker;
    bool melee;
    bool onlyBlockMelee;
    bool midSwing;
    // 20 * (1 - 0.75) = 5 gets through a block, leaving 95; an unblocked hit leaves 80.
    float healthAfter;  // 20 damage: a quarter of it (blockDefenseAmt 0.75) when blocked
};

// The player faces +Z; a block covers attackers whose direction has a cosine above 0.45 with it.
const BlockCase kBlocks[] = {
    {"MeleeFromTheFront", {0.0f, 0.0f, 2.0f}, true, false, false, 95.0f},
    {"AShotFromTheFront", {0.0f, 0.0f, 2.0f}, false, false, false, 95.0f},
    {"AShotWhenOnlyMeleeIsBlocked", {0.0f, 0.0f, 2.0f}, false, true, false, 80.0f},
    {"MeleeWhenOnlyMeleeIsBlocked", {0.0f, 0.0f, 2.0f}, true, true, false, 95.0f},
    {"FromBehind", {0.0f, 0.0f, -2.0f}, true, false, false, 80.0f},
    {"FromTheSide", {2.0f, 0.0f, 0.0f}, true, false, false, 80.0f},
    {"HalfwayRoundIsCovered", {1.7320508f, 0.0f, 1.0f}, true, false, false, 95.0f},  // cosine 0.5
    {"MidSwing", {0.0f, 0.0f, 2.0f}, true, false, true, 80.0f},
};

class BlockTest : public DamageTest {
protected:
    // Sets the knife up as a blocking melee weapon before it is held and raises the block last.
    // Tests then place the attacker and change only the knife's fields that matter to them.
    BlockTest() {
        knife = slot(1);
        knife->haveWeapon = true;
        knife->zoomIsBlock = true;
        knife->meleeSwingDelay = 0.2f;
        knife->blockDefenseAmt = 0.75f;
        knife->blockSound = AudioClip::make("blockSound", 0.3f);
        holdWeapon(*knife);
        hub->zoomed = true;
        attacker = &scene().create("Attacker");
    }
    Handle<WeaponBehavior> knife;
    ObjectHandle attacker;
};

class BlockCaseTest : public BlockTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockCaseTest, ABlockFacingTheAttackerTakesAQuarter) {
    const BlockCase& c = GetParam();
    knife->onlyBlockMelee = c.onlyBlockMelee;
    // Starting the swing at the current time puts the hit in the middle of it, when the knife
    // cannot block.
    if (c.midSwing) knife->shootStartTime = static_cast<float>(now());
    attacker->transform.setPosition(c.attacker);
    hub->ApplyDamage(20.0f, attacker.get(), c.melee);
    EXPECT_NEAR(hub->hitPoints, c.healthAfter, kTolerance);
    // The exact comparison is fine because it looks at the number written in the table, not at a
    // computed result.
    EXPECT_EQ(sounds("blockSound"), c.healthAfter == 95.0f ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Attacks, BlockCaseTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlockTest, AHitThroughTheDamageContractCarriesTheAttackerAndTheMeleeFlag) {
    // Struck on a collider's object below the root: the contract finds the hub up the hierarchy.
    SceneObject& limb = scene().create("Limb");
    // The limb has no hub of its own, so the hit can only arrive by way of its parent.
    limb.setParent(&hub->object());
    knife->onlyBlockMelee = true;
    attacker->transform.setPosition({0.0f, 0.0f, 2.0f});
    DamageInfo hit;
    hit.damage = 20.0f;
    hit.attacker = attacker;
    hit.isMeleeAttack = true;
    // The assertion stops the test if no receiver was found, which would otherwise show up only as
    // unchanged hit points.
    ASSERT_TRUE(applyDamage(limb, hit));
    EXPECT_NEAR(hub->hitPoints, 95.0f, kTolerance) << "a melee hit from the front is blocked";
    hit.isMeleeAttack = false;
    ASSERT_TRUE(applyDamage(limb, hit));
    EXPECT_NEAR(hub->hitPoints, 75.0f, kTolerance) << "a shot is not, when only melee is blocked";
}

TEST_F(BlockTest, ABlockedHitNeitherFlashesNorCries) {
    attacker->transform.setPosition({0.0f, 0.0f, 2.0f});
    hub->ApplyDamage(20.0f, attacker.get(), true);
    EXPECT_FALSE(painFade().activeInHierarchy());
    EXPECT_EQ(sounds("painLittle") + sounds("painBig"), 0u);
}

TEST_F(BlockTest, ABlockedHitKicksTheViewOnlySlightly) {
    attacker->transform.setPosition({0.0f, 0.0f, 2.0f});
    const Random before = engine.random();
    hub->ApplyDamage(20.0f, attacker.get(), true);
    // A blocked hit uses a blend of 0.025, a sixth of the usual limit of 0.15. It draws neither
    // the flash jitter nor the cry delay, so the pitch is the first value drawn.
    EXPECT_LT(angleBetween(cameraTransform().localRotation(), expectedKick(before, 0.025f, false, false)),
              1e-3f);
}

TEST_F(BlockTest, AHitOnABlockLowersItUnlessTheWeaponHoldsIt) {
    attacker->transform.setPosition({0.0f, 0.0f, 2.0f});
    hub->ApplyDamage(20.0f, attacker.get(), true);
    EXPECT_FALSE(hub->zoomed);

    knife->hitCancelsBlock = false;
    // The first hit has lowered the block, so it must be raised again before the second can show
    // that the weapon holds it.
    hub->zoomed = true;
    hub->ApplyDamage(20.0f, attacker.get(), true);
    EXPECT_TRUE(hub->zoomed);
    // The block is still up here, yet this flag is clear: it does not stay set after the hit.
    EXPECT_FALSE(hub->blockState);
}

// With both at the same point the direction has zero length, and normalising it would give NaN.
// Coverage of -1 excludes the angle as the reason for the full 20 damage.
TEST_F(BlockTest, AnAttackerInsideThePlayerIsNotBlocked) {
    knife->blockCoverage = -1.0f;  // every direction would be covered
    attacker->transform.setPosition(hub->transform().position());
    hub->ApplyDamage(20.0f, attacker.get(), true);
    EXPECT_FLOAT_EQ(hub->hitPoints, 80.0f);
    EXPECT_TRUE(std::isfinite(hub->blockAngle));
    EXPECT_FALSE(hub->blockState);
}

TEST_F(BlockTest, ABlockThrowsItsParticlesInFrontOfTheView) {
    SceneObject& sparks = scene().create("Block Sparks");
    // The particle system sits on a child, so the hub has to search below the object it was given.
    ParticleSystem& burst = scene().create("Burst", &sparks).add<ParticleSystem>();
    burst.emissionRate = 12.4f;
    hub->blockParticles = sparks;
    hub->blockParticlesPos = 0.6f;
    attacker->transform.setPosition({0.0f, 0.0f, 2.0f});
    hub->ApplyDamage(20.0f, attacker.get(), true);
    // The emission rate doubles as the size of the burst and is brought to a whole number, 12.4 to
    // 12.
    EXPECT_EQ(burst.particleCount(), 12);
    EXPECT_EQ(hub->blockParticleSys, Handle<ParticleSystem>(burst));
    const glm::vec3 expected = kEye + glm::vec3(0.0f, 0.0f, 0.6f);
    EXPECT_NEAR(glm::distance(sparks.transform.position(), expected), 0.0f, kTolerance);
}

// --- The readout ---

struct ReadoutCase {
    const char* name;
    float hitPoints;
    const char* text;  // whole numbers, halves to the even neighbour
    glm::vec4 colour;  // red at or below 25, yellow at or below 40, else the readout's own
};

// The colour follows the exact value and not the rounded text: 40.1 and 40 both read 40, but only
// 40 is yellow.
const ReadoutCase kReadouts[] = {
    {"HalfDownToEven", 24.5f, "Health : 24", HubTest::kRed},
    {"TwentyFiveIsRed", 25.0f, "Health : 25", HubTest::kRed},
    {"HalfUpToEvenAboveRed", 25.5f, "Health : 26", HubTest::kYellow},
    {"AnotherHalfDownToEven", 26.5f, "Health : 26", HubTest::kYellow},
    {"FortyIsYellow", 40.0f, "Health : 40", HubTest::kYellow},
    {"JustAboveFortyIsNormal", 40.1f, "Health : 40", HubTest::kReadoutColour},
    {"Healthy", 75.0f, "Health : 75", HubTest::kReadoutColour},
};

class ReadoutTest : public DamageTest, public ::testing::WithParamInterface<ReadoutCase> {};

TEST_P(ReadoutTest, SetHealthShowsTheRoundedValueInItsColour) {
    const ReadoutCase& c = GetParam();
    hub->SetHealth(c.hitPoints);
    frame();
    EXPECT_FLOAT_EQ(hub->hitPoints, c.hitPoints);
    EXPECT_EQ(healthText().text, c.text);
    EXPECT_EQ(healthText().color, c.colour);
}

INSTANTIATE_TEST_SUITE_P(Values, ReadoutTest, ::testing::ValuesIn(kReadouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DamageTest, SetHealthBringsTheColourBack) {
    hub->ApplyDamage(80.0f, nullptr, false);
    // 100 - 80 = 20 falls in the red range, and the colour is already there without a frame. The
    // check also makes sure there is a change for SetHealth to undo.
    EXPECT_EQ(healthText().color, kRed);
    hub->SetHealth(100.0f);
    frame();
    EXPECT_EQ(healthText().text, "Health : 100");
    EXPECT_EQ(healthText().color, kReadoutColour);
}

TEST_F(DamageTest, DamagePacketsCarryTheAttackerAndTheMeleeFlag) {
    WeaponBehavior& knife = *slot(1);
    knife.zoomIsBlock = true;
    knife.blockDefenseAmt = 0.75f;
    knife.onlyBlockMelee = true;
    holdWeapon(knife);
    hub->zoomed = true;
    SceneObject& attacker = scene().create("Attacker");
    attacker.transform.setPosition({0.0f, 0.0f, 2.0f});
    // Leaving 95 needs both parts of the packet: without the melee flag this knife does not block,
    // and the attacker gives the direction to compare with the view.
    hub->ApplyDamageEmerald({.damage = 20.0f, .attacker = &attacker, .melee = true});
    EXPECT_FLOAT_EQ(hub->hitPoints, 95.0f);
}

}  // namespace
}  // namespace precinct::testing
