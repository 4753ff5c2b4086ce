#pragma once
// A path found on the navigation mesh without an agent (Navigation::findPath), as the corners an
// agent would walk through, in world space. Holds its corners inline: filling one never allocates.
#include <array>
#include <span>

#include <glm/glm.hpp>

#include "platform/navigation/nav_path_status.h"

namespace precinct {

struct NavPath {
    // A search follows at most this many mesh polygons; a longer way is cut there and reads Partial.
    static constexpr int kMaxPolygons = 256;
    // Corners a path of kMaxPolygons polygons can have: one per polygon crossed, and the start.
    static constexpr int kMaxCorners = kMaxPolygons + 1;

    // None: no corners. Complete: the last corner is the destination's mesh point. Partial: the
    // destination cannot be reached and the last corner is the reachable mesh point nearest it.
    NavPathStatus status = NavPathStatus::None;
    int cornerCount = 0;
    std::array<glm::vec3, kMaxCorners> cornerPoints{};

    // From the start's mesh point to the end, at least two while status is not None.
    std::span<const glm::vec3> corners() const {
        return {cornerPoints.data(), static_cast<std::size_t>(cornerCount)};
    }
    // Corner to corner, in metres; 0 without a path.
    float length() const {
        float total = 0.0f;
        for (int i = 1; i < cornerCount; ++i)
            total += glm::length(cornerPoints[static_cast<std::size_t>(i)] -
                                 cornerPoints[static_cast<std::size_t>(i - 1)]);
        return total;
    }
    void clear() {
        status = NavPathStatus::None;
        cornerCount = 0;
    }
};

}  // namespace precinct
