/*
 * Computes a mesh's local bounding box, default bounds when it has no vertices, and checks its
 * triangle data.
 */
#include "platform/physics/triangle_mesh.h"

#include "platform/physics/internal/frame.h"

namespace precinct {

Bounds TriangleMesh::localBounds() const {
    if (vertices.empty()) return {};
    Bounds b{vertices[0], vertices[0]};
    for (glm::vec3 v : vertices) b.encapsulate(v);
    return b;
}

bool TriangleMesh::valid() const {
    // Seven indices fail here, since 7 % 3 leaves 1.
    if (indices.empty() || indices.size() % 3 != 0) return false;
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) return false;
    for (glm::vec3 v : vertices)
        if (!physics_detail::finite(v)) return false;
    return true;
}

}  // namespace precinct
