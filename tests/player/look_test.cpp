#include "player/smooth_mouse_look.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "player/rig_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kAngleTolerance = 1e-3f;

// The look is driven through the mouse axes, which reach it unsmoothed, so a frame's turn is exactly
// the fed movement times the sensitivity.
class LookTest : public PlayerRigTest {
protected:
    // One frame in which the look turns by (yaw, pitch) degrees; positive pitch looks up.
    void turn(float yaw, float pitch) {
        engine.controls().setAxis("Mouse X", yaw / look().sensitivityAmt);
        engine.controls().setAxis("Mouse Y", pitch / look().sensitivityAmt);
        frame();
    }
    SmoothMouseLook& look() { return *rig.look; }
    // The rig's angles as signed degrees: pitch (positive looks down), yaw, roll.
    glm::vec3 rigAngles() {
        const glm::vec3 a = quatToEuler(rig.cameraRig->transform.rotation());
        return {signedAngle360(a.x), signedAngle360(a.y), signedAngle360(a.z)};
    }
};

struct PitchCase {
    const char* name;
    float recoilY;
    float stepPerFrame;  // degrees, pushed for long enough to reach the limit
    float limit;         // +85 looking up, -85 looking down
};

// The accumulated pitch stops at the limit less the pending recoil, so the pitch with the recoil
// (inputY, and the rig's) never passes ±85. No case folds: 85 - |step| stays above the recoil.
const PitchCase kPitches[] = {
    {"Up", 0.0f, 10.0f, 85.0f},
    {"Down", 0.0f, -10.0f, -85.0f},
    {"UpWithRecoil", 5.0f, 10.0f, 85.0f},
    {"DownWithRecoil", 5.0f, -10.0f, -85.0f},
};

class LookPitchTest : public LookTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(LookPitchTest, PitchStopsAtTheLimitLessThePendingRecoil) {
    const PitchCase& c = GetParam();
    look().recoilY = c.recoilY;
    for (int i = 0; i < 30; ++i) turn(0.0f, c.stepPerFrame);
    frames(60);  // the rig's smoothing settles
    EXPECT_FLOAT_EQ(look().rotationY, c.limit - c.recoilY);
    EXPECT_FLOAT_EQ(look().inputY, c.limit);
    EXPECT_NEAR(rigAngles().x, -c.limit, kAngleTolerance);
}

INSTANTIATE_TEST_SUITE_P(Pitches, LookPitchTest, ::testing::ValuesIn(kPitches),
                         [](const auto& info) { return std::string(info.param.name); });

struct YawCase {
    const char* name;
    float total;  // degrees turned in steps of 10 (negative: to the left)
};

const YawCase kYaws[] = {
    {"Quarter", 90.0f},           {"PastOneTurn", 370.0f},   {"TwoTurns", 720.0f},
    {"LeftPastOneTurn", -370.0f}, {"LongWayRound", 1000.0f},
};

class LookYawTest : public LookTest, public ::testing::WithParamInterface<YawCase> {};

// The ±360 limits wrap: the accumulated yaw keeps its remainder by 360 and the view keeps turning.
TEST_P(LookYawTest, YawWrapsInsteadOfStopping) {
    const YawCase& c = GetParam();
    const float step = c.total > 0.0f ? 10.0f : -10.0f;
    for (float turned = 0.0f; std::abs(turned) < std::abs(c.total); turned += step) turn(step, 0.0f);
    frames(60);
    const float expected = std::fmod(c.total, 360.0f);
    EXPECT_NEAR(look().rotationX, expected, kAngleTolerance);
    EXPECT_NEAR(deltaAngle(rigAngles().y, expected), 0.0f, kAngleTolerance);
}

INSTANTIATE_TEST_SUITE_P(Yaws, LookYawTest, ::testing::ValuesIn(kYaws),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookTest, PlayLocksAndHidesTheCursor) {
    frame();
    EXPECT_TRUE(engine.controls().cursorLocked());
    EXPECT_FALSE(engine.controls().cursorVisible());
}

TEST_F(LookTest, PausedLookNeitherTurnsNorHoldsTheCursor) {
    turn(30.0f, 10.0f);
    const float yaw = look().rotationX;
    const float pitch = look().rotationY;
    const glm::quat rigRotation = rig.cameraRig->transform.rotation();
    engine.time().setTimeScale(0.0f);
    for (int i = 0; i < 10; ++i) turn(20.0f, 20.0f);
    EXPECT_EQ(look().rotationX, yaw);
    EXPECT_EQ(look().rotationY, pitch);
    EXPECT_EQ(rig.cameraRig->transform.rotation(), rigRotation);
    EXPECT_FALSE(engine.controls().cursorLocked());
    EXPECT_TRUE(engine.controls().cursorVisible());
}

