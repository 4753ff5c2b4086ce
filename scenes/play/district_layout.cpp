#include "scenes/play/district_layout.h"

#include "flow/mission_table.h"

namespace precinct {

std::array<Quadrant, 4> districtQuadrants() {
    const float size = (kDistrictSize - kStreetWidth) * 0.5f;
    const float offset = (kStreetWidth + size) * 0.5f;
    std::array<Quadrant, 4> out{};
    const glm::vec2 signs[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = {glm::vec3(signs[i].x * offset, kKerbHeight, signs[i].y * offset), size};
    return out;
}

glm::vec3 districtCentre(int n) {
    const int index = n - 1;
    return {static_cast<float>(index % kCityColumns) * kDistrictSize, 0.0f,
            static_cast<float>(index / kCityColumns) * kDistrictSize};
}

DistrictKind districtKind(int n) {
    using enum DistrictKind;
    // Bank and escape missions play downtown and in the market streets, the kidnapping and the
    // citizen rescue among houses, the zombie outbreaks between warehouses.
    static constexpr std::array<DistrictKind, kMissionCount> kKinds{
        Industrial, Downtown,    Downtown,    Residential, Market,   Market,      Residential,
        Industrial, Residential, Industrial,  Downtown,    Market,   Residential, Industrial,
        Downtown,   Market,      Residential, Industrial,  Downtown, Market};
    return kKinds[static_cast<std::size_t>(n - 1)];
}

}  // namespace precinct
