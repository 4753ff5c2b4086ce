#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class PauseTest : public PlaySceneTest {
protected:
    PauseTest() {
        startMissionAndDismissInstructions(2);
        frames(10);
    }
};

TEST_F(PauseTest, PauseFreezesPlayAndAsksTheServiceThenTheFacade) {
    const std::size_t mark = eventMark();
    ASSERT_TRUE(click("PAUSE"));
    EXPECT_TRUE(shown("pause_Penal"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(shown("_touchCanvas"));
    EXPECT_FALSE(shown("Touch_penal"));
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    EXPECT_THAT(adRequestsSince(mark), ElementsAre("service.initialise", "showInterstitial"));
    EXPECT_EQ(lastAdDetail("service.initialise"), "no-consent") << "the user gave no consent";
}

TEST_F(PauseTest, ResumeRestoresPlayAndAsksTheFacade) {
    ASSERT_TRUE(click("PAUSE"));
    const std::size_t mark = eventMark();
    ASSERT_TRUE(click("RESUME"));
    EXPECT_FALSE(shown("pause_Penal"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_TRUE(shown("_touchCanvas"));
    EXPECT_TRUE(shown("Touch_penal"));
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
    EXPECT_THAT(adRequestsSince(mark), ElementsAre("showInterstitial"));
}

TEST_F(PauseTest, PauseAndResumeLeaveTheClockWhereItWas) {
    ASSERT_TRUE(click("PAUSE"));
    const float before = manager().time;
    frames(30);
    ASSERT_TRUE(click("RESUME"));
    EXPECT_EQ(manager().time, before);
}

class AfterOutcomeTest : public PauseTest {
protected:
    AfterOutcomeTest() {
        manager().time = 0.01f;
        frames(1);
    }
};

TEST_F(AfterOutcomeTest, ThePauseButtonIsHidden) {
    ASSERT_EQ(manager().outcome, MissionOutcome::Failed);
    EXPECT_FALSE(shown("_pauseButton"));
}

TEST_F(AfterOutcomeTest, PauseDoesNothing) {
    const std::size_t mark = eventMark();
    manager().Pause();
    EXPECT_FALSE(shown("pause_Penal"));
    EXPECT_THAT(adRequestsSince(mark), ElementsAre());
}

TEST_F(AfterOutcomeTest, ResumeDoesNotRestartPlayBehindThePanel) {
    const std::size_t mark = eventMark();
    manager().Resume();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_FALSE(shown("_touchCanvas"));
    EXPECT_TRUE(shown("Fail_Penal"));
    EXPECT_THAT(adRequestsSince(mark), ElementsAre());
}

TEST_F(AfterOutcomeTest, RevealingTheHudKeepsThePauseButtonHidden) {
    manager().hideplayer();
    EXPECT_FALSE(shown("_pauseButton"));
}

}  // namespace
}  // namespace precinct::testing
