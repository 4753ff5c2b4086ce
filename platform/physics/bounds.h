/*
 * An axis-aligned box kept as two corners, with tests and growth done per axis. A default box is
 * the single point at the origin, and growing it keeps the origin inside, so start from a first
 * point or box when enclosing others.
 */
#pragma once
// An axis-aligned box in world space, in metres.
#include <glm/glm.hpp>

namespace precinct {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    glm::vec3 extents() const { return (max - min) * 0.5f; }
    // Points on the faces count as inside.
    bool contains(glm::vec3 p) const {
        return p.x >= min.x && p.y >= min.y && p.z >= min.z && p.x <= max.x && p.y <= max.y && p.z <= max.z;
    }
    // Touching counts: x ranges 0..1 and 1..2 overlap.
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    void encapsulate(glm::vec3 p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void encapsulate(const Bounds& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
};

}  // namespace precinct
