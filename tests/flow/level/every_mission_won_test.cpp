// Every mission of the real play scene can be won: its enemies killed one by one through the damage
// contract bring up the complete panel with the reward, and the unlock opens the next mission.
#include <string>

#include <gtest/gtest.h>

#include "flow/level/mission_win_fixture.h"
#include "flow/mission_table.h"
#include "flow/progress_keys.h"

namespace precinct::testing {
namespace {

using namespace progress;

class EveryMissionTest : public MissionWinTest, public ::testing::WithParamInterface<int> {};

TEST_P(EveryMissionTest, KillingItsEnemiesOneByOneWinsIt) {
    const MissionRow& row = *missionRow(GetParam());
    constexpr int kBonus = 200;  // the "mission" bonus a previous win left
    engine.store().setInt(kMission, kBonus);
    play(row.mission);
    killAllBut(row.mission, 0);
    EXPECT_EQ(Level_Manager::deathCount, row.killTarget);
    EXPECT_EQ(pref(kUnlock), row.mission);
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    ASSERT_TRUE(shown("Complete_penal"));
    const int reward = kBonus + row.killTarget * 10;
    EXPECT_EQ(pref(kCoin), reward);
    EXPECT_EQ(text("Deathcount"), std::to_string(row.killTarget * 10));
    EXPECT_EQ(text("grand_totaltext"), std::to_string(reward));
    EXPECT_FALSE(shown("Fail_Penal"));
}

INSTANTIATE_TEST_SUITE_P(Missions, EveryMissionTest, ::testing::Range(1, kMissionCount + 1),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace precinct::testing
