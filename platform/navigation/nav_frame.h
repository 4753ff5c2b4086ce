#pragma once
// Where the game's frame meets Recast's; private to platform/navigation, and the only place that
// converts between them.
//
// The game's frame is left-handed (+X right, +Y up, +Z forward); Recast and Detour are right-handed
// with +Y up. Mirroring Z maps one onto the other: the game point (x, y, z) is the Recast point
// (x, y, -z), and the same holds for directions. Mirroring reverses windings and turning senses, so the
// navigation code relies on neither: walkability comes from how level a surface is, and yaw is
// measured back in the game's frame.
//
// The mesh also sits at an origin offset: world = mesh + offset. A world recentre that moves every
// object by d adds d to the offset, so the mesh moves with the world without being rebuilt and agent
// positions on it stay the same.
#include <glm/glm.hpp>

namespace precinct {

struct NavFrame {
    glm::vec3 offset{0.0f};

    glm::vec3 toMesh(glm::vec3 world) const { return world - offset; }
    glm::vec3 toWorld(glm::vec3 mesh) const { return mesh + offset; }

    void toRecast(glm::vec3 world, float out[3]) const {
        const glm::vec3 m = toMesh(world);
        out[0] = m.x;
        out[1] = m.y;
        out[2] = -m.z;
    }
    glm::vec3 fromRecast(const float* p) const { return toWorld(directionFromRecast(p)); }

    // Directions and extents carry no offset.
    static void directionToRecast(glm::vec3 d, float out[3]) {
        out[0] = d.x;
        out[1] = d.y;
        out[2] = -d.z;
    }
    static glm::vec3 directionFromRecast(const float* d) { return {d[0], d[1], -d[2]}; }
};

}  // namespace precinct
