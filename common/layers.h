#pragma once
// The physics layers the game's scenes use, by number, and masks over them. A mask has bit n set
// when it includes layer n; layers run 0..31.
#include <cstdint>

namespace precinct {

using LayerMask = std::uint32_t;

namespace layer {
inline constexpr int kWorld = 0;          // world surfaces and world objects
inline constexpr int kBreakable = 1;      // breakables reached by the player's shots
inline constexpr int kIgnoreQueries = 2;  // left out of the default queries
inline constexpr int kNoDecals = 9;       // surfaces that take no decals
inline constexpr int kPlayer = 11;        // the player's collider that takes explosion and NPC-attack damage
inline constexpr int kPlayerExtra = 20;   // the player's other colliders
inline constexpr int kShells = 12;        // ejected shells
inline constexpr int kNpc = 13;           // NPC colliders and body parts
inline constexpr int kScreenFade = 14;    // the full-screen fade object, left out of the world recentre
inline constexpr int kWater = 18;         // water volumes
inline constexpr int kCount = 32;
}  // namespace layer

// The mask holding only `layerNumber`; empty for a number outside 0..31.
constexpr LayerMask layerBit(int layerNumber) {
    return layerNumber >= 0 && layerNumber < layer::kCount ? LayerMask{1} << layerNumber : LayerMask{0};
}

constexpr bool maskHas(LayerMask mask, int layerNumber) {
    return (mask & layerBit(layerNumber)) != 0;
}

inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What a query tests when its caller names no mask.
inline constexpr LayerMask kDefaultQueryMask = kAllLayers & ~layerBit(layer::kIgnoreQueries);

}  // namespace precinct
