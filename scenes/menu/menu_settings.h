#pragma once
// Settings of the deployment that the menu scene hands to its components: where the store links
// point and which ad units the ad facade asks for. A release build replaces them here; the ids below
// name the test units of the recording ad network, not live ones.
#include <string_view>

namespace precinct::menu_settings {

inline constexpr std::string_view kStoreHost = "play.google.com";
inline constexpr std::string_view kApplicationId = "com.precinct.game";
inline constexpr std::string_view kPublisherId = "Precinct Games";

inline constexpr std::string_view kBannerAdId = "test-banner";
inline constexpr std::string_view kInterstitialAdId = "test-interstitial";
inline constexpr std::string_view kRewardVideoAdId = "test-rewarded-video";
// The ad facade's debug panel; release builds never show it whatever this says.
inline constexpr bool kAdDebugPanel = false;

}  // namespace precinct::menu_settings
