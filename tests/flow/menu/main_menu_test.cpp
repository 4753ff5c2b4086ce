/*
 * Plays the main menu through its buttons and checks what the player sees, what is saved and which
 * events the engine records. The fixture has already opened the menu once on an empty store, so a
 * test of the opening itself first sets saved values or class-wide flags and then loads the scene
 * again. Presses run a frame, and waits are counted in frames, which lets tests stop game time and
 * tell it from real time.
 */
#include <climits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/main_menu_controller.h"
#include "menu_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

TEST_F(MenuTest, FreshInstallOpensOnTheMainMenuWithNoCoins) {
    EXPECT_TRUE(shown("Main_Menu"));
    EXPECT_FALSE(shown("Store"));
    EXPECT_FALSE(shown("levelSelectionPanel"));
    EXPECT_EQ(text("coinsText"), "0");
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
}

TEST_F(MenuTest, OpeningShowsTheStoredBalanceAtFullVolume) {
    store().setInt("Coin", 1250);
    // The volume belongs to the engine, not the scene, so it would stay at 0 unless opening the
    // menu set it.
    engine.setListenerVolume(0);
    engine.loadSceneNow(0);
    frames(1);
    EXPECT_EQ(text("coinsText"), "1250");
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
}

// Only a Next from a mission after a weapon was confirmed in this run opens on the mission list.
struct SkipCase {
    int next1;
    int y;
    bool opensOnMissionList;
};
class MenuSkipTest : public MenuTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(MenuSkipTest, OpensOnTheMissionListOnlyAfterNextWithAConfirmedWeapon) {
    const SkipCase c = GetParam();
    // Set after the fixture's constructor, which clears both flags, so they affect the second
    // opening and not the first.
    Level_Manager::next1 = c.next1;
    GunSelection::y = c.y;
    // The facade's requests from the first opening are left out of the comparison.
    const std::size_t before = adRequests().size();
    engine.loadSceneNow(0);
    frames(1);
    EXPECT_EQ(shown("levelSelectionPanel"), c.opensOnMissionList);
    EXPECT_EQ(shown("Main_Menu"), !c.opensOnMissionList);
    const std::vector<std::string> expected =
        c.opensOnMissionList ? std::vector<std::string>{"showInterstitial"} : std::vector<std::string>{};
    EXPECT_EQ(adRequestsSince(before), expected);
}

// The four combinations of the two flags; just the one with both set skips the main menu.
INSTANTIATE_TEST_SUITE_P(Flags, MenuSkipTest,
                         ::testing::Values(SkipCase{0, 0, false}, SkipCase{1, 0, false},
                                           SkipCase{0, 1, false}, SkipCase{1, 1, true}));

TEST_F(MenuTest, FreeCoinsTwiceGrantsFourHundredWithTwoInterstitialRequests) {
    const std::size_t before = adRequests().size();
    EXPECT_EQ(click("FREE COINS"), ClickStatus::Clicked);
    EXPECT_TRUE(shown("Freecoin"));
    // Addressed by path, so the press goes to this notice's button whatever other captions are on
    // screen.
    EXPECT_EQ(clickAt("MenuCanvas/Freecoin/OkButton"), ClickStatus::Clicked);
    EXPECT_FALSE(shown("Freecoin"));
    EXPECT_EQ(click("FREE COINS"), ClickStatus::Clicked);
    EXPECT_EQ(pref("Coin"), 400);
    EXPECT_THAT(adRequestsSince(before), ElementsAre("service.initialise", "showInterstitial",
                                                     "service.initialise", "showInterstitial"));
    EXPECT_EQ(lastAdDetail("service.initialise"), "no-consent");
    EXPECT_EQ(text("coinsText"), "0") << "the readout shows the new balance at the next opening";
}

// The grant stops at the largest balance a saved count can hold instead of wrapping to a negative one.
TEST_F(MenuTest, FreeCoinsNearTheTopOfTheRangeStopAtTheLargestBalance) {
    // A grant is 200: from INT_MAX - 200 it fits exactly, from INT_MAX - 199 it would pass the top
    // by one and is cut. INT_MIN shows that a negative balance is simply added to.
    struct Case {
        int stored;
        int expected;
    };
    const Case cases[] = {
        {INT_MAX - 200, INT_MAX},
        {INT_MAX - 199, INT_MAX},
        {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN + 200},
    };
    for (const Case& c : cases) {
        store().setInt("Coin", c.stored);
        click("FREE COINS");
        click("OK");
        EXPECT_EQ(pref("Coin"), c.expected) << "from " << c.stored;
    }
}

