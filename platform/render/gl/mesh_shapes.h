#pragma once
// The meshes the renderer draws, built from code once: the primitives of MeshKind and the custom
// meshes of procedural_art.h. Each fills the unit cube centred on the origin, so an object's scale is
// its size in metres:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 1, capped
//   Capsule   diameter 1, height 1: a cylinder over the middle half, rounded ends over the rest (the
//             ends are half-spheres squashed to a quarter of the height, so a tall thin capsule
//             keeps round-looking ends)
//   Plane     1 x 1 in the XZ plane through the centre, seen from above only
// The bullet-mark decals are textured planes.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/texture_kind.h"
#include "platform/render/mesh_renderer.h"

namespace precinct {

struct ShapeVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, pointing out of the shape
    glm::vec2 uv{0.0f};
    // For textures that repeat in metres: the object-scale axis (0 x, 1 y, 2 z) that multiplies u and
    // v, or -1 to keep the coordinate as it is.
    std::int8_t uScaleAxis = -1;
    std::int8_t vScaleAxis = -1;
    std::uint8_t part = 0;  // the material that colours it (the last one when the renderer has fewer)
    float shade = 1;        // multiplies that colour: the vertex colour
};

struct MeshShape {
    std::vector<ShapeVertex> vertices;
    // Triangles; for each, (b - a) x (c - a) points the way its vertex normals do (out of the shape).
    std::vector<std::uint32_t> indices;
    TextureKind texture = TextureKind::None;
    glm::vec2 metresPerRepeat{1.0f};  // for the coordinates that scale with the object
    // Lies on a surface: always blended, drawn pulled towards the camera, batched whatever its cell.
    bool decal = false;
};

class ShapeLibrary {
public:
    static constexpr int kRoundSlices = 16;  // around spheres, cylinders and capsules
    static constexpr int kSphereStacks = 10;
    static constexpr int kCapStacks = 4;  // per rounded end of a capsule

    ShapeLibrary();

    // The mesh a renderer shows; null for a custom name the renderer does not make.
    const MeshShape* find(MeshKind kind, std::string_view customName) const;
    const MeshShape* find(const MeshRenderer& renderer) const {
        return find(renderer.mesh, renderer.customMesh);
    }

private:
    std::array<MeshShape, 5> primitives_;  // indexed by MeshKind, Custom excluded
    MeshShape building_;
    MeshShape asphalt_;
    std::array<MeshShape, 5> marks_;  // stone, metal, wood, glass, dirt
};

}  // namespace precinct
