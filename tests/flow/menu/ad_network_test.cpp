// The recording ad network client: fill states, consumption, release and the events it raises.
#include <gtest/gtest.h>

#include "platform/ads/ad_network.h"
#include "platform/engine_fixture.h"

namespace precinct::testing {
namespace {

// The tests use the client directly, without the facade. It is declared in the derived class, so
// it is destroyed before the engine whose ads and time it was given.
class AdNetworkTest : public EngineTest {
protected:
    std::size_t count(std::string_view name) { return engine.events().count("ad", name); }
    AdNetworkClient client{engine.ads(), engine.time()};
};

TEST_F(AdNetworkTest, AnInterstitialLoadsByTheNextFrameAndShowingConsumesIt) {
    InterstitialAd ad(client, "unit");
    int opened = 0;
    int closed = 0;
    ad.onAdOpening = [&] { ++opened; };
    ad.onAdClosed = [&] { ++closed; };
    ad.load(AdRequest{});
    EXPECT_TRUE(ad.isLoading());
    // A show during loading raises no event and does not cancel the load either: the ad is ready
    // one frame later.
    ad.show();
    EXPECT_EQ(opened, 0) << "nothing to show while loading";
    frames(1);
    EXPECT_TRUE(ad.isLoaded());
    // Opening and closing are both raised within this one call, and the ad is then neither loaded
    // nor loading until load is called again.
    ad.show();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ad.isLoaded());
    EXPECT_FALSE(ad.isLoading());
}

// The second load meets one in flight and the third a finished one. Had either queued another
// fill, the second show would have had something to consume.
TEST_F(AdNetworkTest, ALoadWhileOneIsInFlightOrLoadedStartsNothing) {
    InterstitialAd ad(client, "unit");
    ad.load(AdRequest{});
    ad.load(AdRequest{});
    frames(1);
    ad.load(AdRequest{});
    ad.show();
    ad.show();
    EXPECT_EQ(count("network.interstitial.load"), 3u) << "each request is recorded";
    EXPECT_EQ(engine.events().count("ad", "network.interstitial.show"), 2u);
    EXPECT_FALSE(ad.isLoaded()) << "one fill, shown once";
}

// The inner braces end the ad's lifetime before the counts are read.
TEST_F(AdNetworkTest, AnInterstitialIsReleasedWhenItGoes) {
    { InterstitialAd ad(client, "unit"); }
    EXPECT_EQ(count("network.interstitial.create"), 1u);
    EXPECT_EQ(count("network.interstitial.destroy"), 1u);
}

// A banner needs no show call: it appears when its load completes. Destroying is final, so the
// repeated destroy records nothing and the later load never brings the banner back.
TEST_F(AdNetworkTest, ABannerShowsOnceLoadedUntilHiddenAndIsDestroyedOnce) {
    BannerView banner(client, "unit", AdSize::Banner, AdPosition::Top);
    banner.load(AdRequest{});
    EXPECT_FALSE(banner.isShowing());
    frames(1);
    EXPECT_TRUE(banner.isShowing());
    banner.hide();
    EXPECT_FALSE(banner.isShowing());
    banner.destroy();
    banner.destroy();
    banner.load(AdRequest{});
    frames(1);
    EXPECT_FALSE(banner.isShowing());
    EXPECT_EQ(count("network.banner.destroy"), 1u);
}

TEST_F(AdNetworkTest, TheRewardedVideoPaysOutOncePerLoadedShow) {
    RewardedVideoAd& video = client.rewardedVideo();
    int paid = 0;
    video.onAdRewarded = [&](const AdReward& reward) {
        ++paid;
        EXPECT_EQ(reward.type, RewardedVideoAd::kReward.type);
    };
    // Nothing is loaded yet, so this pays nothing. Of the two shows after the load, the first uses
    // up the video and the second finds none, which leaves one payment.
    video.show();
    video.load(AdRequest{}, "unit");
    frames(1);
    video.show();
    video.show();
    EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace precinct::testing