// With presses at about 0 s and 1 s, the check falls just after 2.1 s. The notice is already gone,
// although the second press's own two seconds would run to about 3 s: a later press does not
// extend the earlier wait.
TEST_F(MenuTest, EachFreeCoinsNoticeHidesTwoSecondsAfterItsOwnPress) {
    click("FREE COINS");
    seconds(1);
    click("FREE COINS");
    seconds(1.1);
    EXPECT_FALSE(shown("Freecoin")) << "the first press's wait has ended";
}

// Three seconds of real time pass while game time stands still, so the two-second wait never ends
// and OK has to hide the notice by itself.
TEST_F(MenuTest, FreeCoinsNoticeWaitsOnGameTimeButOkStillHidesIt) {
    engine.time().setTimeScale(0);
    click("FREE COINS");
    seconds(3);
    EXPECT_TRUE(shown("Freecoin"));
    clickAt("MenuCanvas/Freecoin/OkButton");
    EXPECT_FALSE(shown("Freecoin"));
}

TEST_F(MenuTest, HoldingBackShowsTheExitDialogAndNoHidesIt) {
    engine.controls().setBack(true);
    // Back is held for two frames, so a dialog that toggled on each held frame would be closed
    // again here.
    frames(2);
    EXPECT_TRUE(shown("ExitPanel"));
    // Released before No is pressed, so that the held key has no part in what follows.
    engine.controls().setBack(false);
    frames(1);
    clickAt("MenuCanvas/ExitPanel/NoButton");
    EXPECT_FALSE(shown("ExitPanel"));
    EXPECT_FALSE(engine.app().quitRequested());
}

TEST_F(MenuTest, ExitThenYesQuits) {
    click("EXIT");
    EXPECT_TRUE(shown("ExitPanel"));
    // The full path is needed because the sound question has a button object of the same name.
    clickAt("MenuCanvas/ExitPanel/YesButton");
    EXPECT_TRUE(engine.app().quitRequested());
}

TEST_F(MenuTest, SoundToggleWritesItsStateAndSetsTheVolume) {
    // Earlier click sounds are counted first, so the two presses are judged by the difference.
    const std::size_t clicks = count("sound", "click");
    click("SOUND");
    EXPECT_EQ(pref("Sound"), 0);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    click("SOUND");
    EXPECT_EQ(pref("Sound"), 1);
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
    EXPECT_EQ(count("sound", "click"), clicks + 1) << "only turning the sound on clicks";
}

// The answers work the opposite way to a plain on/off switch: Yes silences the game and No
// restores full volume.
TEST_F(MenuTest, SoundQuestionYesTurnsTheSoundOffAndNoOn) {
    click("VOLUME");
    EXPECT_TRUE(shown("Sound_Penal"));
    clickAt("MenuCanvas/Sound_Penal/YesButton");
    EXPECT_FALSE(shown("Sound_Penal"));
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    click("VOLUME");
    clickAt("MenuCanvas/Sound_Penal/NoButton");
    EXPECT_FALSE(shown("Sound_Penal"));
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
}

TEST_F(MenuTest, StoreLinksCarryTheEncodedIdsFromTheSettings) {
    MainMenuController& menu = component<MainMenuController>("MainMenuController");
    menu.applicationId = "com.example.game";
    menu.publisherId = "Example & Sons";
    // The id contains a space and an ampersand. They must arrive as %20 and %26, since a bare
    // ampersand would end the id parameter early.
    click("RATE");
    click("MORE GAMES");
    std::vector<std::string> links;
    for (const Event& e : engine.events().events())
        if (e.kind == "link") links.push_back(e.name);
    EXPECT_THAT(links, ElementsAre("https://play.google.com/store/apps/details?id=com.example.game",
                                   "https://play.google.com/store/apps/dev?id=Example%20%26%20Sons"));
}

TEST_F(MenuTest, AStoreHostThatIsNotAPlainHostNameOpensNothing) {
    MainMenuController& menu = component<MainMenuController>("MainMenuController");
    // The slash and question mark would turn the host setting into a path and a query. The press
    // stops before any link is requested, so not even a refusal is recorded.
    menu.storeHost = "evil.example/phish?x=";
    click("RATE");
    EXPECT_EQ(count("link"), 0u);
    EXPECT_EQ(count("link-refused"), 0u);
}

// A plain http link is recorded as refused rather than silently dropped, and the refusal does not
// stop the https link after it from opening.
TEST_F(MenuTest, MoreLinkOpensOnlyHttpsLinks) {
    MainMenuController& menu = component<MainMenuController>("MainMenuController");
    menu.MoreLink("http://example.com/games");
    menu.MoreLink("https://example.com/games");
    EXPECT_EQ(count("link-refused", "http://example.com/games"), 1u);
    EXPECT_EQ(count("link", "https://example.com/games"), 1u);
}

}  // namespace
}  // namespace precinct::testing
