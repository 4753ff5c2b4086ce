#pragma once
// The game's advertising facade over the ad network client: one for the whole run, on an object of
// its own in the menu scene. Every caller reaches it through `AdManager::instance`. Requests are
// fire-and-forget: nothing here blocks or reports a result back to the caller.
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/ad_network.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class AdManager : public Component {
public:
    // The facade of the run, recorded by the first copy created; empty before the menu scene first
    // loads and after the engine that held it is gone. Always test it before use.
    static Handle<AdManager> instance;

    // Ad unit identifiers, set in the scene from the deployment's settings.
    std::string bannerAdId;
    std::string interstitialAdId;
    std::string rewardVideoAdId;
    // Shows `debugPanel` while set; release builds (NDEBUG) never show it.
    bool isDebug = false;
    // The six debug buttons, built inactive by the scene below this object.
    ObjectHandle debugPanel;

    AdManager();
    ~AdManager() override;

    // A second copy (the menu scene loading again) destroys its whole object here, so it never
    // starts.
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The operations below need the facade created (onCreate ran); callers reach it through
    // `instance`, which is only recorded then. Each records an "ad" event named after itself.
    void loadRewardVideo();
    // Replaces the current interstitial with a new one that starts loading. The replaced one is
    // released. While the current one is still loading nothing is replaced or started.
    void loadInterstitial();
    // Replaces the current banner view (the replaced one is destroyed) with a new one at the top.
    void showBannerAd();
    // Shows the current interstitial when it has an ad; otherwise asks for one (unless a load is in
    // flight) and shows nothing now. The "showInterstitial" event's detail says which: "shown",
    // "reloaded" or "still loading".
    void showInterstitial();
    // The same for the rewarded video, with the same details.
    void showRewardVideo();
    void hideBannerAd();
    void destroyBannerAd();

    // Handlers of the ad network's events; they only log, bar the reward pay-out.
    void onInterstitialEvent();
    void onInterstitialCloseEvent();
    void onBannerEvent(std::string_view eventName, std::string_view msg);
    // Adds 20 to "PlayerMoney", whatever the reward's amount.
    void onRewardedVideoEvent(const AdReward& reward);

    // Whether the debug panel may show: `isDebug`, and never in a release build.
    bool debugPanelAllowed() const;

    // The client and the ads the facade holds; null until created and started.
    AdNetworkClient* network() const { return network_.get(); }
    InterstitialAd* currentInterstitial() const { return interstitial_.get(); }
    BannerView* currentBanner() const { return banner_.get(); }

private:
    // The ad network client and the current ads. They live on the facade: there is one per run, so
    // they are as class-wide as it is, and they go with the engine whose request log they write to.
    std::unique_ptr<AdNetworkClient> network_;
    std::unique_ptr<InterstitialAd> interstitial_;
    std::unique_ptr<BannerView> banner_;
};

}  // namespace precinct
