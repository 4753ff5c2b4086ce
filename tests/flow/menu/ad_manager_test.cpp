/*
 * Drives the ad facade that the menu scene creates and checks the requests and outcomes it records
 * as engine events. The fixture has already run the first menu frame, in which the facade asks for
 * its ads; one more frame fills them, so tests that show an ad call adsLoaded first. Showing
 * consumes an ad and the following request replaces it. The last test walks through the menus by
 * button and compares the whole sequence of requests, the facade's and the mediation service's
 * alike.
 */
#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/ad_manager.h"
#include "menu_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class AdManagerTest : public MenuTest {
protected:
    // The facade asked for its ads while starting; they are loaded from the next frame on.
    void adsLoaded() { frames(1); }
    // Needs a live facade; the menu load in the fixture's constructor provides it.
    AdManager& facade() { return *AdManager::instance; }
    int facadeCount() {
        std::vector<AdManager*> all;
        scene().findAll(all, true);
        return static_cast<int>(all.size());
    }
};

TEST_F(AdManagerTest, TheFirstMenuLoadLoadsBothAdsShowsTheBannerThenAsksForAnInterstitial) {
    EXPECT_THAT(adRequests(),
                ElementsAre("loadRewardVideo", "loadInterstitial", "showBannerAd", "showInterstitial"));
    // The load began in this same frame and fills in the next one, so the request made at start
    // finds nothing to show and must leave the pending load alone.
    EXPECT_EQ(lastAdDetail("showInterstitial"), "still loading");
    EXPECT_EQ(count("ad", "network.interstitial.load"), 1u) << "no second load while one is in flight";
}

TEST_F(AdManagerTest, ASecondMenuLoadKeepsTheFirstFacadeAndItsBanner) {
    AdManager* first = AdManager::instance.get();
    ASSERT_NE(first, nullptr);
    // The menu scene is built a second time while the first facade lives on; after a frame exactly
    // one may remain, and it must be the first. The counts of 1 show that starting again requested
    // no second banner or interstitial.
    engine.loadSceneNow(0);
    frames(1);
    EXPECT_EQ(facadeCount(), 1);
    EXPECT_EQ(AdManager::instance.get(), first);
    EXPECT_EQ(scene().findByName("AdManager"), &first->object());
    EXPECT_EQ(count("ad", "showBannerAd"), 1u);
    EXPECT_EQ(count("ad", "loadInterstitial"), 1u);
}

// Traces one full cycle with no frame between the first three requests: the first shows the loaded
// ad, the second finds it used up and replaces it, the third meets the replacement still loading.
// One frame later the replacement can be shown. Two creations are therefore expected, the one at
// start and the replacement.
TEST_F(AdManagerTest, AnInterstitialIsShownOnceLoadedAndTheNextRequestReloads) {
    adsLoaded();
    facade().showInterstitial();
    EXPECT_EQ(lastAdDetail("showInterstitial"), "shown");
    EXPECT_EQ(count("ad", "network.interstitial.show"), 1u);
    facade().showInterstitial();
    EXPECT_EQ(lastAdDetail("showInterstitial"), "reloaded");
    EXPECT_EQ(count("ad", "network.interstitial.destroy"), 1u) << "the replaced interstitial is released";
    facade().showInterstitial();
    EXPECT_EQ(lastAdDetail("showInterstitial"), "still loading");
    EXPECT_EQ(count("ad", "network.interstitial.create"), 2u);
    frames(1);
    facade().showInterstitial();
    EXPECT_EQ(lastAdDetail("showInterstitial"), "shown");
}

TEST_F(AdManagerTest, TheInterstitialHandlersAttachedAtStartLogItsOpeningAndClosing) {
    adsLoaded();
    facade().showInterstitial();
    // No frame runs after the request, so both handlers must have fired inside the call itself.
    EXPECT_EQ(count("log", "interstitial opening"), 1u);
    EXPECT_EQ(count("log", "interstitial closed"), 1u);
}

