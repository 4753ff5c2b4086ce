#pragma once
// The ad network client that the game's ad facade drives: interstitials, banner views and the one
// shared rewarded-video client.
//
// This is a recording stand-in. Every request becomes an "ad" event named "network.<format>.<call>"
// through AdRequests. Nothing blocks and nothing happens by itself: a load is in flight until the
// next frame and then the ad reads as loaded; showing a loaded ad consumes it and raises its events
// at once, on the game loop, inside the show call. A load asked for while one is in flight, or while
// an ad is loaded, starts nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace precinct {

class AdRequests;
class Time;

// An ad request: the stand-in, like the game, only ever sends the default empty one.
struct AdRequest {};

enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Top, Bottom };

// What a rewarded video pays out, as the network reports it.
struct AdReward {
    double amount = 0;
    std::string type;
};

class AdNetworkClient;

// The fill state of one ad: empty, loading (asked for, until the frame after the request), loaded.
class AdFill {
public:
    enum class State { Empty, Loading, Loaded };
    explicit AdFill(const Time& time) : time_(time) {}
    State state() const;
    // Starts a load unless one is in flight or an ad is loaded; returns whether it started.
    bool request();
    // Takes the loaded ad; false when none is loaded.
    bool consume();

private:
    const Time& time_;
    std::uint64_t requestFrame_ = 0;
    bool requested_ = false;
};

// A full-screen ad for one ad unit. Destroying it releases it (recorded).
class InterstitialAd {
public:
    InterstitialAd(AdNetworkClient& client, std::string adUnitId);  // "create"
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;
    ~InterstitialAd();

    void load(const AdRequest& request);
    bool isLoaded() const { return fill_.state() == AdFill::State::Loaded; }
    bool isLoading() const { return fill_.state() == AdFill::State::Loading; }
    // Shows the loaded ad and consumes it: opening, then closed, are raised before this returns.
    // Without a loaded ad the request is recorded and nothing happens.
    void show();
    const std::string& adUnitId() const { return adUnitId_; }

    std::function<void()> onAdOpening;
    std::function<void()> onAdClosed;

private:
    AdNetworkClient& client_;
    std::string adUnitId_;
    AdFill fill_;
};

// A banner view. A loaded banner shows itself until hidden or destroyed; destroying it (or the
// view going away) removes it for good.
class BannerView {
public:
    BannerView(AdNetworkClient& client, std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;
    ~BannerView();

    void load(const AdRequest& request);
    void hide();
    void destroy();
    // Loaded, not hidden and not destroyed.
    bool isShowing() const;
    bool destroyed() const { return destroyed_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

private:
    AdNetworkClient& client_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    AdFill fill_;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// The network's single rewarded-video client. A shown video is watched to the end at once and pays
// out `kReward` through onAdRewarded.
class RewardedVideoAd {
public:
    static inline const AdReward kReward{1.0, "reward"};

    explicit RewardedVideoAd(AdNetworkClient& client);
    RewardedVideoAd(const RewardedVideoAd&) = delete;
    RewardedVideoAd& operator=(const RewardedVideoAd&) = delete;

    void load(const AdRequest& request, std::string_view adUnitId);
    bool isLoaded() const { return fill_.state() == AdFill::State::Loaded; }
    bool isLoading() const { return fill_.state() == AdFill::State::Loading; }
    void show();

    std::function<void(const AdReward&)> onAdRewarded;

private:
    AdNetworkClient& client_;
    AdFill fill_;
};

class AdNetworkClient {
public:
    // Requests are recorded through `requests`; loads complete by `time`'s frame count.
    AdNetworkClient(AdRequests& requests, const Time& time);
    AdNetworkClient(const AdNetworkClient&) = delete;
    AdNetworkClient& operator=(const AdNetworkClient&) = delete;

    RewardedVideoAd& rewardedVideo() { return rewarded_; }

    // For the ad objects of this client.
    void record(std::string_view call, std::string_view detail = {});
    const Time& time() const { return time_; }

private:
    AdRequests& requests_;
    const Time& time_;
    RewardedVideoAd rewarded_;
};

}  // namespace precinct
