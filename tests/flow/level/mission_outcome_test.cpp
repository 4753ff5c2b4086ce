// The win of a mission on the real play scene: the kill target reached (or passed within a frame),
// the unlock and the reward at once, the complete panel three seconds later, and the first outcome
// standing against a death or the clock.
#include <string>

#include <gtest/gtest.h>

#include "flow/level/mission_win_fixture.h"
#include "flow/mission_table.h"
#include "flow/progress_keys.h"
#include "player/fps_player.h"

namespace precinct::testing {
namespace {

using namespace progress;

TEST_F(MissionWinTest, TheFirstWinOfMissionOnePaysTwentyAndALaterWinTwoHundredMore) {
    // Two kills at 10 each and no bonus yet; the panel's opening stores the next reward's bonus.
    play(1);
    killAllBut(1, 0);
    EXPECT_EQ(pref(kCoin), 2 * 10) << "paid at the win, before the panel";
    EXPECT_EQ(pref(kUnlock), 1);
    EXPECT_FALSE(shown("Complete_penal"));
    EXPECT_FALSE(shown("Touch_penal"));
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    EXPECT_TRUE(shown("Complete_penal"));
    EXPECT_EQ(text("Deathcount"), "20");
    EXPECT_EQ(text("HeadShot"), "0");
    EXPECT_EQ(text("grand_totaltext"), "20");
    EXPECT_EQ(pref(kMission), 200);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 1.0f);

    play(1);
    killAllBut(1, 0);
    EXPECT_EQ(pref(kCoin), 20 + 200 + 2 * 10);
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    EXPECT_EQ(text("grand_totaltext"), "220");
}

TEST_F(MissionWinTest, HeadShotsPayTwentyEachAndTheTotalIsGroupedInThousands) {
    // 1,234 = a bonus of 1,174 + 2 kills x 10 + 2 head shots x 20.
    engine.store().setInt(kMission, 1174);
    play(1);
    for (SceneObject* zombie : enemies(1)) {
        kill(*zombie, Limb::Head);
        frames(1);
    }
    EXPECT_EQ(pref(kCoin), 1234);
    EXPECT_EQ(text("HeadShot"), "40");
    EXPECT_EQ(text("Deathcount"), "20");
    EXPECT_EQ(text("grand_totaltext"), "1,234");
}

// Missions 6 and 7 put one enemy more in their districts than their readouts' starting totals.
class KillTargetTest : public MissionWinTest, public ::testing::WithParamInterface<int> {};

TEST_P(KillTargetTest, TheMissionIsWonAtItsKillTargetNotAtItsTableTotal) {
    const MissionRow& row = *missionRow(GetParam());
    ASSERT_EQ(row.killTarget, row.enemyTotal + 1);
    play(row.mission);
    killAllBut(row.mission, 1);
    seconds(0.5f);
    EXPECT_EQ(Level_Manager::deathCount, row.enemyTotal);
    EXPECT_TRUE(evaluator().check);
    EXPECT_EQ(pref(kUnlock), 0);
    kill(*enemies(row.mission).back());
    frames(1);
    EXPECT_FALSE(evaluator().check);
    EXPECT_EQ(pref(kUnlock), row.mission);
    EXPECT_EQ(manager().outcome, MissionOutcome::Won);
}

INSTANTIATE_TEST_SUITE_P(Missions, KillTargetTest, ::testing::Values(6, 7),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

TEST_F(MissionWinTest, TwoKillsInOneFrameThatPassTheTargetStillWinOnce) {
    // Mission 10: ten zombies to kill, two soldiers beside the player; the last zombie and a soldier
    // fall in the same frame, so the count goes from 9 to 11 without resting on 10.
    play(10);
    killAllBut(10, 1);
    kill(*enemies(10).back());
    kill(*soldiers(10).front());
    frames(1);
    ASSERT_EQ(Level_Manager::deathCount, 11);
    EXPECT_EQ(pref(kUnlock), 10);
    EXPECT_EQ(pref(kCoin), 11 * 10);
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    EXPECT_TRUE(shown("Complete_penal"));
    EXPECT_EQ(pref(kCoin), 11 * 10) << "paid once";
}

TEST_F(MissionWinTest, APlayerWhoWinsAndThenDiesSeesTheCompletePanelAndIsPaidOnce) {
    play(1);
    killAllBut(1, 0);
    seconds(0.5f);
    killPlayer();
    seconds(Complete_Condition::kPanelDelay + 0.5f);
    EXPECT_LT(object("Player").get<FPSPlayer>()->hitPoints, 1.0f);
    EXPECT_TRUE(shown("Complete_penal"));
    EXPECT_FALSE(shown("Fail_Penal"));
    EXPECT_EQ(manager().outcome, MissionOutcome::Won);
    EXPECT_EQ(pref(kCoin), 20);
    EXPECT_EQ(pref(kUnlock), 1);
}

TEST_F(MissionWinTest, AKillAfterTheDeathOfThePlayerWinsNothing) {
    play(1);
    killPlayer();
    seconds(0.2f);
    killAllBut(1, 0);
    seconds(Complete_Condition::kPanelDelay + 0.5f);
    EXPECT_EQ(Level_Manager::deathCount, 2);
    EXPECT_FALSE(evaluator().check) << "disarmed by the death";
    EXPECT_TRUE(shown("Fail_Penal"));
    EXPECT_FALSE(shown("Complete_penal"));
    EXPECT_EQ(pref(kCoin), 0);
    EXPECT_EQ(pref(kUnlock), 0);
}

TEST_F(MissionWinTest, AWonMissionIsNotFailedByItsClockDuringTheThreeSeconds) {
    play(1);
    manager().time = 1.0f;
    killAllBut(1, 0);
    seconds(Complete_Condition::kPanelDelay + 0.5f);
    EXPECT_TRUE(shown("Complete_penal"));
    EXPECT_FALSE(shown("Fail_Penal"));
}

TEST_F(MissionWinTest, NextOnTheCompletePanelReturnsToTheMenu) {
    play(1);
    killAllBut(1, 0);
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    ASSERT_TRUE(click("NEXT"));
    EXPECT_EQ(Level_Manager::next1, 1);
    EXPECT_EQ(engine.scene().name(), "Main_Menu");
}

}  // namespace
}  // namespace precinct::testing