TEST_F(AdManagerTest, ARewardedVideoPayOutAddsTwentyPlayerMoneyAndNoCoins) {
    adsLoaded();
    // A non-zero coin balance makes a reward paid into the wrong count visible.
    store().setInt("Coin", 40);
    facade().showRewardVideo();
    EXPECT_EQ(lastAdDetail("showRewardVideo"), "shown");
    EXPECT_EQ(pref("PlayerMoney"), 20);
    EXPECT_EQ(pref("Coin"), 40);
    // The video was used up by the first show, so this request reloads it and must pay nothing.
    facade().showRewardVideo();
    EXPECT_EQ(lastAdDetail("showRewardVideo"), "reloaded");
    EXPECT_EQ(pref("PlayerMoney"), 20);
}

TEST_F(AdManagerTest, ARewardedVideoPayOutStopsAtTheLargestSavedCount) {
    adsLoaded();
    // A reward of 20 would pass the top of the int range by 15 here; the sum has to stop at
    // INT_MAX instead of overflowing.
    store().setInt("PlayerMoney", INT_MAX - 5);
    facade().showRewardVideo();
    EXPECT_EQ(lastAdDetail("showRewardVideo"), "shown");
    EXPECT_EQ(pref("PlayerMoney"), INT_MAX);
}

TEST_F(AdManagerTest, TheFacadeBannerShowsAtTheTopUntilHidden) {
    adsLoaded();
    BannerView* banner = facade().currentBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->position(), AdPosition::Top);
    EXPECT_TRUE(banner->isShowing());
    facade().hideBannerAd();
    EXPECT_FALSE(banner->isShowing());
}

TEST_F(AdManagerTest, TheDebugPanelShowsOnlyWhileIsDebugIsSetAndNeverInReleaseBuilds) {
    EXPECT_FALSE(shown("AdDebugPanel"));
    facade().isDebug = true;
    // The panel follows the flag in a frame, not at the moment the flag is set, so a frame must
    // run after either change.
    frames(1);
#ifdef NDEBUG
    EXPECT_FALSE(shown("AdDebugPanel"));
#else
    EXPECT_TRUE(shown("AdDebugPanel"));
    EXPECT_EQ(click("Show Video"), ClickStatus::Clicked);
    EXPECT_EQ(count("ad", "showRewardVideo"), 1u);
#endif
    facade().isDebug = false;
    frames(1);
    EXPECT_FALSE(shown("AdDebugPanel"));
}

// Every request of the menu side, in the order a player's walk makes them: the facade starting, free
// coins, the shop's Back, the mission list's Back, a mission picked, and the menu reopening on the
// mission list after Next.
TEST_F(AdManagerTest, TheMenuSideCallPointsRequestInFlowOrder) {
    // click fails unless exactly one shown button has the caption, so the order matters: the
    // notice is closed with OK first, and Back from the mission list returns to the shop, where
    // SELECT opens the list again. OK, PLAY and SELECT add no requests of their own.
    click("FREE COINS");
    click("OK");
    click("PLAY");
    click("BACK");
    click("PLAY");
    click("SELECT");
    click("BACK");
    click("SELECT");
    click("1");
    EXPECT_THAT(adRequests(),
                ElementsAre("loadRewardVideo", "loadInterstitial", "showBannerAd", "showInterstitial",
                            "service.initialise", "showInterstitial",          // free coins
                            "service.initialise", "service.showInterstitial",  // shop back
                            "service.initialise", "service.showInterstitial",  // list back
                            "service.initialise", "service.showBanner"));      // mission
    for (const Event& e : engine.events().events()) {
        if (e.kind == "ad" && e.name == "service.initialise") {
            EXPECT_EQ(e.detail, "no-consent");
        }
    }

    // Opening on the mission list also needs `GunSelection::y`; the fixture cleared it, and SELECT
    // in the walk above has set it.
    Level_Manager::next1 = 1;  // as the play scene's Next leaves it
    // An index into the filtered request names, as this fixture's adRequestsSince expects, not
    // into the raw event list.
    const std::size_t before = adRequests().size();
    engine.loadSceneNow(0);
    frames(1);
    EXPECT_THAT(adRequestsSince(before), ElementsAre("showInterstitial"));
}

}  // namespace
}  // namespace precinct::testing
