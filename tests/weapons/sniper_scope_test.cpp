// The sniper rifle's scope in the player's rig: looking through it narrows the view to the rifle's
// zoom, shows the overlay in place of the model and slows the look; other guns never show it.
#include <gtest/gtest.h>

#include "aim_fixture.h"

namespace precinct::testing {
namespace {

// Every test arms its weapon before startAndSettle, so the rig comes up with that gun already in
// hand.
class ScopeTest : public AimTest {};

TEST_F(ScopeTest, AimingTheSniperRifleShowsTheScopeAndHidesTheModel) {
    arm(kSniperSlot);
    startAndSettle();
    EXPECT_FALSE(scopeViewShown());
    EXPECT_TRUE(weaponView().enabled());
    aimAndSettle();
    EXPECT_TRUE(scopeViewShown());
    EXPECT_FALSE(weaponView().enabled());
    EXPECT_NEAR(mainView().fieldOfView(), weapon(kSniperSlot).zoomFOV, 0.05f);
    EXPECT_LT(weapon(kSniperSlot).zoomFOV, weapon(kM4Slot).zoomFOV);
}

TEST_F(ScopeTest, TheScopeComesUpOnlyOnceTheViewHasNarrowedHalfway) {
    arm(kSniperSlot);
    startAndSettle();
    hold("Zoom");
    // The midpoint comes from live values: a default view of 60 and a zoom of 20, for example,
    // give 40. Any step at or below it without the overlay fails.
    const float halfway = (aim().defaultFov + weapon(kSniperSlot).zoomFOV) * 0.5f;
    // The cap ends the loop if the overlay never comes up, and the check after it then fails.
    for (int i = 0; i < 100 && !scopeViewShown(); ++i) {
        EXPECT_GT(mainView().fieldOfView(), halfway);
        step();
    }
    EXPECT_TRUE(scopeViewShown());
}

TEST_F(ScopeTest, LettingGoHidesTheScopeAndTheModelDrawsAgain) {
    arm(kSniperSlot);
    startAndSettle();
    aimAndSettle();
    hold("Zoom", false);
    seconds(1.0f);
    EXPECT_FALSE(scopeViewShown());
    EXPECT_TRUE(weaponView().enabled());
}

TEST_F(ScopeTest, TheScopeSlowsTheLookMoreThanOtherSights) {
    EXPECT_LT(weapon(kSniperSlot).zoomSensitivity, weapon(kM4Slot).zoomSensitivity);
    arm(kSniperSlot);
    startAndSettle();
    aimAndSettle();
    // The product uses the rifle's own factor, so a factor below 1 slows the look.
    EXPECT_FLOAT_EQ(look().sensitivityAmt, look().sensitivity * weapon(kSniperSlot).zoomSensitivity);
}

TEST_F(ScopeTest, AnotherGunsSightsNeverShowTheScope) {
    arm(kM4Slot);
    startAndSettle();
    aimAndSettle();
    EXPECT_FALSE(scopeViewShown());
    EXPECT_TRUE(weaponView().enabled());
}

TEST_F(ScopeTest, APausedFrameLeavesTheScopeAsItWas) {
    arm(kSniperSlot);
    startAndSettle();
    aimAndSettle();
    // Time stops before the button is let go, so the release meets only frozen frames and the
    // overlay has to stay up.
    engine.time().setTimeScale(0.0f);
    hold("Zoom", false);
    seconds(0.5f);
    EXPECT_TRUE(scopeViewShown());
}

}  // namespace
}  // namespace precinct::testing