struct RecoilCase {
    const char* name;
    float recoilY;
    float stepY;  // this frame's upward look
    float rotationY;
    float recoilLeft;
};

// Recoil folds into the look when the room left above this frame's step (85 - step) is smaller than
// it; the sum is then clamped to the limit. Otherwise it stays pending and the look is clamped to
// [-85, 85] less it. Either way the pitch with recoil, inputY, is rotationY + recoilLeft.
const RecoilCase kRecoils[] = {
    {"SmallRecoilStaysPending", 10.0f, 0.0f, 0.0f, 10.0f},
    {"RecoilPastTheLimitFolds", 90.0f, 0.0f, 85.0f, 0.0f},
    {"LookingUpIntoTheRecoilFoldsIt", 10.0f, 80.0f, 85.0f, 0.0f},
    {"LookingUpShortOfTheRecoilKeepsIt", 10.0f, 70.0f, 70.0f, 10.0f},
};

class LookRecoilTest : public LookTest, public ::testing::WithParamInterface<RecoilCase> {};

TEST_P(LookRecoilTest, RecoilFoldsIntoTheLookOnlyAtTheLimit) {
    const RecoilCase& c = GetParam();
    look().recoilY = c.recoilY;
    turn(0.0f, c.stepY);
    EXPECT_FLOAT_EQ(look().rotationY, c.rotationY);
    EXPECT_FLOAT_EQ(look().recoilY, c.recoilLeft);
    EXPECT_FLOAT_EQ(look().inputY, c.rotationY + c.recoilLeft);
}

INSTANTIATE_TEST_SUITE_P(Recoils, LookRecoilTest, ::testing::ValuesIn(kRecoils),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LookTest, PendingYawRecoilTurnsTheRigWithoutEnteringTheLook) {
    look().recoilX = 10.0f;
    frames(60);
    EXPECT_FLOAT_EQ(look().rotationX, 0.0f);
    EXPECT_FLOAT_EQ(look().recoilX, 10.0f);
    EXPECT_NEAR(rigAngles().y, 10.0f, kAngleTolerance);
}

struct SmoothingCase {
    const char* name;
    float sinceMoved;  // seconds between the player's last move and the turn
    float share;       // of the turn the rig takes in that frame
};

// At 60 frames a second the rig takes smoothSpeed (0.35) of the remaining turn per frame, except
// within 0.1 s of a move, when it takes all of it.
const SmoothingCase kSmoothings[] = {
    {"RightAfterAMoveSnaps", 0.0f, 1.0f},
    {"LaterEases", 1.0f, 0.35f},
};

class LookSmoothingTest : public LookTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(LookSmoothingTest, TheRigSnapsRightAfterAMoveAndEasesOtherwise) {
    const SmoothingCase& c = GetParam();
    frames(30);
    look().playerMovedTime = static_cast<float>(engine.time().now()) - c.sinceMoved;
    turn(40.0f, 0.0f);
    EXPECT_NEAR(rigAngles().y, 40.0f * c.share, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Smoothings, LookSmoothingTest, ::testing::ValuesIn(kSmoothings),
                         [](const auto& info) { return std::string(info.param.name); });

// A rig that starts turned keeps that heading as the origin of the look.
class TurnedLookTest : public PhysicsTest {
protected:
    static constexpr float kFrame = PlayerRigTest::kFrame;

    TurnedLookTest() {
        scene().beginBuild();
        ground();
        rig = buildPlayerRig(scene());
        rig.templateRoot->transform.setRotation(eulerToQuat({0.0f, 90.0f, 0.0f}));
        scene().endBuild();
    }
    PlayerRig rig;
};

TEST_F(TurnedLookTest, TheLookStartsFromTheRigsHeading) {
    for (int i = 0; i < 30; ++i) engine.frame(kFrame);
    EXPECT_NEAR(quatToEuler(rig.cameraRig->transform.rotation()).y, 90.0f, kAngleTolerance);
    EXPECT_FLOAT_EQ(rig.look->rotationX, 0.0f);
}

}  // namespace
}  // namespace precinct::testing
