/*
 * Presses the buttons that leave the play scene and checks the scene loaded, the `next1` flag and
 * the ad requests made. A table row gives the panel, the caption and the expected outcome; the
 * parameterised test starts a mission, opens that panel and presses the button. The press runs one
 * frame, at whose end the new scene is loaded but not yet started, so requests since the mark are
 * the button's own. A separate test runs a further frame to see the restarted mission.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum class Panel { Pause, Failed, Complete };

struct LeaveCase {
    const char* name;
    Panel panel;
    const char* caption;
    const char* scene;
    bool asksForAnAd;  // the service is initialised and the facade asked for an interstitial first
    bool setsNext1;
};

const LeaveCase kLeaves[] = {
    {"PauseRestart", Panel::Pause, "RESTART", kPlaySceneName, true, false},
    {"PauseHome", Panel::Pause, "HOME", kMenuSceneName, false, false},
    {"FailedRestart", Panel::Failed, "RESTART", kPlaySceneName, true, false},
    {"FailedHome", Panel::Failed, "HOME", kMenuSceneName, false, false},
    {"CompleteNext", Panel::Complete, "NEXT", kMenuSceneName, false, true},
    {"CompleteRestart", Panel::Complete, "RESTART", kPlaySceneName, true, false},
    {"CompleteHome", Panel::Complete, "HOME", kMenuSceneName, false, false},
};

class LeaveTest : public PlaySceneTest, public ::testing::WithParamInterface<LeaveCase> {
protected:
    // A failed ASSERT here returns from this helper only; the calling test carries on and then
    // fails at its own press.
    void openPanel(Panel panel) {
        switch (panel) {
            case Panel::Pause:
                ASSERT_TRUE(click("PAUSE"));
                break;
            case Panel::Failed:
                // Less than one frame of 1/60 s (about 0.0167 s), so the mission's time runs out
                // in the next frame.
                manager().time = 0.01f;
                frames(1);
                break;
            case Panel::Complete:
                // What the win side does: settle the outcome and show its panel.
                ASSERT_TRUE(manager().settleOutcome(MissionOutcome::Won));
                object("Complete_penal").setActive(true);
                break;
        }
    }
};

TEST_P(LeaveTest, TheButtonLoadsItsScene) {
    const LeaveCase& c = GetParam();
    // The flag is class-wide and outlives the engine, so a value left by an earlier case must be
    // cleared.
    Level_Manager::next1 = 0;
    startMissionAndDismissInstructions(4);
    openPanel(c.panel);
    // Counted after the mission has loaded, so exactly one more load can be put down to the
    // button.
    const std::size_t loads = engine.sceneLoadCount();
    const std::size_t mark = eventMark();
    ASSERT_TRUE(click(c.caption));
    EXPECT_EQ(engine.sceneLoadCount(), loads + 1);
    EXPECT_EQ(engine.scene().name(), c.scene);
    EXPECT_EQ(Level_Manager::next1, c.setsNext1 ? 1 : 0);
    // The new scene starts in the next frame: these are the button's own requests.
    if (c.asksForAnAd) {
        EXPECT_THAT(adRequestsSince(mark), ElementsAre("service.initialise", "showInterstitial"));
    } else {
        EXPECT_THAT(adRequestsSince(mark), IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LeaveTest, ::testing::ValuesIn(kLeaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaySceneTest, RestartPlaysTheSameMissionAgain) {
    startMissionAndDismissInstructions(9);
    ASSERT_TRUE(click("PAUSE"));
    ASSERT_TRUE(click("RESTART"));
    // The reloaded scene needs this frame to start before its mission and briefing can be checked.
    frames(1);
    EXPECT_EQ(Level_Manager::LevelNumber, 9);
    EXPECT_TRUE(shown("L9"));
    EXPECT_TRUE(shown("instructionPanel"));
}

}  // namespace
}  // namespace precinct::testing
