#pragma once
// Triangles for a mesh collider, in the owning object's local frame. A front face is the side its
// normal cross(b - a, c - a) points to (clockwise winding seen from the front, in the game's frame);
// ray casts pass through back faces. Shared between colliders; immutable once handed to one.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/bounds.h"

namespace precinct {

struct TriangleMesh {
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle, each < vertices.size()

    std::size_t triangleCount() const { return indices.size() / 3; }
    Bounds localBounds() const;
    // At least one triangle, every index in range, every vertex finite.
    bool valid() const;
};

}  // namespace precinct
