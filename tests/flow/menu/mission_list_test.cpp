#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "platform/ui/button.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class MissionListTest : public MenuTest {
protected:
    void openMissionList() {
        ASSERT_EQ(click("PLAY"), ClickStatus::Clicked);
        ASSERT_EQ(click("SELECT"), ClickStatus::Clicked);
        ASSERT_TRUE(shown("levelSelectionPanel"));
    }
    // Runs frames until the play scene is loaded, for at most `limit` seconds of real time.
    bool untilPlayScene(double limit = 5) {
        for (int i = 0; i < static_cast<int>(limit * 60) && scene().name() != "Game_Play"; ++i) frames(1);
        return scene().name() == "Game_Play";
    }
};

// The menu can open at time scale 0 (after an end panel): the loading screen runs on real time.
class MissionLoadTest : public MissionListTest, public ::testing::WithParamInterface<float> {};

TEST_P(MissionLoadTest, AMissionButtonStoresItsNumberAndLoadsThePlaySceneBehindTheLoadingScreen) {
    engine.time().setTimeScale(GetParam());
    openMissionList();
    const std::size_t before = adRequests().size();
    ASSERT_EQ(click("1"), ClickStatus::Clicked);
    EXPECT_EQ(pref("Levels"), 1);
    EXPECT_FALSE(shown("levelSelectionPanel"));
    EXPECT_TRUE(shown("_loading_Penal"));
    EXPECT_EQ(scene().name(), "Main_Menu") << "the screen shows before the scene is asked for";
    const std::vector<std::string> picked = adRequestsSince(before);
    EXPECT_THAT(picked, ElementsAre("service.initialise", "service.showBanner"));
    EXPECT_EQ(lastAdDetail("service.showBanner"), "0");
    EXPECT_TRUE(untilPlayScene());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, MissionLoadTest, ::testing::Values(1.0f, 0.0f));

TEST_F(MissionListTest, EachMissionButtonPassesItsOwnNumber) {
    openMissionList();
    // The lock overlays of later missions take a finger's presses; this checks the buttons' bindings.
    for (int mission = 1; mission <= 20; ++mission) {
        component<Button>("Mission" + std::to_string(mission)).click();
        EXPECT_EQ(pref("Levels"), mission);
    }
}

TEST_F(MissionListTest, OnlyMissionOneIsOpenBeforeAnyUnlock) {
    openMissionList();
    for (int mission = 2; mission <= 20; ++mission) {
        SCOPED_TRACE(mission);
        EXPECT_EQ(click(std::to_string(mission)), ClickStatus::Obscured);
    }
    EXPECT_EQ(count("pref", "Levels"), 0u);
    EXPECT_EQ(click("1"), ClickStatus::Clicked);
}

// The saved progress as the win left it, and what the mission list opens from it: missions 1 to
// max("UnlockStatus", "Unlock") + 1, and "UnlockStatus" raised to "Unlock" but never lowered.
struct UnlockCase {
    const char* name;
    int unlock;        // the mission won last
    int unlockStatus;  // the highest mission won before it
    int highestOpen;   // the last open mission
    int statusAfter;
};

class MissionListUnlockTest : public MissionListTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(MissionListUnlockTest, TheLocksOfTheWonMissionsAndTheNextOneAreHidden) {
    const UnlockCase& c = GetParam();
    store().setInt("Unlock", c.unlock);
    store().setInt("UnlockStatus", c.unlockStatus);
    openMissionList();
    frames(1);
    EXPECT_EQ(pref("UnlockStatus"), c.statusAfter);
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(mission);
        EXPECT_EQ(shown("Locks" + std::to_string(mission - 1)), mission > c.highestOpen);
    }
    if (c.highestOpen < 20) {
        EXPECT_EQ(click(std::to_string(c.highestOpen + 1)), ClickStatus::Obscured);
    }
    EXPECT_EQ(click(std::to_string(c.highestOpen)), ClickStatus::Clicked);
    EXPECT_EQ(pref("Levels"), c.highestOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Progress, MissionListUnlockTest,
    ::testing::Values(UnlockCase{"FreshInstall", 0, 0, 1, 0}, UnlockCase{"WonMission5", 5, 4, 6, 5},
                      UnlockCase{"ReplayedMission3AfterMission9", 3, 9, 10, 9},
                      // Twenty overlays: the loop meets the list's end one step before "UnlockStatus" + 1.
                      UnlockCase{"WonMission20", 20, 19, 20, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionListTest, AMissionWonWhileTheListWasOpenShowsAtTheNextVisitOfTheMenu) {
    openMissionList();
    frames(1);
    store().setInt("Unlock", 1);
    click("BACK");
    click("SELECT");
    frames(1);
    EXPECT_TRUE(shown("Locks1")) << "the list reads the progress once per visit of the menu";
    engine.loadSceneNow(0);
    frames(1);
    openMissionList();
    frames(1);
    EXPECT_FALSE(shown("Locks1"));
    EXPECT_TRUE(shown("Locks2"));
}

TEST_F(MissionListTest, BackReturnsToTheShopWithAServiceInterstitial) {
    store().setInt("Coin", 30);
    openMissionList();
    store().setInt("Coin", 90);
    const std::size_t before = adRequests().size();
    click("BACK");
    EXPECT_TRUE(shown("Store"));
    EXPECT_FALSE(shown("levelSelectionPanel"));
    EXPECT_EQ(text("_coins"), " 90");
    EXPECT_THAT(adRequestsSince(before), ElementsAre("service.initialise", "service.showInterstitial"));
    EXPECT_EQ(lastAdDetail("service.showInterstitial"), "0");
}

}  // namespace
}  // namespace precinct::testing
