/*
 * Shared colour constants with no logic of their own. The prop builders put them into a ShapeLook,
 * whose colour ends up as the material colour of the shape, and every entry is opaque with an
 * alpha of 1. A colour lights nothing by itself: kLampGlow only tints the sphere on top of a lamp
 * post.
 */
#pragma once
// The city's colours, RGBA 0..1.
#include <glm/glm.hpp>

namespace precinct::palette {

inline constexpr glm::vec4 kAsphalt{0.18f, 0.18f, 0.2f, 1.0f};
inline constexpr glm::vec4 kRoadMarking{0.9f, 0.88f, 0.8f, 1.0f};
inline constexpr glm::vec4 kPavement{0.62f, 0.6f, 0.58f, 1.0f};
inline constexpr glm::vec4 kConcrete{0.55f, 0.55f, 0.57f, 1.0f};
inline constexpr glm::vec4 kGlass{0.35f, 0.5f, 0.65f, 1.0f};
inline constexpr glm::vec4 kBrick{0.6f, 0.3f, 0.22f, 1.0f};
inline constexpr glm::vec4 kPlaster{0.85f, 0.8f, 0.7f, 1.0f};
inline constexpr glm::vec4 kRoofTile{0.4f, 0.18f, 0.15f, 1.0f};
inline constexpr glm::vec4 kSteel{0.5f, 0.52f, 0.55f, 1.0f};
inline constexpr glm::vec4 kDarkSteel{0.25f, 0.26f, 0.28f, 1.0f};
inline constexpr glm::vec4 kWood{0.55f, 0.4f, 0.25f, 1.0f};
inline constexpr glm::vec4 kBark{0.4f, 0.28f, 0.18f, 1.0f};
inline constexpr glm::vec4 kLeaves{0.2f, 0.45f, 0.2f, 1.0f};
inline constexpr glm::vec4 kGrass{0.3f, 0.55f, 0.25f, 1.0f};
inline constexpr glm::vec4 kWater{0.25f, 0.45f, 0.6f, 1.0f};
inline constexpr glm::vec4 kAwning{0.75f, 0.2f, 0.2f, 1.0f};
inline constexpr glm::vec4 kBarrierRed{0.8f, 0.15f, 0.12f, 1.0f};
inline constexpr glm::vec4 kLampGlow{1.0f, 0.9f, 0.6f, 1.0f};

// The array takes its length from its initialisers, so a paint added here changes the count. An
// index has to stay below it: with these six, a running number 7 wrapped by the length picks entry
// 1.
inline constexpr glm::vec4 kCarPaints[] = {
    {0.7f, 0.1f, 0.1f, 1.0f}, {0.1f, 0.2f, 0.6f, 1.0f},  {0.9f, 0.9f, 0.9f, 1.0f},
    {0.1f, 0.1f, 0.1f, 1.0f}, {0.85f, 0.7f, 0.1f, 1.0f}, {0.3f, 0.45f, 0.3f, 1.0f},
};
inline constexpr glm::vec4 kContainerPaints[] = {
    {0.2f, 0.35f, 0.6f, 1.0f},
    {0.7f, 0.3f, 0.15f, 1.0f},
    {0.25f, 0.5f, 0.3f, 1.0f},
    {0.6f, 0.6f, 0.2f, 1.0f},
};

}  // namespace precinct::palette
