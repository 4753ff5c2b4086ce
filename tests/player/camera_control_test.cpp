#include "player/camera_control.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "common/tags.h"
#include "flow/level/play_scene_fixture.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/rig_fixture.h"
#include "player/smooth_mouse_look.h"
#include "scenes/play/player_rig.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

constexpr float kTolerance = 1e-3f;

// Tests of a rule that reads the walker's or the hub's state (stance heights, lean, falls, zoom)
// switch that component off and write its fields: a running walker would rewrite them from the
// controls every step, and the rule under test is the camera's reading of them, not how the walker
// gets there. Tests of the view switch and the orbit go through the controls, as a player would.
class CameraControlTest : public PlayerRigTest {
protected:
    void press(std::string_view control, bool down) { engine.controls().setButton(control, down); }
    void tap(std::string_view control) {
        press(control, true);
        frame();
        press(control, false);
        frame();
    }
    void enterThirdPerson() {
        tap("Toggle Camera");
        run(3.0f);
    }
    // One frame in which the look turns by `yaw` degrees.
    void turn(float yaw) {
        engine.controls().setAxis("Mouse X", yaw / rig.look->sensitivityAmt);
        frame();
    }
    FPSRigidBodyWalker& stillWalker() {
        rig.walker->setEnabled(false);
        return *rig.walker;
    }
    FPSPlayer& stillHub() {
        rig.hub->setEnabled(false);
        return *rig.hub;
    }
    void hold(std::initializer_list<std::string_view> controls) {
        for (std::string_view control : controls) press(control, true);
    }
    // Room to walk and sprint for seconds; the fixture's floor ends 10 m from the start.
    void wideGround() { staticBox({0.0f, -0.5f, 0.0f}, {400.0f, 1.0f, 400.0f}, "Wide Ground"); }
    // Holding "Toggle Camera" in third person past a tap and the orbit delay.
    void startOrbit() {
        press("Toggle Camera", true);
        run(1.0f);
    }
    CameraControl& view() { return *rig.view; }
    Ironsights& aim() { return *rig.player->get<Ironsights>(); }
    WeaponBehavior& weaponInHand() { return *rig.weapons->CurrentWeaponBehaviorComponent; }
    Transform& camera() { return rig.mainCamera->transform; }
    Transform& cameraRig() { return rig.cameraRig->transform; }
    glm::vec3 bodyPosition() { return rig.player->transform.position(); }
    static float yawOf(const Transform& t) { return quatToEuler(t.rotation()).y; }
    // Heading of the camera's forward on the ground plane, degrees.
    float cameraHeading() {
        const glm::vec3 f = camera().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

// --- Position and eye height ---

struct EyeCase {
    const char* name;
    float FPSRigidBodyWalker::*height;  // the walker's camera height for the stance, its midPos there
};

const EyeCase kEyes[] = {
    {"Standing", &FPSRigidBodyWalker::standingCamHeight},
    {"Crouched", &FPSRigidBodyWalker::crouchingCamHeight},
    {"Prone", &FPSRigidBodyWalker::proneCamHeight},
};

class EyeHeightTest : public CameraControlTest, public ::testing::WithParamInterface<EyeCase> {};

TEST_P(EyeHeightTest, TheEyeSettlesAtTheStanceHeightAboveTheBody) {
    FPSRigidBodyWalker& walker = stillWalker();
    walker.midPos = walker.*GetParam().height;
    walker.camDampSpeed = 0.1f;
    run(2.0f);
    const glm::vec3 expected = bodyPosition() + glm::vec3(0.0f, walker.midPos, 0.0f);
    EXPECT_NEAR(glm::distance(cameraRig().position(), expected), 0.0f, kTolerance);
    EXPECT_NEAR(glm::distance(camera().position(), expected), 0.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Stances, EyeHeightTest, ::testing::ValuesIn(kEyes),
                         [](const auto& info) { return std::string(info.param.name); });

struct StanceControlCase {
    const char* name;
    const char* control;
    float FPSRigidBodyWalker::*height;
};

const StanceControlCase kStanceControls[] = {
    {"Crouch", "Crouch", &FPSRigidBodyWalker::crouchingCamHeight},
    {"Prone", "Prone", &FPSRigidBodyWalker::proneCamHeight},
};

class StanceControlTest : public CameraControlTest,
                          public ::testing::WithParamInterface<StanceControlCase> {};

// The whole path: the control, the walker's stance and its midPos, the camera's eye.
TEST_P(StanceControlTest, ATappedStanceLowersTheEye) {
    run(1.0f);
    tap(GetParam().control);
    run(2.0f);
    const float stanceHeight = rig.walker.get()->*GetParam().height;
    EXPECT_FLOAT_EQ(rig.walker->midPos, stanceHeight);
    EXPECT_NEAR(cameraRig().position().y - bodyPosition().y, stanceHeight, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(StanceControls, StanceControlTest, ::testing::ValuesIn(kStanceControls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, AStanceChangeEasesTheEyeOverTheWalkersDampTime) {
    FPSRigidBodyWalker& walker = stillWalker();
    walker.midPos = walker.standingCamHeight;
    walker.camDampSpeed = 0.1f;
    run(2.0f);
    walker.midPos = walker.crouchingCamHeight;
    walker.camDampSpeed = 0.2f;
    frame();
    const float eye = cameraRig().position().y - bodyPosition().y;
    EXPECT_LT(eye, walker.standingCamHeight - kTolerance);
    EXPECT_GT(eye, walker.crouchingCamHeight + kTolerance);
}

TEST_F(CameraControlTest, TheRigFollowsTheBodyByPosition) {
    stillWalker();
    run(1.0f);
    rig.player->transform.setPosition(bodyPosition() + glm::vec3(3.0f, 0.0f, -2.0f));
    run(1.0f);
    const glm::vec3 eye = bodyPosition() + glm::vec3(0.0f, rig.walker->midPos, 0.0f);
    EXPECT_NEAR(glm::distance(cameraRig().position(), eye), 0.0f, kTolerance);
}

struct PauseCase {
    const char* name;
    float timeScale;
    float frameSeconds;
};

const PauseCase kPauses[] = {
    {"TimeScaleZero", 0.0f, PlayerRigTest::kFrame},
    {"EmptyFrame", 1.0f, 0.0f},
};

class CameraPauseTest : public CameraControlTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(CameraPauseTest, NothingMovesWhilePaused) {
    stillWalker();
    run(1.0f);
    const glm::vec3 rigPosition = cameraRig().position();
    const glm::quat viewRotation = camera().localRotation();
    engine.time().setTimeScale(GetParam().timeScale);
    rig.player->transform.setPosition(bodyPosition() + glm::vec3(2.0f, 0.0f, 0.0f));
    rig.walker->leanAmt = 0.75f;
    for (int i = 0; i < 10; ++i) frame(GetParam().frameSeconds);
    EXPECT_EQ(cameraRig().position(), rigPosition);
    EXPECT_EQ(camera().localRotation(), viewRotation);
}

INSTANTIATE_TEST_SUITE_P(Pauses, CameraPauseTest, ::testing::ValuesIn(kPauses),
                         [](const auto& info) { return std::string(info.param.name); });

// --- First-person roll ---

struct LeanCase {
    const char* name;
    float leanAmt;  // positive leans right
};

const LeanCase kLeans[] = {
    {"Right", 0.75f},
    {"Left", -0.75f},
};

class LeanRollTest : public CameraControlTest, public ::testing::WithParamInterface<LeanCase> {};

// Every frame the view eases back towards level by frame time × return speed and rolls by 3 × lean ×
// the same amount, so the roll settles at -3 × lean degrees; the rig itself never rolls.
TEST_P(LeanRollTest, LeaningRollsTheViewAgainstTheLean) {
    stillWalker().leanAmt = GetParam().leanAmt;
    run(3.0f);
    EXPECT_NEAR(signedAngle360(camera().localEulerAngles().z), -3.0f * GetParam().leanAmt, 0.01f);
    EXPECT_NEAR(signedAngle360(quatToEuler(cameraRig().rotation()).z), 0.0f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Leans, LeanRollTest, ::testing::ValuesIn(kLeans),
                         [](const auto& info) { return std::string(info.param.name); });

struct StrafeCase {
    const char* name;
    std::initializer_list<std::string_view> controls;
    float strafe;  // the walker's strafe input the controls give: +1 right, -1 left
    bool sprinting;
};

const StrafeCase kStrafes[] = {
    {"WalkRight", {"Right"}, 1.0f, false},
    {"WalkLeft", {"Left"}, -1.0f, false},
    {"SprintRight", {"Forward", "Right", "Sprint"}, 1.0f, true},
};

class StrafeRollTest : public CameraControlTest, public ::testing::WithParamInterface<StrafeCase> {};

// As with a lean, the per-frame roll of strafe × rollAmt against the ease back to level settles the
// roll at -strafe × rollAmt degrees, rollAmt being the sprint roll while sprinting.
TEST_P(StrafeRollTest, StrafingRollsTheViewAgainstTheStrafe) {
    const StrafeCase& c = GetParam();
    wideGround();
    hold(c.controls);
    run(3.0f);
    ASSERT_EQ(rig.walker->sprintActive, c.sprinting);
    const float rollAmt = c.sprinting ? aim().sprintStrafeRoll : aim().walkStrafeRoll;
    EXPECT_NEAR(signedAngle360(camera().localEulerAngles().z), -c.strafe * rollAmt, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Strafes, StrafeRollTest, ::testing::ValuesIn(kStrafes),
                         [](const auto& info) { return std::string(info.param.name); });

struct BulletTimeRollCase {
    const char* name;
    std::initializer_list<std::string_view> controls;
    bool sprinting;
    float perSlowdown;  // look roll per unit of btLookRoll and of slow-down (1 - time scale)
};

const BulletTimeRollCase kBulletTimeRolls[] = {
    {"Standing", {}, false, -500.0f},
    {"Sprinting", {"Forward", "Sprint"}, true, -1000.0f},
};

class BulletTimeLookRollTest : public CameraControlTest,
                               public ::testing::WithParamInterface<BulletTimeRollCase> {};

// Every frame of the hub's ease into bullet time, at whatever time scale it has reached.
TEST_P(BulletTimeLookRollTest, BulletTimeScalesTheLookRollWithTheSlowDown) {
    const BulletTimeRollCase& c = GetParam();
    wideGround();
    hold(c.controls);
    run(0.5f);
    tap("Bullet Time");
    int slowFrames = 0;
    for (int i = 0; i < 60; ++i) {
        frame();
        const float scale = engine.time().timeScale();
        if (scale >= 1.0f) continue;
        ++slowFrames;
        EXPECT_NEAR(view().lookRollAmt, aim().btLookRoll * (1.0f - scale) * c.perSlowdown, 0.01f);
    }
    EXPECT_GT(slowFrames, 0);
    EXPECT_EQ(rig.walker->sprintActive, c.sprinting);
}

INSTANTIATE_TEST_SUITE_P(Gaits, BulletTimeLookRollTest, ::testing::ValuesIn(kBulletTimeRolls),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Landing dip ---

struct DipCase {
    const char* name;
    float frameSeconds;
    bool zoomed;
};

const DipCase kDips[] = {
    {"SixtyFrames", 1.0f / 60.0f, false},  {"SixtyFramesZoomed", 1.0f / 60.0f, true},
    {"ThirtyFrames", 1.0f / 30.0f, false}, {"TwentyFrames", 0.05f, false},
    {"HitchCountsAsATenth", 0.2f, false},
};

class LandingDipTest : public CameraControlTest, public ::testing::WithParamInterface<DipCase> {};

// landValue grows by landAmt × min(frame, 0.1) on every frame that starts in the first half of
// landTime, counting the landing frame, and shrinks by the same in the second half; gunDown is
// 0.3 of it (0.1 zoomed). With landTime 0.35 and landAmt 1 at 60 frames a second that is 11 frames
// up, a peak of 0.183 (about 0.175) and a gunDown of 0.055 (0.018 zoomed).
TEST_P(LandingDipTest, ALandingDipsTheWeaponAndReturns) {
    const DipCase& c = GetParam();
    FPSRigidBodyWalker& walker = stillWalker();
    stillHub().zoomed = c.zoomed;
    walker.jumping = true;
    run(1.0f);  // the dip that started with the level has finished and is re-armed
    walker.jumping = false;
    float peak = 0.0f;
    float gunPeak = 0.0f;
    const int dipFrames = static_cast<int>(std::ceil(view().landTime / c.frameSeconds)) + 2;
    for (int i = 0; i < dipFrames; ++i) {
        frame(c.frameSeconds);
        peak = std::max(peak, view().landValue);
        gunPeak = std::max(gunPeak, view().gunDown);
    }
    const float rising = std::ceil(view().landTime * 0.5f / c.frameSeconds);
    const float expectedPeak = rising * view().landAmt * std::min(c.frameSeconds, 0.1f);
    EXPECT_NEAR(peak, expectedPeak, kTolerance);
    EXPECT_NEAR(gunPeak, expectedPeak * (c.zoomed ? 0.1f : 0.3f), kTolerance);
    EXPECT_FLOAT_EQ(view().landValue, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Dips, LandingDipTest, ::testing::ValuesIn(kDips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, ADipRightAfterThePlayerWasPlacedLeavesTheWeaponAlone) {
    FPSRigidBodyWalker& walker = stillWalker();
    walker.jumping = true;
    run(1.0f);
    walker.jumping = false;
    view().movingTime = static_cast<float>(engine.time().now());
    run(0.15f);
    EXPECT_GT(view().gunDown, 0.0f);
    EXPECT_EQ(rig.player->get<Ironsights>()->jumpAmt, 0.0f);
}

TEST_F(CameraControlTest, TheDipReachesTheAimComponent) {
    FPSRigidBodyWalker& walker = stillWalker();
    walker.jumping = true;
    run(1.0f);
    walker.jumping = false;
    run(0.15f);
    EXPECT_GT(view().gunDown, 0.0f);
    EXPECT_EQ(rig.player->get<Ironsights>()->jumpAmt, view().gunDown);
}

// --- First and third person ---

TEST_F(CameraControlTest, ATapOnToggleCameraSwitchesToThirdPersonAtOnce) {
    press("Toggle Camera", true);
    frame();
    EXPECT_TRUE(view().thirdPersonActive);
    EXPECT_TRUE(rig.look->thirdPerson);
}

TEST_F(CameraControlTest, ATapInThirdPersonZoomsInAndReturnsToFirstPerson) {
    enterThirdPerson();
    tap("Toggle Camera");
    EXPECT_TRUE(view().tpSwitching);
    run(2.0f);
    EXPECT_FALSE(view().thirdPersonActive);
    EXPECT_FALSE(view().tpSwitching);
    EXPECT_FALSE(rig.look->thirdPerson);
    EXPECT_NEAR(glm::length(camera().localPosition()), 0.0f, kTolerance);
}

TEST_F(CameraControlTest, HoldingToggleCameraOrbitsFreelyUntilReleased) {
    enterThirdPerson();
    press("Toggle Camera", true);
    run(1.0f);
    EXPECT_TRUE(view().rotating);
    press("Toggle Camera", false);
    frame();
    EXPECT_FALSE(view().rotating);
    EXPECT_TRUE(view().thirdPersonActive);
    EXPECT_FALSE(view().tpSwitching);
}

struct ScrollCase {
    const char* name;
    float scroll;  // wheel movement in one frame; positive zooms in
};

const ScrollCase kScrolls[] = {
    {"In", 1.0f},
    {"InPastTheNearest", 2.0f},
    {"OutPastTheFarthest", -1.0f},
};

class OrbitScrollTest : public CameraControlTest, public ::testing::WithParamInterface<ScrollCase> {};

// While orbiting freely the wheel moves the camera 5 per unit of scroll, kept within [minZoom, maxZoom].
TEST_P(OrbitScrollTest, TheWheelZoomsTheOrbitWithinItsLimits) {
    enterThirdPerson();
    press("Toggle Camera", true);
    run(0.5f);
    const float before = view().zoomDistance;
    engine.controls().setAxis("Mouse Scroll Wheel", GetParam().scroll);
    frame();
    EXPECT_FLOAT_EQ(view().zoomDistance,
                    std::clamp(before - 5.0f * GetParam().scroll, view().minZoom, view().maxZoom));
}

INSTANTIATE_TEST_SUITE_P(Scrolls, OrbitScrollTest, ::testing::ValuesIn(kScrolls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, ZoomingInThirdPersonBringsTheCameraToTheNearestDistance) {
    enterThirdPerson();
    stillHub().zoomed = true;
    frame();
    EXPECT_FLOAT_EQ(view().zoomDistance, view().minZoom);
}

TEST_F(CameraControlTest, EndingTheZoomRestoresTheDistanceFromBefore) {
    enterThirdPerson();
    startOrbit();
    engine.controls().setAxis("Mouse Scroll Wheel", 0.5f);  // a distance of the player's own
    frame();
    press("Toggle Camera", false);
    frame();
    const float before = view().zoomDistance;
    ASSERT_FLOAT_EQ(before, view().maxZoom * 0.65f - 2.5f);
    FPSPlayer& hub = stillHub();
    hub.zoomed = true;
    run(0.5f);
    hub.zoomed = false;
    frame();
    EXPECT_FLOAT_EQ(view().zoomDistance, before);
}

TEST_F(CameraControlTest, ZoomingAScopedWeaponInThirdPersonLooksThroughTheScope) {
    weaponInHand().fpZoomForTp = true;
    enterThirdPerson();
    stillHub().zoomed = true;
    frame();
    EXPECT_FALSE(view().thirdPersonActive);
    EXPECT_TRUE(view().tpScopeState);
    EXPECT_FALSE(rig.look->thirdPerson);
    EXPECT_NEAR(glm::length(camera().localPosition()), 0.0f, kTolerance);
}

TEST_F(CameraControlTest, EndingTheScopeZoomReturnsToThirdPerson) {
    weaponInHand().fpZoomForTp = true;
    enterThirdPerson();
    FPSPlayer& hub = stillHub();
    hub.zoomed = true;
    run(0.5f);
    hub.zoomed = false;
    frame();
    EXPECT_TRUE(view().thirdPersonActive);
    EXPECT_FALSE(view().tpScopeState);
    EXPECT_TRUE(rig.look->thirdPerson);
}

struct OrbitMoveCase {
    const char* name;
    std::initializer_list<std::string_view> controls;
    bool moving;
};

const OrbitMoveCase kOrbitMoves[] = {
    {"Standing", {}, false},
    {"Walking", {"Forward"}, true},
};

class OrbitWhileMovingTest : public CameraControlTest, public ::testing::WithParamInterface<OrbitMoveCase> {};

// Only an orbit made while moving leaves the view off the body's heading for follow mode to undo.
TEST_P(OrbitWhileMovingTest, AnOrbitWhileMovingIsRemembered) {
    wideGround();
    enterThirdPerson();
    startOrbit();
    hold(GetParam().controls);
    frame();
    EXPECT_EQ(view().rotated, GetParam().moving);
    EXPECT_EQ(view().idleRotating, !GetParam().moving);
}

INSTANTIATE_TEST_SUITE_P(OrbitMoves, OrbitWhileMovingTest, ::testing::ValuesIn(kOrbitMoves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, ReleasingAnOrbitMadeWhileMovingSwingsTheViewBackBehindTheBody) {
    wideGround();
    enterThirdPerson();
    startOrbit();
    press("Forward", true);
    turn(90.0f);
    run(1.0f);
    const float bodyYaw = yawOf(cameraRig());
    ASSERT_NEAR(deltaAngle(rig.look->rotationX, bodyYaw + 90.0f), 0.0f, 0.01f);
    press("Toggle Camera", false);
    frame();
    EXPECT_FALSE(view().rotated);
    EXPECT_NEAR(deltaAngle(rig.look->rotationX, bodyYaw), 0.0f, 0.01f);
    run(2.0f);
    EXPECT_NEAR(deltaAngle(cameraHeading(), bodyYaw), 0.0f, 0.01f);
    EXPECT_NEAR(deltaAngle(yawOf(rig.player->transform), bodyYaw), 0.0f, 0.01f);
}

struct SightCase {
    const char* name;
    float wall;  // distance of a wall behind the player from the orbit pivot; 0 for none
    std::string_view wallTag;
    bool pullsIn;
};

const SightCase kSights[] = {
    {"OpenGround", 0.0f, tag::kUntagged, false},         {"WallAtThree", 3.0f, tag::kUntagged, true},
    {"WallAtFive", 5.0f, tag::kUntagged, true},          {"UsableDoorIsNoWall", 3.0f, tag::kUsable, false},
    {"NoHitMarkIsNoWall", 3.0f, tag::kNoHitMark, false},
};

class LineOfSightTest : public CameraControlTest, public ::testing::WithParamInterface<SightCase> {};

// The orbit camera sits zoomDistance behind the pivot. A wall the line-of-sight sphere strikes at h
// (the wall's distance less the sphere's radius) pulls it in to h + rayTestPadding, h - 0.5.
TEST_P(LineOfSightTest, AWallBehindPullsTheOrbitCameraIn) {
    const SightCase& c = GetParam();
    view().offset = glm::vec2(0.0f);  // straight behind the pivot, no shoulder offset
    if (c.wall > 0.0f) {
        const glm::vec3 pivot = bodyPosition();
        SceneObject& wall = staticBox(pivot + glm::vec3(0.0f, 0.0f, -c.wall - 0.5f), {10.0f, 10.0f, 1.0f});
        wall.tag = std::string(c.wallTag);
    }
    enterThirdPerson();
    const float hitDistance = c.wall - view().sphereSizeTpCol;
    const float expected = c.pullsIn ? hitDistance + view().rayTestPadding : view().zoomDistance;
    EXPECT_NEAR(glm::distance(camera().position(), view().camPos), expected, kTolerance);
    EXPECT_NEAR(glm::dot(camera().position() - view().camPos, glm::vec3(0.0f, 0.0f, -1.0f)), expected,
                kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Sights, LineOfSightTest, ::testing::ValuesIn(kSights),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraControlTest, IdleOrbitTurnsTheCameraWithoutTurningTheBody) {
    enterThirdPerson();
    turn(90.0f);
    run(2.0f);
    EXPECT_NEAR(deltaAngle(cameraHeading(), 90.0f), 0.0f, 0.01f);
    EXPECT_NEAR(deltaAngle(yawOf(cameraRig()), 0.0f), 0.0f, 0.01f);
    EXPECT_NEAR(deltaAngle(yawOf(rig.player->transform), 0.0f), 0.0f, 0.01f);
}

// In follow mode the rig takes the camera's heading and the walker turns the body to the rig.
TEST_F(CameraControlTest, TheFirstMoveAfterAnIdleOrbitTurnsTheBodyToTheCameraHeading) {
    enterThirdPerson();
    turn(90.0f);
    run(2.0f);
    press("Forward", true);
    run(1.0f);
    EXPECT_NEAR(deltaAngle(yawOf(rig.player->transform), 90.0f), 0.0f, 0.01f);
    EXPECT_NEAR(deltaAngle(yawOf(cameraRig()), 90.0f), 0.0f, 0.01f);
    EXPECT_NEAR(deltaAngle(cameraHeading(), 90.0f), 0.0f, 0.01f);
}

// --- The play scene ---

class PlaySceneViewTest : public PlaySceneTest {};

TEST_F(PlaySceneViewTest, TheViewSitsAtThePlayersEye) {
    loadMission(1);
    frames(120);
    SceneObject* player = engine.scene().findByName("Player");
    SceneObject* cameraRig = engine.scene().findByName(kCameraRigName);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(cameraRig, nullptr);
    const FPSRigidBodyWalker* walker = player->get<FPSRigidBodyWalker>();
    const glm::vec3 eye = player->transform.position() + glm::vec3(0.0f, walker->midPos, 0.0f);
    EXPECT_NEAR(glm::distance(cameraRig->transform.position(), eye), 0.0f, 0.05f);
    const SceneObject* camera = cameraRig->find(kMainCameraName);
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(glm::length(camera->transform.localPosition()), 0.0f, kTolerance);
}

}  // namespace
}  // namespace precinct::testing
