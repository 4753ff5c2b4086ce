/*
 * Gathers shapes into one list per kind for the mesh build, with triangles pointing into a shared
 * vertex array, so the indices hold until clear empties the lists together.
 */
#include "platform/navigation/nav_geometry.h"

namespace precinct {

void NavGeometry::addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, int layer) {
    // Taken before the insert: with 6 vertices stored, the new triangle gets 6, 7 and 8.
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), {a, b, c});
    triangles_.push_back({first, first + 1, first + 2, layer});
}

void NavGeometry::addMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                          int layer) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    const auto count = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Checked against this mesh's own count, before the shift by `first`: with 4 vertices,
        // index 4 would name a vertex of another mesh or none. One or two indices left over at the
        // end are ignored.
        if (a >= count || b >= count || c >= count) continue;
        triangles_.push_back({first + a, first + b, first + c, layer});
    }
}

void NavGeometry::addBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation, int layer) {
    boxes_.push_back({center, halfExtents, rotation, layer});
}

void NavGeometry::addSphere(glm::vec3 center, float radius, int layer) {
    spheres_.push_back({center, radius, layer});
}

void NavGeometry::addCapsule(glm::vec3 a, glm::vec3 b, float radius, int layer) {
    capsules_.push_back({a, b, radius, layer});
}

void NavGeometry::clear() {
    vertices_.clear();
    triangles_.clear();
    boxes_.clear();
    spheres_.clear();
    capsules_.clear();
}

}  // namespace precinct
