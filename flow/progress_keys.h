#pragma once
// The keys of the saved progress, exactly as the store holds them (case, spaces and misspellings
// included). Every entry is a 32-bit integer that reads 0 until first written.
#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>

namespace precinct::progress {

inline constexpr std::string_view kCoin = "Coin";                  // the coin balance
inline constexpr std::string_view kLevels = "Levels";              // the mission picked last, 1..20
inline constexpr std::string_view kUnlock = "Unlock";              // the mission completed last
inline constexpr std::string_view kUnlockStatus = "UnlockStatus";  // the highest mission completed
inline constexpr std::string_view kMission = "mission";            // bonus added to the next reward
inline constexpr std::string_view kEquipeItem = "EquipeItem";      // weapon slot to start a mission with
inline constexpr std::string_view kHealth = "Health";              // first-aid kits held
inline constexpr std::string_view kGrenade = "Grenade";            // grenades bought, handed out at start
inline constexpr std::string_view kSound = "Sound";                // sound toggle: 1 on, 0 off; never read
inline constexpr std::string_view kSecore = "Secore";              // running score of goal triggers
inline constexpr std::string_view kPlayerMoney = "PlayerMoney";    // rewarded-video pay-outs
inline constexpr std::string_view kGameType = "Game Type";         // 0 story, 1 faction war, 2 waves

// "Gun" + shop item index marks a shop weapon as owned (1 or more). The only computed key.
inline constexpr std::string_view kGunPrefix = "Gun";
inline constexpr int kGunKeyCount = 4;  // shop items 0..3 are the weapons

// Room for "Gun" and any int in plain decimal.
using GunKeyBuffer = std::array<char, 16>;

// Writes "Gun" + item (plain decimal, no leading zeros) into `buffer` and returns a view of it,
// valid while the buffer lives. Allocates nothing.
inline std::string_view gunKey(int item, GunKeyBuffer& buffer) {
    char* out = buffer.data();
    for (char c : kGunPrefix) *out++ = c;
    const auto result = std::to_chars(out, buffer.data() + buffer.size(), item);
    return {buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())};
}

}  // namespace precinct::progress
