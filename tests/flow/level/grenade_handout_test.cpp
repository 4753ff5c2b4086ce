// The grenades bought in the shop go with the player into the next mission: the saved count moves into
// the grenade weapon at mission start and the HUD's grenade readout shows what is carried.
#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

class GrenadeHandoutTest : public PlaySceneTest {
protected:
    void startWithBought(int bought) {
        engine.store().setInt(progress::kGrenade, bought);
        startMissionAndDismissInstructions(1);
    }
    WeaponBehavior& grenades() {
        return *manager().playerWeapons->grenadeOrder.front()->get<WeaponBehavior>();
    }
    std::string readout() { return object("_grenadeAmmo").child(0)->get<Text>()->text; }
    int saved() { return engine.store().getInt(progress::kGrenade); }
};

struct HandoutCase {
    const char* name;
    int bought;
    int carried;  // what the weapon holds at start: nothing but what was bought, up to its limit
    int leftSaved;
};

// The grenade weapon carries at most 20.
const HandoutCase kHandouts[] = {
    {"NoneBought", 0, 0, 0},
    {"Three", 3, 3, 0},
    {"AsManyAsItHolds", 20, 20, 0},
    {"MoreThanItHolds", 25, 20, 5},
};

class HandoutTest : public GrenadeHandoutTest, public ::testing::WithParamInterface<HandoutCase> {};

TEST_P(HandoutTest, TheBoughtGrenadesAreCarriedAndTheReadoutCountsThem) {
    const HandoutCase& c = GetParam();
    startWithBought(c.bought);
    EXPECT_EQ(grenades().maxAmmo, 20);
    EXPECT_EQ(grenades().ammo, c.carried);
    EXPECT_EQ(saved(), c.leftSaved);
    ASSERT_TRUE(shown("_grenadeAmmo"));
    EXPECT_EQ(readout(), std::to_string(c.carried));
}

INSTANTIATE_TEST_SUITE_P(Bought, HandoutTest, ::testing::ValuesIn(kHandouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GrenadeHandoutTest, TheReadoutFollowsTheCountInTheNextFrame) {
    startWithBought(3);
    grenades().ammo = 2;  // as a throw spends one
    frames(1);
    EXPECT_EQ(readout(), "2");
    grenades().ammo = 0;
    frames(1);
    EXPECT_EQ(readout(), "0");
}

TEST_F(GrenadeHandoutTest, ARestartHandsOutNothingMore) {
    startWithBought(3);
    ASSERT_EQ(grenades().ammo, 3);
    click("PAUSE");
    click("RESTART");
    frames(1);
    EXPECT_EQ(grenades().ammo, 0) << "the grenades went into the mission that was left";
    EXPECT_EQ(saved(), 0);
}

}  // namespace
}  // namespace precinct::testing
