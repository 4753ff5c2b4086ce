/*
 * Creates the run's ads, shows them when asked and pays the player for a watched rewarded video.
 * `onCreate` decides which copy survives and builds the client; `onStart` then makes the first ads
 * and hooks their events. The show methods branch on load state: a ready ad is shown, a pending
 * one is left alone, and otherwise a new load begins, with the outcome recorded in the request
 * log. The rewarded video belongs to the client, while the interstitial and the banner are owned
 * here and replaced as whole objects.
 */
#include "flow/ad_manager.h"

#include <string>

#include "common/formats.h"
#include "common/saturating.h"
#include "flow/progress_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "platform/store/key_value_store.h"

namespace precinct {

Handle<AdManager> AdManager::instance;

AdManager::AdManager() = default;
AdManager::~AdManager() = default;

void AdManager::onCreate() {
    if (instance && instance.get() != this) {
        // The menu scene loaded again: the facade of the run stays, with its banner and its ads.
        scene().destroy(object());
        // The duplicate leaves with `network_` still null, so its load and show methods must not
        // be called.
        return;
    }
    object().surviveSceneLoads();
    instance = Handle<AdManager>(this);
    network_ = std::make_unique<AdNetworkClient>(engine().ads(), engine().time());
}

void AdManager::onStart() {
    loadRewardVideo();
    loadInterstitial();
    showBannerAd();
    // Handles, not `this`: the client keeps its handlers for as long as it lives.
    const Handle<AdManager> self(this);
    // `loadInterstitial` above leaves `interstitial_` non-null, so these hooks have to come after
    // it.
    interstitial_->onAdOpening = [self] {
        if (AdManager* m = self.get()) m->onInterstitialEvent();
    };
    interstitial_->onAdClosed = [self] {
        if (AdManager* m = self.get()) m->onInterstitialCloseEvent();
    };
    network_->rewardedVideo().onAdRewarded = [self](const AdReward& reward) {
        if (AdManager* m = self.get()) m->onRewardedVideoEvent(reward);
    };
    // Shows the ad only if its load has already finished; while that is in flight the call just
    // logs "still loading".
    showInterstitial();
}

void AdManager::onFrame() {
    SceneObject* panel = debugPanel.get();
    const bool shown = debugPanelAllowed();
    // Compared first, so `setActive` is called only when the state has to change.
    if (panel && panel->activeSelf() != shown) panel->setActive(shown);
}

bool AdManager::debugPanelAllowed() const {
#ifdef NDEBUG
    return false;
#else
    return isDebug;
#endif
}

void AdManager::loadRewardVideo() {
    engine().ads().request("loadRewardVideo");
    network_->rewardedVideo().load(AdRequest{}, rewardVideoAdId);
}

void AdManager::loadInterstitial() {
    if (interstitial_ && interstitial_->isLoading()) {
        engine().ads().request("loadInterstitial", "ignored: a load is in flight");
        return;
    }
    engine().ads().request("loadInterstitial");
    // The replaced interstitial is released here, before its successor is created.
    interstitial_.reset();
    interstitial_ = std::make_unique<InterstitialAd>(*network_, interstitialAdId);
    interstitial_->load(AdRequest{});
}

void AdManager::showBannerAd() {
    engine().ads().request("showBannerAd");
    // The old view goes before the new one is built, so the two never exist together.
    banner_.reset();
    banner_ = std::make_unique<BannerView>(*network_, bannerAdId, AdSize::Banner, AdPosition::Top);
    banner_->load(AdRequest{});
}

void AdManager::showInterstitial() {
    if (interstitial_ && interstitial_->isLoaded()) {
        engine().ads().request("showInterstitial", "shown");
        interstitial_->show();
    } else if (interstitial_ && interstitial_->isLoading()) {
        engine().ads().request("showInterstitial", "still loading");
    } else {
        // Reached with no interstitial, or with one neither loaded nor loading. The new ad is not
        // shown on arrival; the caller has to ask again.
        engine().ads().request("showInterstitial", "reloaded");
        loadInterstitial();
    }
}

void AdManager::showRewardVideo() {
    RewardedVideoAd& video = network_->rewardedVideo();
    if (video.isLoaded()) {
        engine().ads().request("showRewardVideo", "shown");
        video.show();
    } else if (video.isLoading()) {
        engine().ads().request("showRewardVideo", "still loading");
    } else {
        engine().ads().request("showRewardVideo", "reloaded");
        loadRewardVideo();
    }
}

void AdManager::hideBannerAd() {
    engine().ads().request("hideBannerAd");
    if (banner_) banner_->hide();
}

void AdManager::destroyBannerAd() {
    engine().ads().request("destroyBannerAd");
    // `banner_` keeps pointing to the view after this; `showBannerAd` is what replaces it.
    if (banner_) banner_->destroy();
}

void AdManager::onInterstitialEvent() {
    logInfo("interstitial opening");
}

void AdManager::onInterstitialCloseEvent() {
    logInfo("interstitial closed");
}

void AdManager::onBannerEvent(std::string_view, std::string_view) {}

void AdManager::onRewardedVideoEvent(const AdReward& reward) {
    std::string line = "rewarded video paid ";
    appendShortest(line, static_cast<float>(reward.amount));
    line += ' ';
    line += reward.type;
    logInfo(line);
    KeyValueStore& store = engine().store();
    // The reward's amount reaches only the log. A balance of 2,147,483,640 plus 20 stops at
    // 2,147,483,647 instead of turning negative.
    store.setInt(progress::kPlayerMoney, saturatingAdd(store.getInt(progress::kPlayerMoney), 20));
}

}  // namespace precinct
