/*
 * Puts a kit count in the store and hit points on the player, clicks the health kit button and
 * checks both values afterwards. The rows pin down when a kit is spent: at 1 and 75 hit points it
 * is, at 0.5 and 75.5 it is not.
 */
#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "player/fps_player.h"

namespace precinct::testing {
namespace {

struct KitCase {
    const char* name;
    float hitPoints;
    int kits;
    bool spent;  // a kit is used: one fewer kit and exactly 100 hit points
};

const KitCase kKits[] = {
    {"AtTheThreshold", 75, 1, true}, {"JustAboveTheThreshold", 75.5f, 1, false},
    {"WithoutKits", 20, 0, false},   {"DeadPlayer", 0.5f, 1, false},
    {"NearlyDead", 1, 2, true},
};

class HealthKitTest : public PlaySceneTest, public ::testing::WithParamInterface<KitCase> {};

TEST_P(HealthKitTest, AKitHealsAWoundedLivingPlayerToExactly100) {
    const KitCase& c = GetParam();
    engine.store().setInt(progress::kHealth, c.kits);
    startMissionAndDismissInstructions(1);
    FPSPlayer& player = *object("Player").get<FPSPlayer>();
    player.hitPoints = c.hitPoints;
    // The click has to land even in the rows where nothing is spent; a refused kit shows only in
    // the two unchanged values.
    ASSERT_TRUE(click("HEALTH KIT"));
    EXPECT_EQ(player.hitPoints, c.spent ? 100.0f : c.hitPoints);
    EXPECT_EQ(engine.store().getInt(progress::kHealth), c.spent ? c.kits - 1 : c.kits);
}

INSTANTIATE_TEST_SUITE_P(Kits, HealthKitTest, ::testing::ValuesIn(kKits),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
