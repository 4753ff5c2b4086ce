// Aiming down the sights in the player's rig with the play scene's arsenal: the field of view per
// state, where the sights sit, the slower look, the poses that refuse to aim and the sights sounds.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "aim_fixture.h"
#include "player/camera_control.h"

namespace precinct::testing {
namespace {

// In degrees. The views ease towards their targets, so they are compared within a margin, while
// the targets themselves are compared as exact floats.
constexpr float kFovTolerance = 0.05f;

class AimFov : public AimTest {};

TEST_F(AimFov, TheHipViewIsTheDefaultAndTheWeaponCameraTwentyDegreesNarrower) {
    arm(kM4Slot);
    startAndSettle();
    EXPECT_NEAR(mainView().fieldOfView(), aim().defaultFov, kFovTolerance);
    EXPECT_NEAR(weaponView().fieldOfView(), mainView().fieldOfView() - aim().weaponCamFovDiff, kFovTolerance);
}

TEST_F(AimFov, AimingNarrowsToTheWeaponsZoomViewAndLettingGoWidensBack) {
    arm(kM4Slot);
    startAndSettle();
    aimAndSettle();
    // Stops here if the aim never took hold, so a refused aim is not reported as a wrong field of
    // view.
    ASSERT_TRUE(hub().zoomed);
    EXPECT_NEAR(mainView().fieldOfView(), weapon(kM4Slot).zoomFOV, kFovTolerance);
    EXPECT_NEAR(weaponView().fieldOfView(), weapon(kM4Slot).zoomFOV - aim().weaponCamFovDiff, kFovTolerance);
    hold("Zoom", false);
    seconds(1.5f);
    EXPECT_NEAR(mainView().fieldOfView(), aim().defaultFov, kFovTolerance);
}

TEST_F(AimFov, FreeAimAimsAtTheFreeAimZoomView) {
    arm(kM4Slot);
    startAndSettle();
    // Set before the zoom control is held, so the whole ease runs towards the free-aim view.
    aim().dzAiming = true;
    aimAndSettle();
    EXPECT_NEAR(mainView().fieldOfView(), weapon(kM4Slot).zoomFOVDz, kFovTolerance);
}

// In third person a weapon's own third-person zoom view counts when it has one; 0 means its zoomFOV.
class AimThirdPerson : public AimTest, public ::testing::WithParamInterface<float> {};

TEST_P(AimThirdPerson, AimingUsesTheThirdPersonViewOnlyWhenTheWeaponHasOne) {
    arm(kM4Slot);
    startAndSettle();
    weapon(kM4Slot).zoomFOVTp = GetParam();
    rig.view->thirdPersonActive = true;
    aimAndSettle();
    const float expected = GetParam() > 0.0f ? GetParam() : weapon(kM4Slot).zoomFOV;
    EXPECT_NEAR(mainView().fieldOfView(), expected, kFovTolerance);
}

INSTANTIATE_TEST_SUITE_P(Views, AimThirdPerson, ::testing::Values(0.0f, 30.0f));

TEST_F(AimFov, SprintingForwardWidensTheView) {
    arm(kM4Slot);
    startAndSettle();
    hold("Forward");
    hold("Sprint");
    seconds(1.0f);
    // Confirms the sprint itself first; otherwise a player who failed to sprint would look like a
    // fault in the view.
    ASSERT_TRUE(walker().sprintActive);
    EXPECT_NEAR(mainView().fieldOfView(), aim().sprintFov, kFovTolerance);
}

TEST_F(AimFov, SprintingSidewaysWhereOnlyForwardSprintsKeepsTheDefaultView) {
    arm(kM4Slot);
    startAndSettle();
    // The expectation below rests on this setting, so the test stops if the rig is built without
    // it.
    ASSERT_TRUE(walker().forwardSprintOnly);
    hold("Right");
    hold("Sprint");
    seconds(1.0f);
    EXPECT_NEAR(mainView().fieldOfView(), aim().defaultFov, kFovTolerance);
}

// The sights pose is refused, whatever the zoom control says, while any of these hold.
struct RefusedCase {
    const char* name;
    // A plain function pointer is enough because the cases capture nothing. Each is handed the
    // whole set of components and changes just the one it needs.
    void (*apply)(double now, FPSPlayer& hub, Ironsights& aim, PlayerWeapons& weapons);
};

const RefusedCase kRefused[] = {
    {"AtOneHitPoint", [](double, FPSPlayer& hub, Ironsights&, PlayerWeapons&) { hub.hitPoints = 1.0f; }},
    {"WhileReloading", [](double, FPSPlayer&, Ironsights& aim, PlayerWeapons&) { aim.reloading = true; }},
    {"RightAfterASwitch",
     [](double now, FPSPlayer&, Ironsights&, PlayerWeapons& weapons) {
         // Applied again before each step, this stays ten seconds ahead of the clock: at 5 s it
         // reads 15, at 5.5 s it reads 15.5, so the switch never becomes old during the test.
         weapons.switchTime = static_cast<float>(now) + 10.0f;
     }},
    {"WithEmptyHands",
     [](double, FPSPlayer&, Ironsights&, PlayerWeapons& weapons) { weapons.currentWeapon = 0; }},
};

class AimRefused : public AimTest, public ::testing::WithParamInterface<RefusedCase> {};

// Holds the zoom control and forces the hub's zoomed flag on, then checks that the pose is refused
// all the same.
TEST_P(AimRefused, TheWeaponStaysAtTheHipAndTheViewWide) {
    arm(kM4Slot);
    startAndSettle();
    hold("Zoom");
    step();
    hub().zoomed = true;
    for (int i = 0; i < 60; ++i) {
        // The refusing state and the zoomed flag are both set again before every step, so anything
        // a step changes is put back. With the flag forced on, the result has to come from the
        // refusal and not from the hub ending the zoom.
        GetParam().apply(engine.time().now(), hub(), aim(), weapons());
        hub().zoomed = true;
        step();
    }
    EXPECT_NEAR(mainView().fieldOfView(), aim().defaultFov, kFovTolerance);
    // `nextPos` is the target the weapon moves to, so it can be compared without waiting for any
    // easing.
    EXPECT_FLOAT_EQ(aim().nextPos.z, weapon(kM4Slot).unzoomZPosition);
    EXPECT_FLOAT_EQ(look().sensitivityAmt, look().sensitivity);
}

INSTANTIATE_TEST_SUITE_P(Poses, AimRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// Every gun with sights, aimed and still: its sight point is on the view's centre line, kSightDistance
// ahead of the eye (give or take the idle drift at the sights, 0.5 mm).
class AimSights : public AimTest, public ::testing::WithParamInterface<int> {};

TEST_P(AimSights, TheSightPointLinesUpWithTheCentreOfTheView) {
    const ArsenalRow& row = arsenalTable()[static_cast<std::size_t>(GetParam())];
    ASSERT_TRUE(row.sights);
    arm(row.slot);
    startAndSettle();
    aimAndSettle();
    const SceneObject* model = weapon(row.slot).weaponMesh.get();
    ASSERT_NE(model, nullptr);
    // Takes the sight point from the model's space to the world and then into the camera's. There
    // x and y are the offsets from the centre line and z is the distance ahead, so a perfect aim
    // reads (0, 0, kSightDistance).
    const glm::vec3 world = model->transform.transformPoint(row.sightPoint);
    const glm::vec3 seen = rig.mainCamera->transform.inverseTransformPoint(world);
    EXPECT_NEAR(seen.x, 0.0f, 0.001f);
    EXPECT_NEAR(seen.y, 0.0f, 0.001f);
    EXPECT_NEAR(seen.z, kSightDistance, 0.001f);
}

TEST_P(AimSights, AtTheHipTheSightsSitRightOfAndBelowTheCentre) {
    const ArsenalRow& row = arsenalTable()[static_cast<std::size_t>(GetParam())];
    arm(row.slot);
    startAndSettle();
    const SceneObject* model = weapon(row.slot).weaponMesh.get();
    const glm::vec3 seen =
        rig.mainCamera->transform.inverseTransformPoint(model->transform.transformPoint(row.sightPoint));
    // In the camera's space positive x is right and negative y is down. Five centimetres each way
    // is far beyond the millimetre allowed when aimed, so the two poses cannot both pass by
    // accident.
    EXPECT_GT(seen.x, 0.05f);
    EXPECT_LT(seen.y, -0.05f);
}

INSTANTIATE_TEST_SUITE_P(Guns, AimSights,
                         ::testing::Values(kPistolSlot, kShotgunSlot, kMp5Slot, kSniperSlot, kM4Slot),
                         [](const auto& info) {
                             std::string name(arsenalTable()[static_cast<std::size_t>(info.param)].name);
                             // GoogleTest does not accept spaces in a parameter's name, so they
                             // are taken out of the weapon's display name.
                             std::erase(name, ' ');
                             return name;
                         });

TEST_F(AimTest, AimedTheLookTurnsByTheWeaponsZoomSensitivity) {
    arm(kSniperSlot);
    startAndSettle();
    // Measures how far the look turns for the same mouse movement, as a difference, so the angle
    // it starts from does not matter.
    const auto turnOver = [&](int frames) {
        const float before = look().rotationX;
        moveMouse("Mouse X", 1.0f, frames);
        return look().rotationX - before;
    };
    const float atHip = turnOver(10);
    aimAndSettle();
    const float aimed = turnOver(10);
    EXPECT_GT(atHip, 0.0f);
    // Dividing the two turns cancels the base sensitivity: 20 degrees at the hip and 10 when aimed
    // would mean a zoom sensitivity of 0.5.
    EXPECT_NEAR(aimed / atHip, weapon(kSniperSlot).zoomSensitivity, 1e-4f);
    hold("Zoom", false);
    seconds(0.5f);
    EXPECT_FLOAT_EQ(look().sensitivityAmt, look().sensitivity);
}

TEST_F(AimTest, AimedTheWalkerSlowsAndAtTheHipItDoesNot) {
    arm(kM4Slot);
    startAndSettle();
    EXPECT_FALSE(walker().zoomSpeed);
    aimAndSettle();
    EXPECT_TRUE(walker().zoomSpeed);
    hold("Zoom", false);
    seconds(0.5f);
    EXPECT_FALSE(walker().zoomSpeed);
}

TEST_F(AimTest, EachAimPlaysSightsUpOnceAndEachReturnSightsDownOnce) {
    arm(kM4Slot);
    startAndSettle();
    for (int cycle = 1; cycle <= 2; ++cycle) {
        aimAndSettle();
        // The counts run on over both cycles. In the second, two raises and one return have been
        // heard while aimed, and letting go brings the returns to two. A sound repeated while the
        // control stays held would break the count.
        EXPECT_EQ(sounds("weapon.sightsUp"), static_cast<std::size_t>(cycle));
        EXPECT_EQ(sounds("weapon.sightsDown"), static_cast<std::size_t>(cycle - 1));
        hold("Zoom", false);
        seconds(1.0f);
        EXPECT_EQ(sounds("weapon.sightsDown"), static_cast<std::size_t>(cycle));
    }
}

TEST_F(AimTest, ABlockingBladeDropsItsBlockForAFireRateAfterEachSwing) {
    arm(kKnifeSlot);
    WeaponBehavior& knife = weapon(kKnifeSlot);
    knife.zoomIsBlock = true;
    startAndSettle();
    aimAndSettle();
    ASSERT_TRUE(hub().zoomed);
    // Checks the target view, which changes at once, and not the camera's, which eases and would
    // blur the moment the block drops.
    ASSERT_FLOAT_EQ(aim().nextFov, knife.zoomFOV);
    hold("Fire");
    step();
    hold("Fire", false);
    const double swing = knife.shootStartTime;
    // A start time of zero would let the wait below end early and hide that no swing took place.
    ASSERT_GT(swing, 0.0);
    step();
    EXPECT_FLOAT_EQ(aim().nextFov, aim().defaultFov);
    while (engine.time().now() <= swing + knife.fireRate) step();
    // The wait ends on the first step past the swing's start plus the fire rate, say past 3.5 s
    // for a swing at 3.0 and a rate of 0.5. One more step lets the aim choose its target with that
    // time gone.
    step();
    EXPECT_FLOAT_EQ(aim().nextFov, knife.zoomFOV);
}

TEST_F(AimTest, AKnifeRaisedToTheEyePlaysNoSightsSound) {
    arm(kKnifeSlot);
    startAndSettle();
    aimAndSettle();
    hold("Zoom", false);
    seconds(1.0f);
    EXPECT_EQ(sounds("weapon.sightsUp"), 0u);
    EXPECT_EQ(sounds("weapon.sightsDown"), 0u);
}

// A switch lowers the weapon by the arsenal's `switchMove`; the new one eases up from there instead
// of jumping into place.
TEST_F(AimTest, ASwitchedInWeaponRisesFromWhereTheArsenalPutIt) {
    arm(kPistolSlot);
    // The rifle is only owned, not in hand, so the key press below has a real switch to make.
    weapon(kM4Slot).haveWeapon = true;
    startAndSettle();
    press("Select Weapon 7");
    // The old weapon has to go down first, so the wait is for the new one to become active. The
    // limit of 60 steps keeps a switch that never happens from hanging the test.
    for (int i = 0; i < 60 && !weaponObject(kM4Slot).activeSelf(); ++i) step();
    ASSERT_TRUE(weaponObject(kM4Slot).activeSelf());
    const float shown = weaponObject(kM4Slot).transform.localPosition().y;
    steps(3);
    const float rising = weaponObject(kM4Slot).transform.localPosition().y;
    EXPECT_GT(rising, shown);
    // Three steps in, the weapon must have risen but covered less than half the way: from -0.4
    // towards 0 it has to lie between -0.4 and -0.2. A jump into place would fail this.
    EXPECT_LT(rising, shown + 0.5f * (weapon(kM4Slot).unzoomYPosition - shown));
}

// Standing still, a weapon lowered by the climb offset eases down, unless the player was just moved
// (a teleport, the world recentred): then it is at its new place two frames on.
struct SnapCase {
    const char* name;
    bool justMoved;
    bool snapped;
};

const SnapCase kSnap[] = {{"Eases", false, false}, {"JustMovedSnaps", true, true}};

class AimSnap : public AimTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(AimSnap, TheWeaponReachesItsTargetAtOnceOnlyRightAfterAMove) {
    constexpr float kLowered = -0.1f;
    arm(kM4Slot);
    startAndSettle();
    const float before = weaponObject(kM4Slot).transform.localPosition().y;
    // Only the time of the move is faked; the player stays put, so the drop measured below comes
    // from the climb offset alone.
    if (GetParam().justMoved) look().playerMovedTime = static_cast<float>(engine.time().now());
    aim().climbMove = kLowered;
    steps(2);
    const float dropped = weaponObject(kM4Slot).transform.localPosition().y - before;
    // With an offset of -0.1, a snapped weapon must be within 2 mm of the full drop after two
    // steps, while an easing one must still be above -0.09.
    if (GetParam().snapped)
        EXPECT_NEAR(dropped, kLowered, 0.002f);
    else
        EXPECT_GT(dropped, kLowered * 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Moves, AimSnap, ::testing::ValuesIn(kSnap),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
