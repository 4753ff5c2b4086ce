/*
 * Checks pausing and resuming through the buttons, through direct calls on the manager and through
 * the keyboard control, both during a mission and after its outcome. The pause panel and the end
 * panels all hold play at a time scale of 0, so many checks ask whether one way of resuming
 * wrongly undoes a freeze that belongs to another. The fixtures build on a mission under way: one
 * lets its clock run out, the other has already used the keyboard control once.
 */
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
    // Leaves out the requests made while the mission started, so that only those of the click are
    // compared.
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
    // Read once play is frozen. The 30 frames then step the clock by 0, which is why the
    // comparison can be exact.
    const float before = manager().time;
    frames(30);
    ASSERT_TRUE(click("RESUME"));
    EXPECT_EQ(manager().time, before);
}

class AfterOutcomeTest : public PauseTest {
protected:
    AfterOutcomeTest() {
        // Less than one frame is left, so the next frame fails the mission.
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
    // Called directly, because the button that leads here is hidden by now.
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
    // A late reveal of the HUD must not bring back the button that the outcome has hidden.
    manager().hideplayer();
    EXPECT_FALSE(shown("_pauseButton"));
}

// The keyboard's pause control (read by the player hub), pressed for one frame and let go.
class PauseControlTest : public PauseTest {
protected:
    PauseControlTest() {
        // One pause and resume with the control: the hub now remembers a time scale of 1 to resume to.
        tapPause();
        EXPECT_EQ(engine.time().timeScale(), 0.0f);
        tapPause();
        EXPECT_EQ(engine.time().timeScale(), 1.0f);
    }
    // Takes two frames, one with the button down and one with it up, so that the next tap counts
    // as a new press.
    void tapPause() {
        engine.controls().setButton("Pause", true);
        frames(1);
        engine.controls().setButton("Pause", false);
        frames(1);
    }
    glm::vec3 playerPosition() { return manager().Player->transform.position(); }
};

TEST_F(PauseControlTest, OnThePausePanelItDoesNotResumeButResumeDoes) {
    ASSERT_TRUE(click("PAUSE"));
    // The hub remembers a scale of 1 from the constructor's taps, so a control that ignored the
    // open panel would set play running here.
    tapPause();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown("pause_Penal"));
    ASSERT_TRUE(click("RESUME"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(PauseControlTest, OnTheFailedPanelItDoesNothingAndThePlayerStaysPut) {
    manager().time = 0.01f;
    frames(1);
    ASSERT_EQ(manager().outcome, MissionOutcome::Failed);
    ASSERT_TRUE(shown("Fail_Penal"));
    const glm::vec3 before = playerPosition();
    tapPause();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    // Held for all 30 frames: with time frozen, even a long press must leave the position exactly
    // equal.
    engine.controls().setButton("Forward", true);
    frames(30);
    EXPECT_EQ(playerPosition(), before);
}

TEST_F(PauseControlTest, AfterTheMissionIsWonItDoesNothing) {
    // Settles the outcome without any kills, so it is the outcome itself that has to hold the
    // control back.
    manager().settleOutcome(MissionOutcome::Won);
    engine.time().setTimeScale(0.0f);  // as the end panel leaves it
    tapPause();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

}  // namespace
}  // namespace precinct::testing
