/*
 * Simulates ads by recording each request and tracking a fill state by frame count. The ad classes
 * hold an AdFill that decides whether a load may start or a show may go ahead, and they report the
 * outcome through AdNetworkClient::record, refusals included. Ads keep a reference to their
 * client, which must outlive them, as interstitials and banners record even while being destroyed.
 */
#include "platform/ads/ad_network.h"

#include <string>

#include "platform/services.h"
#include "platform/time.h"

namespace precinct {

// Worked out on each read, so no update call is needed. A load asked for in frame 10 reads as
// Loading throughout frame 10 and as Loaded from frame 11.
AdFill::State AdFill::state() const {
    if (!requested_) return State::Empty;
    return time_.frameCount() > requestFrame_ ? State::Loaded : State::Loading;
}

bool AdFill::request() {
    if (requested_) return false;
    requested_ = true;
    requestFrame_ = time_.frameCount();
    return true;
}

bool AdFill::consume() {
    if (state() != State::Loaded) return false;
    requested_ = false;
    return true;
}

namespace {

// Why a load started nothing, for the event's detail.
std::string_view refusedLoad(const AdFill& fill) {
    // Meant for use after request() has returned false, when the state can only be Loading or
    // Loaded.
    return fill.state() == AdFill::State::Loading ? "ignored: a load is in flight"
                                                  : "ignored: an ad is loaded";
}

}  // namespace

InterstitialAd::InterstitialAd(AdNetworkClient& client, std::string adUnitId)
    : client_(client), adUnitId_(std::move(adUnitId)), fill_(client.time()) {
    client_.record("network.interstitial.create", adUnitId_);
}

InterstitialAd::~InterstitialAd() {
    client_.record("network.interstitial.destroy", adUnitId_);
}

void InterstitialAd::load(const AdRequest&) {
    if (fill_.request()) {
        client_.record("network.interstitial.load", adUnitId_);
    } else {
        client_.record("network.interstitial.load", refusedLoad(fill_));
    }
}

void InterstitialAd::show() {
    // The ad is consumed before the handlers run, so a handler may already load the next one.
    // Handlers must not destroy this ad, since the members are still read between the two calls.
    if (!fill_.consume()) {
        client_.record("network.interstitial.show", "ignored: nothing loaded");
        return;
    }
    client_.record("network.interstitial.show", adUnitId_);
    if (onAdOpening) onAdOpening();
    if (onAdClosed) onAdClosed();
}

BannerView::BannerView(AdNetworkClient& client, std::string adUnitId, AdSize size, AdPosition position)
    : client_(client),
      adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      fill_(client.time()) {
    client_.record("network.banner.create", adUnitId_);
}

BannerView::~BannerView() {
    destroy();
}

void BannerView::load(const AdRequest&) {
    // Tested first so that a destroyed banner starts no load. A banner's fill is never consumed,
    // so once it has loaded, further loads are refused.
    if (destroyed_) {
        client_.record("network.banner.load", "ignored: destroyed");
    } else if (fill_.request()) {
        client_.record("network.banner.load", adUnitId_);
    } else {
        client_.record("network.banner.load", refusedLoad(fill_));
    }
}

void BannerView::hide() {
    client_.record("network.banner.hide", adUnitId_);
    // Nothing resets this flag, so a later load does not bring the banner back.
    hidden_ = true;
}

void BannerView::destroy() {
    // Keeps the destroy event to one, as the destructor calls this again after an explicit
    // destroy.
    if (destroyed_) return;
    destroyed_ = true;
    client_.record("network.banner.destroy", adUnitId_);
}

bool BannerView::isShowing() const {
    return !destroyed_ && !hidden_ && fill_.state() == AdFill::State::Loaded;
}

RewardedVideoAd::RewardedVideoAd(AdNetworkClient& client) : client_(client), fill_(client.time()) {}

void RewardedVideoAd::load(const AdRequest&, std::string_view adUnitId) {
    if (fill_.request()) {
        client_.record("network.rewardedVideo.load", adUnitId);
    } else {
        client_.record("network.rewardedVideo.load", refusedLoad(fill_));
    }
}

void RewardedVideoAd::show() {
    if (!fill_.consume()) {
        client_.record("network.rewardedVideo.show", "ignored: nothing loaded");
        return;
    }
    client_.record("network.rewardedVideo.show");
    if (onAdRewarded) onAdRewarded(kReward);
}

AdNetworkClient::AdNetworkClient(AdRequests& requests, const Time& time)
    : requests_(requests), time_(time), rewarded_(*this) {}

void AdNetworkClient::record(std::string_view call, std::string_view detail) {
    requests_.request(call, detail);
}

}  // namespace precinct
