#pragma once
// The plan every district of the city follows: a square block of kDistrictSize metres, centred on its
// section object, cut into four quadrants by two crossing streets. The ground's top is at y = 0; the
// quadrants are pavement, kKerbHeight higher. Positions here are local to the district.
#include <array>

#include <glm/glm.hpp>

#include "common/random.h"

namespace precinct {

class Scene;
class SceneObject;

inline constexpr float kDistrictSize = 120;
inline constexpr float kStreetWidth = 12;
inline constexpr float kKerbHeight = 0.15f;
inline constexpr int kCityColumns = 5;  // districts per row, L1 at the south-west corner

// One block between the streets: its centre at kerb height and its edge length.
struct Quadrant {
    glm::vec3 centre;
    float size;
};
std::array<Quadrant, 4> districtQuadrants();

// Where district n (1..20) lies in the city.
glm::vec3 districtCentre(int n);

enum class DistrictKind { Downtown, Residential, Industrial, Market };
DistrictKind districtKind(int n);

// What a district-kind builder fills: its buildings and its props, from the district's own random
// sequence.
struct DistrictBuild {
    Scene& scene;
    SceneObject& buildings;
    SceneObject& props;
    Random& random;
};

}  // namespace precinct
