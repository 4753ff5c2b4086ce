// The player hub in the real play scene: the physics step across a reload, the death panel of a
// mission and the health kit's readout.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "platform/ui/text.h"
#include "player/fps_player.h"
#include "player/health_text.h"

namespace precinct::testing {
namespace {

// Loads missions into the real play scene and checks what the hub changes outside itself: the
// engine's time settings, the mission outcome and its panel, the advertising requests and the
// health text. Each test loads mission 1, acts on the hub or clicks a button, runs frames so the
// effects can arrive, and then reads the shared state.
class HubInMissionTest : public PlaySceneTest {
protected:
    // Looks the hub up on every call, since a scene reload replaces it and a stored reference
    // would dangle.
    FPSPlayer& hub() { return *engine.scene().findFirst<FPSPlayer>(true); }
};

TEST_F(HubInMissionTest, ReloadingDuringBulletTimeStartsTheNewHubOnTheBaseStep) {
    loadMission(1);
    frames(2);
    hub().bulletTimeActive = true;
    frames(30);
    // The assertions prove that time really is slowed before the reload; without that the test
    // would pass with nothing to restore.
    const float base = engine.time().baseFixedStep();
    ASSERT_LT(engine.time().fixedStep(), base);
    ASSERT_LT(engine.time().timeScale(), 1.0f);

    engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
    frames(1);
    EXPECT_FALSE(hub().bulletTimeActive);
    // A hub that took the slowed step as its starting value would carry the slowdown on into the
    // new scene.
    EXPECT_EQ(hub().initialFixedTime, base);
    EXPECT_EQ(engine.time().fixedStep(), base);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(HubInMissionTest, DyingFailsTheMissionWithItsPanelAndAnInterstitial) {
    startMissionAndDismissInstructions(1);
    // Marks the log before the death, so requests made while the mission started are not counted.
    const std::size_t mark = eventMark();
    hub().ApplyDamage(200.0f, nullptr, false);
    frames(40);
    EXPECT_TRUE(shown("Fail_Penal"));
    EXPECT_EQ(manager().outcome, MissionOutcome::Failed);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    const std::vector<std::string> asked = adRequestsSince(mark);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "service.initialise");
    EXPECT_EQ(asked[1], "showInterstitial");
}

TEST_F(HubInMissionTest, DyingAfterTheMissionWasWonShowsNoFailedPanel) {
    startMissionAndDismissInstructions(1);
    // The outcome has to be settled before the lethal hit, because the first one is meant to
    // stand.
    ASSERT_TRUE(manager().settleOutcome(MissionOutcome::Won));
    hub().ApplyDamage(200.0f, nullptr, false);
    frames(40);
    EXPECT_FALSE(shown("Fail_Penal"));
    EXPECT_EQ(manager().outcome, MissionOutcome::Won);
}

TEST_F(HubInMissionTest, TheHealthKitHealsThroughTheHubReadout) {
    startMissionAndDismissInstructions(1);
    engine.store().setInt(progress::kHealth, 1);
    // 100 - 80 leaves 20, low enough for the red readout, so the colour check at the end sees a
    // real change back.
    hub().ApplyDamage(80.0f, nullptr, false);
    ASSERT_TRUE(click("HEALTH KIT"));
    frames(1);
    EXPECT_EQ(hub().hitPoints, 100.0f);
    const Text& readout = *hub().healthUiText;
    EXPECT_EQ(readout.text, "Health : 100");
    EXPECT_EQ(readout.color, hub().HealthText->textColor);
}

}  // namespace
}  // namespace precinct::testing
