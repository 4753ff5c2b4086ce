#pragma once
// The tags scene objects carry, as the scenes spell them.
#include <array>
#include <string_view>

namespace precinct {

namespace tag {
inline constexpr std::string_view kUntagged = "Untagged";
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kUsable = "Usable";        // the use control acts on it
inline constexpr std::string_view kNoHitMark = "NoHitMark";  // hits on it show no hit marker
inline constexpr std::string_view kLevelManager = "levelManager";

// Surface tags choose footstep sounds and impact effects.
inline constexpr std::string_view kWater = "Water";
inline constexpr std::string_view kDirt = "Dirt";
inline constexpr std::string_view kWood = "Wood";
inline constexpr std::string_view kMetal = "Metal";
inline constexpr std::string_view kStone = "Stone";
inline constexpr std::string_view kSand = "Sand";
inline constexpr std::string_view kGrass = "Grass";
inline constexpr std::string_view kGravel = "Gravel";
inline constexpr std::string_view kGlass = "Glass";
inline constexpr std::string_view kFlesh = "Flesh";

inline constexpr std::array<std::string_view, 10> kSurfaces = {kWater, kDirt,  kWood,   kMetal, kStone,
                                                               kSand,  kGrass, kGravel, kGlass, kFlesh};
}  // namespace tag

}  // namespace precinct
