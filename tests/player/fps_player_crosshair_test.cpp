// The hub's crosshair and hit marker: when they show, how opaque the crosshair is and where it sits.
#include <string>

#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "player/fps_player.h"
#include "player/hub_fixture.h"
#include "weapons/weapon_pivot.h"

namespace precinct::testing {
namespace {

// Steps the player hub through simulated time and reads back what its two images show: whether
// they are enabled, their alpha and their anchors. CrosshairTest first settles the hub, so its
// tests begin well past a reload and the crosshair's return delay, while the alpha table runs on
// the bare hub fixture. Tests set the hub's, the weapon's or the view's fields and then run at
// least one frame before reading a result that depends on them. The placement tests share one wall
// and one sideways weapon direction, so what differs between them is the rule that decides where
// the crosshair goes.
constexpr float kTolerance = 1e-4f;

class CrosshairTest : public HubTest {
protected:
    // The base fixture is built first, so the pistol exists here. The single frame comes before
    // the wait, and 0.3 s leaves a margin over the 0.2 s delay that the aiming test below
    // brackets.
    CrosshairTest() {
        pistol->reloadLastStartTime = -10.0f;  // no reload has just closed
        frame();
        run(0.3f);  // past the crosshair's return delay after the (never lowered) sights
    }
};

// --- Hit marker ---

TEST_F(CrosshairTest, AHitShowsTheMarkerWithItsSoundForAThirdOfASecond) {
    EXPECT_FALSE(hitmarker->enabled());
    hub->UpdateHitTime();
    frame();
    EXPECT_TRUE(hitmarker->enabled());
    EXPECT_EQ(sounds("hitMarker"), 1u);
    // The two waits bracket the third of a second: after about 0.2 s the marker is still up, after
    // about 0.4 s it is gone. The sound count stays at 1 in between, so the sound belongs to the
    // hit and not to each frame the marker shows.
    run(0.2f);
    EXPECT_TRUE(hitmarker->enabled());
    EXPECT_EQ(sounds("hitMarker"), 1u);
    run(0.2f);
    EXPECT_FALSE(hitmarker->enabled());
}

TEST_F(CrosshairTest, MeleeHitsShowNoMarker) {
    // A swing delay above zero is what makes the held pistol count as a melee weapon here.
    pistol->meleeSwingDelay = 0.2f;
    hub->UpdateHitTime();
    frame();
    EXPECT_FALSE(hitmarker->enabled());
    EXPECT_EQ(sounds("hitMarker"), 0u);
}

// The second hit lands one frame after the first, while the marker is still up, so the sound
// cannot depend on the marker having been hidden before.
TEST_F(CrosshairTest, EveryNewHitPlaysTheMarkerAgain) {
    hub->UpdateHitTime();
    frame();
    hub->UpdateHitTime();
    frame();
    EXPECT_EQ(sounds("hitMarker"), 2u);
}

// --- Visibility ---

TEST_F(CrosshairTest, AimingHidesTheCrosshairUntilAFifthOfASecondAfterTheSightsComeDown) {
    hub->zoomed = true;
    frame();
    EXPECT_FALSE(crosshair->enabled());
    hub->zoomed = false;
    // 0.16 s is short of the 0.2 s delay and 0.16 + 0.08 = 0.24 s is past it, so both sides of the
    // limit are checked.
    run(0.16f);
    EXPECT_FALSE(crosshair->enabled());
    run(0.08f);
    EXPECT_TRUE(crosshair->enabled());
}

TEST_F(CrosshairTest, AWeaponWithAZoomedCrosshairKeepsIt) {
    pistol->showZoomedCrosshair = true;
    hub->zoomed = true;
    frame();
    EXPECT_TRUE(crosshair->enabled());
}

TEST_F(CrosshairTest, ReloadingHidesTheCrosshairInFirstPersonOnly) {
    aim->reloading = true;
    frame();
    EXPECT_FALSE(crosshair->enabled());
    // The reload is still running here; only the view has changed, so the view alone brings the
    // crosshair back.
    view->thirdPersonActive = true;
    frame();
    EXPECT_TRUE(crosshair->enabled());
}

// --- Alpha ---

struct AlphaCase {
    const char* name;
    bool crosshairEnabled;
    bool showAimingCrosshair;
    // When this is set the expected alpha depends on two more fields: 1.0 while zoomed, 0.0 at the
    // hip, and 0.9 at the hip when swayLeading is set too.
    bool deadzoneZooming;
    bool deadzoneLooking;
    bool swayLeading;
    bool zoomed;
    float alpha;  // 0.9 is the crosshair image's own alpha
};

// Rows two to four each change one field of the first. An expected 1.0 instead of 0.9 means that
// free aim replaces the image's own alpha, not just keeps it.
const AlphaCase kAlphas[] = {
    {"Normal", true, true, false, false, false, false, 0.9f},
    {"CrosshairOff", false, true, false, false, false, false, 0.0f},
    {"WeaponWithoutCrosshair", true, false, false, false, false, false, 0.0f},
    {"FreeAimLooking", true, true, false, true, false, false, 1.0f},
    {"FreeAimZoomingWhileAimed", true, true, true, false, false, true, 1.0f},
    {"FreeAimZoomingAtTheHip", true, true, true, false, false, false, 0.0f},
    {"FreeAimZoomingAtTheHipLeadingTheSway", true, true, true, false, true, false, 0.9f},
};

class AlphaTest : public HubTest, public ::testing::WithParamInterface<AlphaCase> {};

TEST_P(AlphaTest, TheCrosshairAlphaFollowsTheAimMode) {
    const AlphaCase& c = GetParam();
    hub->crosshairEnabled = c.crosshairEnabled;
    pistol->showAimingCrosshair = c.showAimingCrosshair;
    pistol->showZoomedCrosshair = true;  // keeps it enabled while zoomed, so only the alpha varies
    WeaponPivot& pivot = scene().create("Pivot").add<WeaponPivot>();
    // The pivot is disabled but still linked to the hub, so it serves only to hold the three flags
    // of the case.
    pivot.setEnabled(false);
    pivot.deadzoneZooming = c.deadzoneZooming;
    pivot.deadzoneLooking = c.deadzoneLooking;
    pivot.swayLeadingMode = c.swayLeading;
    hub->WeaponPivotComponent = pivot;
    frame();
    // Zooming starts after a frame at the hip with the pivot already linked, so the last frame
    // shows the change into the case's aim mode.
    hub->zoomed = c.zoomed;
    frame();
    EXPECT_NEAR(crosshair->color.w, c.alpha, kTolerance);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores, which
// limits what a new row may be called.
INSTANTIATE_TEST_SUITE_P(Modes, AlphaTest, ::testing::ValuesIn(kAlphas),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CrosshairTest, TheHitMarkerIsAlwaysSomewhatSeeThrough) {
    EXPECT_NEAR(hitmarker->color.w, 0.7f, kTolerance);
}

// --- Placement ---

TEST_F(CrosshairTest, WithoutFreeAimTheCrosshairSitsInTheCentre) {
    pistol->weaponLookDirection = glm::normalize(glm::vec3(0.2f, 0.0f, 1.0f));
    staticBox({0.0f, 1.6f, 5.0f}, {10.0f, 10.0f, 0.2f});
    frame();
    EXPECT_EQ(hub->camCrosshairPos, glm::vec3(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(crosshair->object().get<UiRect>()->anchorMin, glm::vec2(0.5f));
}

TEST_F(CrosshairTest, ARaycastCrosshairSitsWhereTheWeaponPoints) {
    hub->raycastCrosshair = true;
    // Dividing 4.9 by the direction's z stretches the unit vector until it is 4.9 deep, which puts
    // the aimed point 4.9 * 0.2 = 0.98 to the right of the eye.
    pistol->weaponLookDirection = glm::normalize(glm::vec3(0.2f, 0.0f, 1.0f));
    staticBox({0.0f, 1.6f, 5.0f}, {10.0f, 10.0f, 0.2f});
    frame();
    // The wall's near face is at z = 4.9; the crosshair's canvas is the 16:9 reference area.
    const glm::vec3 aimed = kEye + pistol->weaponLookDirection * (4.9f / pistol->weaponLookDirection.z);
    const glm::vec3 expected = camera->get<Camera>()->worldToViewportPoint(aimed, 1280.0f / 720.0f);
    EXPECT_NEAR(hub->camCrosshairPos.x, expected.x, kTolerance);
    EXPECT_NEAR(hub->camCrosshairPos.y, 0.5f, kTolerance);
    // Guards the comparison above: an expected point that was itself in the centre would let a
    // crosshair that never moved pass.
    EXPECT_GT(hub->camCrosshairPos.x, 0.5f);
    // Equal minimum and maximum anchors pin an image to one point instead of stretching it, and
    // the marker has to move together with the crosshair.
    for (const Image* image : {crosshair.get(), hitmarker.get()}) {
        const UiRect& rect = *image->object().get<UiRect>();
        EXPECT_EQ(rect.anchorMin, glm::vec2(hub->camCrosshairPos));
        EXPECT_EQ(rect.anchorMax, glm::vec2(hub->camCrosshairPos));
    }
}

TEST_F(CrosshairTest, ARaycastCrosshairWithNothingInFrontFollowsTheWeapon) {
    hub->raycastCrosshair = true;
    // Starting the weapon's ray at the eye removes the sideways offset between the two, so the
    // point ahead projects onto the centre.
    pistol->origin = kEye;
    frame();
    // Straight ahead of the camera along the camera's own axis (there is no pivot).
    EXPECT_NEAR(hub->camCrosshairPos.x, 0.5f, kTolerance);
    EXPECT_NEAR(hub->camCrosshairPos.y, 0.5f, kTolerance);
    // The depth tells this case from the centred fallback, whose z is 0: x and y alone would be
    // 0.5 in both.
    EXPECT_NEAR(hub->camCrosshairPos.z, 200.0f, 1e-2f);
}

TEST_F(CrosshairTest, EmptyHandsKeepTheCrosshairCentred) {
    hub->raycastCrosshair = true;
    // The rest of the setup matches the raycast test that moves the crosshair, so empty hands are
    // what overrides the raycast mode.
    pistol->unarmed = true;
    pistol->weaponLookDirection = glm::normalize(glm::vec3(0.2f, 0.0f, 1.0f));
    staticBox({0.0f, 1.6f, 5.0f}, {10.0f, 10.0f, 0.2f});
    frame();
    EXPECT_EQ(hub->camCrosshairPos, glm::vec3(0.5f, 0.5f, 0.0f));
}

}  // namespace
}  // namespace precinct::testing
