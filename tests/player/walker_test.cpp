#include "player/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "flow/level/play_scene_fixture.h"
#include "platform/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"
#include "player/smooth_mouse_look.h"
#include "player/walker_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kGravity = 9.81f;
using Sprint = FPSRigidBodyWalker::sprintType;

// --- Speed and sprint ---

struct GaitCase {
    const char* name;
    bool sprint;
};

class WalkerGaitTest : public WalkerTest, public ::testing::WithParamInterface<GaitCase> {};

TEST_P(WalkerGaitTest, ReachesTheSpeedOfTheGait) {
    start();
    hold("Forward");
    if (GetParam().sprint) hold("Sprint");
    seconds(2.0f);
    const float expected = GetParam().sprint ? walker().sprintSpeed : walker().walkSpeed;
    EXPECT_EQ(walker().canRun, GetParam().sprint);
    EXPECT_NEAR(walker().speed, expected, 0.1f);  // the speed is left alone within 0.1 of its target
    EXPECT_NEAR(velocity().z, expected, 0.02f * expected);
    EXPECT_NEAR(velocity().x, 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Gaits, WalkerGaitTest,
                         ::testing::Values(GaitCase{"Walking", false}, GaitCase{"Sprinting", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class WalkerStaminaTest : public WalkerTest {
protected:
    // Runs forward until the stamina is gone; returns the seconds of running that took.
    float runDry() {
        hold("Forward");
        hold("Sprint");
        for (int i = 0; i < 10 && !walker().canRun; ++i) step();
        EXPECT_TRUE(walker().canRun);
        float ran = kStep;  // the step that started the run spent its share already
        for (int i = 0; i < 1000 && walker().staminaForSprintAmt > 0.0f; ++i) {
            step();
            ran += kStep;
        }
        return ran;
    }
};

TEST_F(WalkerStaminaTest, StaminaRunsOutAfterItsSecondsOfRunning) {
    start();
    EXPECT_NEAR(runDry(), walker().staminaForSprint, 1.5f * kStep);
    step();
    EXPECT_TRUE(walker().staminaDepleted);
    EXPECT_FALSE(walker().sprintActive);
    EXPECT_FALSE(walker().canRun);
    seconds((walker().sprintSpeed - walker().walkSpeed) / 16.0f);  // slowing down at 16 per second
    EXPECT_NEAR(walker().speed, walker().walkSpeed, 0.1f);
}

struct RegenCase {
    const char* name;
    bool regenWait;
    float secondsAfterStop;
    float expected;  // with the wait: 0 until sprintRegenTime, then full; without: the seconds rested
};

const RegenCase kRegens[] = {
    {"WaitingStaysEmpty", true, 2.9f, 0.0f},
    {"WaitingRefillsAtOnce", true, 3.1f, 5.0f},
    {"NoWaitRefillsBySeconds", false, 1.0f, 1.0f},
    {"NoWaitRefillsUpToFull", false, 4.0f, 4.0f},
};

class WalkerRegenTest : public WalkerStaminaTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(WalkerRegenTest, StaminaRefillsAfterRunningStopped) {
    const RegenCase& c = GetParam();
    walker().sprintRegenWait = c.regenWait;
    start();
    runDry();
    release("Sprint");
    release("Forward");
    step();  // the run ends: sprintStopTime is stamped
    const float stop = walker().sprintStopTime;
    while (now() < stop + c.secondsAfterStop) step();
    EXPECT_NEAR(walker().staminaForSprintAmt, c.expected, 1.5f * kStep);
}

INSTANTIATE_TEST_SUITE_P(Regens, WalkerRegenTest, ::testing::ValuesIn(kRegens),
                         [](const auto& info) { return std::string(info.param.name); });

struct SprintPressCase {
    const char* name;
    Sprint mode;
    float heldSeconds;
    bool activeAfterRelease;  // a press shorter than the mode's delay (0, 999 or 0.4 s) toggles
};

const SprintPressCase kSprintPresses[] = {
    {"BothTapToggles", Sprint::both, 0.3f, true},
    {"BothHoldEndsOnRelease", Sprint::both, 1.0f, false},
    {"HoldEndsOnRelease", Sprint::hold, 0.3f, false},
    {"ToggleKeepsRunning", Sprint::toggle, 1.0f, true},
};

class WalkerSprintPressTest : public WalkerTest, public ::testing::WithParamInterface<SprintPressCase> {};

TEST_P(WalkerSprintPressTest, ReleasingTheSprintControlFollowsTheMode) {
    const SprintPressCase& c = GetParam();
    walker().sprintMode = c.mode;
    start();
    hold("Forward");
    seconds(0.2f);
    hold("Sprint");
    seconds(c.heldSeconds);
    EXPECT_TRUE(walker().sprintActive);
    release("Sprint");
    seconds(0.5f);
    EXPECT_EQ(walker().sprintActive, c.activeAfterRelease);
    EXPECT_EQ(walker().canRun, c.activeAfterRelease);
}

INSTANTIATE_TEST_SUITE_P(Presses, WalkerSprintPressTest, ::testing::ValuesIn(kSprintPresses),
                         [](const auto& info) { return std::string(info.param.name); });

// A press of the sprint control counts however the movement and the sprint control's release and
// press fall around it: the walker must see every release, even on a step without movement, and a
// press that comes a step before the movement. Each case ends a run, lets go, waits until the stamina
// is full and presses again; the second press must run at once.
struct SprintRepressCase {
    const char* name;
    bool runDry;           // the first run ends with the stamina empty
    int sprintReleaseLag;  // steps between letting go of Forward and of Sprint
    int sprintPressLead;   // steps between pressing Sprint again and pressing Forward
};

const SprintRepressCase kSprintRepresses[] = {
    {"LetGoTogetherAfterRunningDry", true, 0, 0},
    {"SprintLetGoAStepAfterForward", false, 1, 0},
    {"SprintPressedAStepBeforeForward", false, 0, 1},
    {"SprintPressedAStepBeforeForwardAfterRunningDry", true, 0, 1},
};

class WalkerSprintRepressTest : public WalkerStaminaTest,
                                public ::testing::WithParamInterface<SprintRepressCase> {};

TEST_P(WalkerSprintRepressTest, ASecondPressRunsAtOnce) {
    const SprintRepressCase& c = GetParam();
    start();
    if (c.runDry) {
        runDry();
        seconds(0.5f);  // still holding both: the empty stamina has ended the sprint
        ASSERT_FALSE(walker().sprintActive);
    } else {
        hold("Forward");
        hold("Sprint");
        seconds(1.0f);
        ASSERT_TRUE(walker().canRun);
    }
    release("Forward");
    for (int i = 0; i < c.sprintReleaseLag; ++i) step();
    release("Sprint");
    for (int i = 0; i < 1000 && walker().staminaForSprintAmt < walker().staminaForSprint; ++i) step();
    ASSERT_FLOAT_EQ(walker().staminaForSprintAmt, walker().staminaForSprint);
    seconds(0.5f);

    hold("Sprint");
    for (int i = 0; i < c.sprintPressLead; ++i) step();
    hold("Forward");
    step();
    EXPECT_TRUE(walker().sprintActive);
    EXPECT_TRUE(walker().canRun);
}

INSTANTIATE_TEST_SUITE_P(Represses, WalkerSprintRepressTest, ::testing::ValuesIn(kSprintRepresses),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Movement input ---

TEST_F(WalkerTest, DiagonalInputMovesAtTheDiagonalShareOnEachAxis) {
    start();
    hold("Forward");
    hold("Right");
    seconds(2.0f);
    const float perAxis = walker().walkSpeed * walker().diagonalStrafeAmt;
    EXPECT_FLOAT_EQ(walker().limitStrafeSpeed, walker().diagonalStrafeAmt);
    EXPECT_NEAR(velocity().x, perAxis, 0.02f * perAxis);
    EXPECT_NEAR(velocity().z, perAxis, 0.02f * perAxis);
}

TEST_F(WalkerTest, AForwardPressMovesTheBodyInTheFrameItLands) {
    start();
    const float before = position().z;
    hold("Forward");
    step();
    EXPECT_GT(velocity().z, 0.0f);
    EXPECT_GT(position().z, before);
}

TEST_F(WalkerTest, WalkingBackwardsRampsDownToTheBackwardShareInUnderHalfASecond) {
    start();
    hold("Back");
    seconds(0.2f);
    EXPECT_NEAR(walker().speedAmtY, 1.0f - 0.2f, 1e-4f);  // 1 per second
    seconds(0.2f);
    EXPECT_NEAR(walker().speedAmtY, walker().backwardSpeedPercentage, 1e-5f);
    seconds(1.0f);
    const float expected = -walker().walkSpeed * walker().backwardSpeedPercentage;
    EXPECT_NEAR(velocity().z, expected, 0.02f * std::abs(expected));
}

struct ProneLookCase {
    const char* name;
    float pitch;  // degrees, positive looks up
    float inputY;
};

class WalkerProneLookTest : public WalkerTest, public ::testing::WithParamInterface<ProneLookCase> {};

TEST_P(WalkerProneLookTest, ProneLookingUpPastTheLimitIgnoresForwardInput) {
    start();
    press("Prone");
    seconds(1.0f);
    ASSERT_TRUE(walker().prone);
    rig.look->rotationY = GetParam().pitch;
    const float z = position().z;
    hold("Forward");
    seconds(1.0f);
    EXPECT_EQ(walker().inputY, GetParam().inputY);
    EXPECT_EQ(position().z - z > 0.3f, GetParam().inputY > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, WalkerProneLookTest,
                         ::testing::Values(ProneLookCase{"LookingUp30", 30.0f, 0.0f},
                                           ProneLookCase{"LookingUp20", 20.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Stances ---

struct StanceCase {
    const char* name;
    const char* control;
    bool prone;
};

class WalkerStanceTest : public WalkerTest, public ::testing::WithParamInterface<StanceCase> {};

TEST_P(WalkerStanceTest, TheStanceSetsTheCapsuleAndTheCameraHeight) {
    start();
    press(GetParam().control);
    seconds(1.0f);
    FPSRigidBodyWalker& w = walker();
    const float height = GetParam().prone ? w.crouchingCapsuleHeight / 1.15f : w.crouchingCapsuleHeight;
    EXPECT_EQ(w.prone, GetParam().prone);
    EXPECT_EQ(w.crouched, !GetParam().prone);
    EXPECT_FLOAT_EQ(capsule().height(), height);
    EXPECT_FLOAT_EQ(w.midPos, GetParam().prone ? w.proneCamHeight : w.crouchingCamHeight);
    EXPECT_NEAR(position().y, height * 0.5f, 0.01f);  // the shorter body has settled on the floor
}

INSTANTIATE_TEST_SUITE_P(Stances, WalkerStanceTest,
                         ::testing::Values(StanceCase{"Crouched", "Crouch", false},
                                           StanceCase{"Prone", "Prone", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, CrouchedUnderALowCeilingTheWalkerRefusesToStandUp) {
    start();
    press("Crouch");
    seconds(1.0f);
    ASSERT_TRUE(walker().crouched);
    // 1.5 m clear: the crouched capsule (1.25) fits, the standing one (2) does not.
    staticBox({0.0f, 2.0f, 0.0f}, {4.0f, 1.0f, 4.0f}, "Ceiling");
    press("Crouch");
    seconds(1.0f);
    EXPECT_TRUE(walker().crouched);
    EXPECT_FLOAT_EQ(capsule().height(), walker().crouchingCapsuleHeight);
}

struct CrouchTwiceCase {
    const char* name;
    float gap;  // seconds from press to press; crouchDelay is 0.57
    bool crouched;
};

class WalkerCrouchTwiceTest : public WalkerTest, public ::testing::WithParamInterface<CrouchTwiceCase> {};

TEST_P(WalkerCrouchTwiceTest, ASecondPressWithinTheDelayIsIgnored) {
    start();
    press("Crouch");
    seconds(GetParam().gap - kStep);
    press("Crouch");
    seconds(0.5f);
    EXPECT_EQ(walker().crouched, GetParam().crouched);
}

INSTANTIATE_TEST_SUITE_P(Gaps, WalkerCrouchTwiceTest,
                         ::testing::Values(CrouchTwiceCase{"WithinTheDelay", 0.3f, true},
                                           CrouchTwiceCase{"AfterTheDelay", 0.7f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Jumping, falling and landing ---

struct JumpCase {
    const char* name;
    float jumpSpeed;  // the jump height as set, rescaled at start
};

class WalkerJumpTest : public WalkerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(WalkerJumpTest, AJumpRisesAsItsVelocityChangeCappedByTheVerticalLimit) {
    walker().jumpSpeed = GetParam().jumpSpeed;
    start();
    const float change = std::sqrt(2.0f * kGravity * walker().jumpSpeed);
    const float launch = std::min(change, walker().verticalSpeedLimit);
    const float y0 = position().y;
    const float v0 = velocity().y;
    hold("Jump");
    step();
    release("Jump");
    EXPECT_TRUE(walker().jumping);
    EXPECT_NEAR(velocity().y - v0, change, 1e-3f);
    float top = y0;
    for (int i = 0; i < 100; ++i) {
        step();
        EXPECT_LE(velocity().y, walker().verticalSpeedLimit);
        top = std::max(top, position().y);
    }
    // Airborne the walker pulls down with a second gravity, so the apex is launch² / (2 · 2g); the
    // steps lag the exact curve by about half a step of the launch speed.
    EXPECT_NEAR(top - y0, launch * launch / (4.0f * kGravity), launch * kStep);
    EXPECT_FALSE(walker().jumping);
    EXPECT_NEAR(position().y, y0, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Jumps, WalkerJumpTest,
                         ::testing::Values(JumpCase{"Default", 4.0f}, JumpCase{"CappedAtTheLimit", 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LandingCase {
    const char* surface;
    const char* sound;
};

class WalkerLandingTest : public WalkerTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(WalkerLandingTest, AJumpPlaysTheJumpSoundAndTheLandingSoundOfTheSurface) {
    scene().findByName("Floor")->tag = GetParam().surface;
    start();
    press("Jump");
    seconds(1.5f);
    EXPECT_EQ(engine.events().count("sound", "jumpfx"), 1u);
    EXPECT_EQ(engine.events().count("sound", GetParam().sound), 1u);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, WalkerLandingTest,
                         ::testing::Values(LandingCase{"Untagged", "land.dirt"},
                                           LandingCase{"Dirt", "land.dirt"}, LandingCase{"Wood", "land.wood"},
                                           LandingCase{"Metal", "land.metal"},
                                           LandingCase{"Stone", "land.stone"},
                                           LandingCase{"Water", "land.water"},
                                           LandingCase{"Grass", "land.dirt"}),
                         [](const auto& info) { return std::string(info.param.surface); });

struct FallCase {
    const char* name;
    float height;  // metres above the floor where the fall began
    bool inWater;
    float damage;  // 5.5 per metre, beyond the 2 m threshold, never in water
};

const FallCase kFalls[] = {
    {"FourMetres", 4.0f, false, 22.0f},
    {"JustUnderTheThreshold", 1.9f, false, 0.0f},
    {"IntoWater", 4.0f, true, 0.0f},
};

class WalkerFallTest : public WalkerTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(WalkerFallTest, LandingDealsDamageForTheMeasuredFall) {
    start();
    const float before = hub().hitPoints;
    walker().inWater = GetParam().inWater;
    walker().falling = true;
    walker().fallStartLevel = position().y + GetParam().height;
    step();
    EXPECT_FALSE(walker().falling);
    EXPECT_NEAR(before - hub().hitPoints, GetParam().damage, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Falls, WalkerFallTest, ::testing::ValuesIn(kFalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WalkerTest, ADropFromALedgeHeightDealsDamageForTheDistanceFallen) {
    rig.templateRoot->transform.setPosition({0.0f, 6.0f, 0.0f});
    step();
    float lastY = position().y;
    float fallStart = 0.0f;
    for (int i = 0; i < 200; ++i) {
        step();
        if (!walker().falling) break;
        fallStart = walker().fallStartLevel;
        lastY = position().y;
    }
    ASSERT_FALSE(walker().falling);
    const float fallen = fallStart - lastY;  // from the first airborne step to the step that found ground
    EXPECT_GT(fallen, 5.5f);
    EXPECT_NEAR(hub().hitPoints, 100.0f - walker().fallDamageMultiplier * fallen, 1e-3f);
}

// --- Step-up ---

struct LedgeCase {
    const char* name;
    float height;
    bool climbed;
    bool lifted;  // the walker lifts the body only for rises above 0.9 × radius (0.36 m); lower ones
                  // the round bottom of the capsule rolls onto by itself
};

const LedgeCase kLedges[] = {
    {"Kerb", 0.3f, true, false},
    {"Step", 0.6f, true, true},
    {"Wall", 1.0f, false, false},
};

class WalkerLedgeTest : public WalkerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(WalkerLedgeTest, WalkingIntoALedgeClimbsOnlyWhatAStepReaches) {
    const LedgeCase& c = GetParam();
    constexpr float kFace = 2.0f;  // z of the ledge's near face
    staticBox({0.0f, c.height * 0.5f, kFace + 10.0f}, {6.0f, c.height, 20.0f}, "Ledge");
    start();
    hold("Forward");
    seconds(3.0f);
    const float feet = position().y - restingHeight();
    if (c.climbed) {
        EXPECT_NEAR(feet, c.height, 0.02f);
        EXPECT_GT(position().z, kFace + 5.0f);
    } else {
        EXPECT_NEAR(feet, 0.0f, 0.02f);
        EXPECT_LT(position().z, kFace - capsule().radius());
    }
    EXPECT_EQ(walker().lastStepTime > 0.0f, c.lifted);
}

INSTANTIATE_TEST_SUITE_P(Ledges, WalkerLedgeTest, ::testing::ValuesIn(kLedges),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Lean ---

struct LeanCase {
    const char* name;
    const char* control;
    float wallSide;   // -1 a wall just left of the body, +1 just right, 0 none
    float direction;  // of the lean: -1 left, +1 right, 0 blocked
};

const LeanCase kLeans[] = {
    {"RightInTheOpen", "Lean Right", 0.0f, 1.0f},    {"LeftInTheOpen", "Lean Left", 0.0f, -1.0f},
    {"RightIntoAWall", "Lean Right", 1.0f, 0.0f},    {"LeftIntoAWall", "Lean Left", -1.0f, 0.0f},
    {"LeftAwayFromAWall", "Lean Left", 1.0f, -1.0f},
};

class WalkerLeanTest : public WalkerTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(WalkerLeanTest, LeaningNeedsRoomOnThatSide) {
    const LeanCase& c = GetParam();
    // 5 cm beside the capsule: closer than the lean would reach.
    if (c.wallSide != 0.0f)
        staticBox({c.wallSide * (capsule().radius() + 0.55f), 1.5f, 0.0f}, {1.0f, 3.0f, 4.0f});
    start();
    const glm::vec3 standing = position();
    hold(c.control);
    seconds(0.6f);
    const float expected = c.direction * walker().leanDistance * walker().standLeanAmt;
    EXPECT_NEAR(glm::length(position() - standing), 0.0f, 1e-3f);  // its own lean collider never pushes it
    EXPECT_FLOAT_EQ(walker().leanAmt, expected);
    EXPECT_FLOAT_EQ(body().get<SphereCollider>()->center().x, expected);
    EXPECT_NEAR(walker().leanPos, expected, 0.01f);
    EXPECT_EQ(walker().leanCol->enabled(), expected != 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Leans, WalkerLeanTest, ::testing::ValuesIn(kLeans),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Drowning ---

class WalkerDrowningTest : public WalkerTest {
protected:
    // Holds the breath as a water volume does when the eyes go under.
    void dive() {
        walker().holdingBreath = true;
        walker().diveStartTime = now();
    }
    // Steps until the hub loses hit points; returns when that happened.
    float nextDamage() {
        const float hp = hub().hitPoints;
        for (int i = 0; i < 2000 && hub().hitPoints == hp; ++i) step();
        return now();
    }
};

TEST_F(WalkerDrowningTest, UnderWaterTooLongTheHubTakesDrownDamageAtIntervals) {
    start();
    dive();
    const float dived = now();
    const float first = nextDamage();
    EXPECT_GT(first, dived + walker().holdBreathDuration);
    EXPECT_LE(first, dived + walker().holdBreathDuration + 1.5f * kStep);
    EXPECT_NEAR(hub().hitPoints, 100.0f - walker().drownDamage, 1e-4f);
    const float second = nextDamage();
    EXPECT_NEAR(second - first, 1.75f, 1.5f * kStep);
    EXPECT_NEAR(hub().hitPoints, 100.0f - 2.0f * walker().drownDamage, 1e-4f);
}

TEST_F(WalkerDrowningTest, DrowningStartsAtTwoThirdsOfTheBreathAndSurfacingGasps) {
    start();
    dive();
    seconds(walker().holdBreathDuration / 1.5f - 0.1f);
    EXPECT_FALSE(walker().drowning);
    seconds(0.2f);
    EXPECT_TRUE(walker().drowning);
    EXPECT_EQ(hub().hitPoints, 100.0f);
    walker().holdingBreath = false;
    step();
    EXPECT_FALSE(walker().drowning);
    EXPECT_EQ(engine.events().count("sound", "gasp"), 1u);
}

// --- Riding platforms ---

// What a moving platform or an elevator is to the walker.
class StandInPlatform : public RidablePlatform {};

class WalkerPlatformTest : public WalkerTest {
protected:
    // A slab whose top is 0.5 m up, under the player's start; the player starts 0.3 m above it. It has
    // no body: moved by its transform, it carries the rider through the parenting alone (a kinematic
    // body would also drag the rider by friction with the velocity the physics derives for it).
    SceneObject& slab(bool ridable) {
        SceneObject& o = staticBox({0.0f, 0.25f, 0.0f}, {3.0f, 0.5f, 3.0f}, "Platform");
        if (ridable) o.add<StandInPlatform>();
        rig.templateRoot->transform.setPosition({0.0f, 0.8f, 0.0f});
        return o;
    }
};

TEST_F(WalkerPlatformTest, LandingOnARidableObjectParentsTheBodyAndTheRig) {
    SceneObject& platform = slab(true);
    start();
    EXPECT_EQ(body().parent(), &platform);
    EXPECT_EQ(rig.cameraRig->parent(), &platform);
    EXPECT_TRUE(walker().playerParented);
    EXPECT_EQ(rig.cameraRig->transform.localScale(), glm::vec3(1.0f));
}

TEST_F(WalkerPlatformTest, AnObjectWithoutThePlatformMarkIsNotRidden) {
    slab(false);
    start();
    EXPECT_EQ(body().parent(), nullptr);
    EXPECT_FALSE(walker().playerParented);
}

TEST_F(WalkerPlatformTest, TheRiddenPlatformCarriesThePlayerAndWalkingOffLetsGo) {
    SceneObject& platform = slab(true);
    start();
    ASSERT_TRUE(walker().playerParented);
    const glm::vec3 before = position();
    for (int i = 1; i <= 50; ++i) {
        platform.transform.setPosition({0.02f * static_cast<float>(i), 0.25f, 0.0f});
        step();
    }
    EXPECT_NEAR(position().x - before.x, 1.0f, 0.02f);
    EXPECT_NEAR(position().z, before.z, 0.02f);

    hold("Forward");
    seconds(1.5f);
    EXPECT_GT(position().z, 2.0f);  // off the slab's far edge (z = 1.5) and down on the floor
    EXPECT_EQ(body().parent(), nullptr);
    EXPECT_EQ(rig.cameraRig->parent(), nullptr);
    EXPECT_FALSE(walker().playerParented);
    EXPECT_FALSE(walker().parentState);
}

TEST_F(WalkerPlatformTest, TheEndOfAnyContactWhileRidingLetsGo) {
    slab(true);
    start();
    ASSERT_TRUE(walker().playerParented);
    // A wall pressed a centimetre into the body's side, then taken away: that contact ends.
    const glm::vec3 at = position();
    SceneObject& wall = staticBox({at.x + capsule().radius() + 0.49f, at.y, at.z}, {1.0f, 1.0f, 1.0f});
    steps(5);
    ASSERT_TRUE(walker().playerParented);
    wall.transform.setPosition({20.0f, at.y, at.z});
    steps(2);
    EXPECT_FALSE(walker().playerParented);
    EXPECT_EQ(body().parent(), nullptr);
    EXPECT_EQ(rig.cameraRig->parent(), nullptr);
}

TEST_F(WalkerPlatformTest, ANewPlatformUnderfootTakesOverTheRide) {
    SceneObject& first = slab(true);
    // A second ridable slab right after the first (which ends at z = 1.5), a centimetre higher: the
    // body's round bottom meets its edge while still standing on the first.
    SceneObject& next = staticBox({0.0f, 0.26f, 3.0f}, {3.0f, 0.5f, 3.0f}, "Next");
    next.add<StandInPlatform>();
    start();
    ASSERT_EQ(body().parent(), &first);
    hold("Forward");
    for (int i = 0; i < 100 && body().parent() == &first; ++i) step();
    EXPECT_EQ(body().parent(), &next);
    EXPECT_EQ(rig.cameraRig->parent(), &next);
}

// --- The play scene ---

class WalkerPlaySceneTest : public PlaySceneTest {
protected:
    WalkerPlaySceneTest() {
        startMissionAndDismissInstructions(1);
        frames(60);
        walker = engine.scene().findFirst<FPSRigidBodyWalker>();
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    Handle<FPSRigidBodyWalker> walker;
};

TEST_F(WalkerPlaySceneTest, OnTheMissionsStreetThePlayerWalksAtWalkingSpeed) {
    ASSERT_TRUE(walker);
    const RigidBody& body = *walker->RigidbodyComponent;
    EXPECT_TRUE(walker->grounded);
    engine.controls().setAxis("Joystick Move Y", 1.0f);
    seconds(2.0f);
    EXPECT_TRUE(walker->grounded);
    EXPECT_NEAR(walker->speed, walker->walkSpeed, 0.1f);
    EXPECT_NEAR(glm::length(glm::vec2(body.velocity().x, body.velocity().z)), walker->walkSpeed,
                0.02f * walker->walkSpeed);
}

TEST_F(WalkerPlaySceneTest, AJumpOnTheStreetLandsWithTheStoneSound) {
    ASSERT_TRUE(walker);
    engine.controls().setButton("Jump", true);
    seconds(0.1f);
    engine.controls().setButton("Jump", false);
    seconds(1.5f);
    EXPECT_EQ(engine.events().count("sound", "jumpfx"), 1u);
    EXPECT_EQ(engine.events().count("sound", "land.stone"), 1u);
}

}  // namespace
}  // namespace precinct::testing
