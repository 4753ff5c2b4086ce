/*
 * Turns a shape into world-space vertices and indices at the end of a batch. worldMatrix() builds
 * the object's matrix from the whole parent chain, and bakeMesh() applies it to each vertex, so
 * the batch can be drawn without a matrix per object.
 */
#include "platform/render/gl/mesh_baker.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/transform.h"

namespace precinct {
namespace {

glm::mat4 localMatrix(const Transform& t) {
    // Scale applies first, then rotation, then translation.
    return glm::scale(glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()),
                      t.localScale());
}

}  // namespace

glm::mat4 worldMatrix(const Transform& transform) {
    glm::mat4 m = localMatrix(transform);
    // Each ancestor multiplies from the left, so the root's transform is applied last.
    for (const Transform* p = transform.parent(); p; p = p->parent()) m = localMatrix(*p) * m;
    return m;
}

bool bakeMesh(const MeshShape& shape, const glm::mat4& world, std::span<const Material> materials,
              BatchGeometry& out) {
    if (!out.fits(shape.vertices.size(), shape.indices.size())) return false;
    const glm::mat3 linear(world);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1),
    // the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    const glm::vec3 scale{glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])};
    // Taken before anything is appended, since the shape's own indices count from 0.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    const std::size_t lastPart = materials.size() - 1;
    for (const ShapeVertex& v : shape.vertices) {
        GpuVertex g;
        g.position = glm::vec3(world * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normalMatrix * v.normal;
        const float length = glm::length(n);
        g.normal = length > 0 ? n / length : v.normal;
        // Parts beyond the material list use the last material: part 3 with two materials reads
        // index 1.
        const glm::vec4 colour = materials[std::min<std::size_t>(v.part, lastPart)].color;
        g.colour = packVertexColour({glm::vec3(colour) * v.shade, colour.w});
        g.uv = v.uv;
        // Stretched objects repeat their texture instead of stretching it: scale 6 at 2 m per
        // repeat turns u = 1 into 3.
        if (v.uScaleAxis >= 0) g.uv.x *= scale[v.uScaleAxis] / shape.metresPerRepeat.x;
        if (v.vScaleAxis >= 0) g.uv.y *= scale[v.vScaleAxis] / shape.metresPerRepeat.y;
        out.vertices.push_back(g);
    }
    // A mirroring matrix turns the triangles inside out; swapping two corners turns them back.
    const bool mirrored = glm::determinant(linear) < 0;
    for (std::size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
        out.indices.push_back(base + shape.indices[i]);
        out.indices.push_back(base + shape.indices[mirrored ? i + 2 : i + 1]);
        out.indices.push_back(base + shape.indices[mirrored ? i + 1 : i + 2]);
    }
    return true;
}

}  // namespace precinct
