#include "platform/render/gl/mesh_shapes.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/gl/procedural_art.h"

namespace precinct {
namespace {

// Metres one window bay spans across and up a building's wall.
constexpr glm::vec2 kWindowBay{3.5f, 3.2f};
// Metres one repeat of the asphalt grain covers.
constexpr glm::vec2 kAsphaltRepeat{8.0f, 8.0f};
// A wall texel of the window texture: the roof samples it, so roofs show the plain roof colour.
constexpr glm::vec2 kPlainWallTexel{0.02f, 0.02f};
// Triangles smaller than this (the rings that close round shapes at a pole) are left out.
constexpr float kMinTwiceArea = 1e-9f;

struct FaceStyle {
    bool drawn = true;
    std::uint8_t part = 0;
    bool metricUv = false;  // u and v scale with the object along the face's axes
    bool fixedUv = false;   // every vertex samples `uv`
    glm::vec2 uv = kPlainWallTexel;
};

glm::vec3 axisVector(int axis) {
    glm::vec3 v(0.0f);
    v[axis] = 1;
    return v;
}

// Triangle (a, b, c) wound to face the way its vertices' normals do; dropped when it has no area.
void addTriangle(MeshShape& shape, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const ShapeVertex& va = shape.vertices[a];
    const ShapeVertex& vb = shape.vertices[b];
    const ShapeVertex& vc = shape.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::length(face) < kMinTwiceArea) return;
    const bool outward = glm::dot(face, va.normal + vb.normal + vc.normal) >= 0;
    shape.indices.insert(shape.indices.end(), {a, outward ? b : c, outward ? c : b});
}

// The six faces of the unit box, each styled by `style(axis, sign)`.
template <class Style>
void addBox(MeshShape& shape, Style style) {
    for (int axis = 0; axis < 3; ++axis) {
        for (const float sign : {-1.0f, 1.0f}) {
            const FaceStyle s = style(axis, sign);
            if (!s.drawn) continue;
            // Side faces run v up the wall; the top and bottom run u along x and v along z.
            const int uAxis = axis == 1 ? 0 : (axis == 0 ? 2 : 0);
            const int vAxis = axis == 1 ? 2 : 1;
            const glm::vec3 normal = axisVector(axis) * sign;
            const auto first = static_cast<std::uint32_t>(shape.vertices.size());
            for (const glm::vec2 corner : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f),
                                           glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
                ShapeVertex v;
                v.position = normal * 0.5f + axisVector(uAxis) * corner.x + axisVector(vAxis) * corner.y;
                v.normal = normal;
                v.uv = s.fixedUv ? s.uv : corner + 0.5f;
                if (s.metricUv) {
                    v.uScaleAxis = static_cast<std::int8_t>(uAxis);
                    v.vScaleAxis = static_cast<std::int8_t>(vAxis);
                }
                v.part = s.part;
                shape.vertices.push_back(v);
            }
            addTriangle(shape, first, first + 1, first + 2);
            addTriangle(shape, first, first + 2, first + 3);
        }
    }
}

// One ring of a shape of revolution: its radius and height, and the normal's outward and up parts.
struct Ring {
    float radius;
    float y;
    glm::vec2 normal;  // (outward, up), unit length
};

// Revolves the rings about +Y and joins consecutive ones with quads.
void addLathe(MeshShape& shape, const std::vector<Ring>& rings) {
    const auto first = static_cast<std::uint32_t>(shape.vertices.size());
    constexpr int kColumns = ShapeLibrary::kRoundSlices + 1;
    for (const Ring& ring : rings) {
        for (int j = 0; j < kColumns; ++j) {
            const float angle = glm::two_pi<float>() * static_cast<float>(j) / ShapeLibrary::kRoundSlices;
            const glm::vec3 around{std::cos(angle), 0.0f, std::sin(angle)};
            ShapeVertex v;
            v.position = around * ring.radius + glm::vec3(0.0f, ring.y, 0.0f);
            v.normal = glm::normalize(around * ring.normal.x + glm::vec3(0.0f, ring.normal.y, 0.0f));
            v.uv = {static_cast<float>(j) / ShapeLibrary::kRoundSlices, ring.y + 0.5f};
            shape.vertices.push_back(v);
        }
    }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i) {
        for (int j = 0; j < ShapeLibrary::kRoundSlices; ++j) {
            const auto a = first + static_cast<std::uint32_t>(i * kColumns + j);
            const auto b = a + kColumns;
            addTriangle(shape, a, b, a + 1);
            addTriangle(shape, a + 1, b, b + 1);
        }
    }
}

// A flat disc closing a cylinder at height y, facing up (sign 1) or down (-1).
void addDisc(MeshShape& shape, float y, float sign) {
    const auto centre = static_cast<std::uint32_t>(shape.vertices.size());
    ShapeVertex middle;
    middle.position = {0.0f, y, 0.0f};
    middle.normal = {0.0f, sign, 0.0f};
    middle.uv = {0.5f, 0.5f};
    shape.vertices.push_back(middle);
    for (int j = 0; j <= ShapeLibrary::kRoundSlices; ++j) {
        const float angle = glm::two_pi<float>() * static_cast<float>(j) / ShapeLibrary::kRoundSlices;
        ShapeVertex v = middle;
        v.position = {0.5f * std::cos(angle), y, 0.5f * std::sin(angle)};
        v.uv = {0.5f + v.position.x, 0.5f + v.position.z};
        shape.vertices.push_back(v);
    }
    for (int j = 0; j < ShapeLibrary::kRoundSlices; ++j) {
        const auto a = centre + 1 + static_cast<std::uint32_t>(j);
        addTriangle(shape, centre, a, a + 1);
    }
}

MeshShape makeBox() {
    MeshShape shape;
    addBox(shape, [](int, float) { return FaceStyle{}; });
    return shape;
}

MeshShape makeSphere() {
    std::vector<Ring> rings;
    for (int i = 0; i <= ShapeLibrary::kSphereStacks; ++i) {
        const float polar = glm::pi<float>() * static_cast<float>(i) / ShapeLibrary::kSphereStacks;
        rings.push_back({0.5f * std::sin(polar), 0.5f * std::cos(polar), {std::sin(polar), std::cos(polar)}});
    }
    MeshShape shape;
    addLathe(shape, rings);
    return shape;
}

MeshShape makeCylinder() {
    MeshShape shape;
    addLathe(shape, {{0.5f, 0.5f, {1.0f, 0.0f}}, {0.5f, -0.5f, {1.0f, 0.0f}}});
    addDisc(shape, 0.5f, 1.0f);
    addDisc(shape, -0.5f, -1.0f);
    return shape;
}

MeshShape makeCapsule() {
    // Each end is a half-sphere of radius 0.5 squashed to 0.25 high; its normals are those of the
    // squashed surface: (cos a / 0.5, sin a / 0.25) normalised.
    std::vector<Ring> rings;
    for (const float end : {1.0f, -1.0f}) {
        for (int k = 0; k <= ShapeLibrary::kCapStacks; ++k) {
            const float t =
                static_cast<float>(end > 0 ? ShapeLibrary::kCapStacks - k : k) / ShapeLibrary::kCapStacks;
            const float a = glm::half_pi<float>() * t * end;
            const glm::vec2 normal = glm::normalize(glm::vec2(std::cos(a), 2.0f * std::sin(a)));
            rings.push_back({0.5f * std::cos(a), 0.25f * end + 0.25f * std::sin(a), normal});
        }
    }
    MeshShape shape;
    addLathe(shape, rings);
    return shape;
}

MeshShape makePlane() {
    MeshShape shape;
    for (const glm::vec2 corner :
         {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)}) {
        ShapeVertex v;
        v.position = {corner.x, 0.0f, corner.y};
        v.normal = {0.0f, 1.0f, 0.0f};
        v.uv = corner + 0.5f;
        shape.vertices.push_back(v);
    }
    addTriangle(shape, 0, 1, 2);
    addTriangle(shape, 0, 2, 3);
    return shape;
}

MeshShape makeBuilding() {
    MeshShape shape;
    shape.texture = TextureKind::Windows;
    shape.metresPerRepeat = kWindowBay;
    addBox(shape, [](int axis, float sign) {
        FaceStyle s;
        if (axis != 1) {
            s.metricUv = true;
        } else if (sign > 0) {
            s.part = 1;
            s.fixedUv = true;
        } else {
            s.drawn = false;
        }
        return s;
    });
    return shape;
}

MeshShape makeAsphalt() {
    MeshShape shape;
    shape.texture = TextureKind::Asphalt;
    shape.metresPerRepeat = kAsphaltRepeat;
    addBox(shape, [](int, float) {
        FaceStyle s;
        s.metricUv = true;
        return s;
    });
    return shape;
}

MeshShape makeMark(TextureKind texture) {
    MeshShape shape = makePlane();
    shape.texture = texture;
    shape.decal = true;
    return shape;
}

}  // namespace

ShapeLibrary::ShapeLibrary()
    : primitives_{makeBox(), makeSphere(), makeCapsule(), makeCylinder(), makePlane()},
      building_(makeBuilding()),
      asphalt_(makeAsphalt()),
      marks_{makeMark(TextureKind::StoneMark), makeMark(TextureKind::MetalMark),
             makeMark(TextureKind::WoodMark), makeMark(TextureKind::GlassMark),
             makeMark(TextureKind::DirtMark)} {
    static_assert(static_cast<int>(MeshKind::Box) == 0 && static_cast<int>(MeshKind::Sphere) == 1 &&
                  static_cast<int>(MeshKind::Capsule) == 2 && static_cast<int>(MeshKind::Cylinder) == 3 &&
                  static_cast<int>(MeshKind::Plane) == 4 && static_cast<int>(MeshKind::Custom) == 5);
}

const MeshShape* ShapeLibrary::find(MeshKind kind, std::string_view customName) const {
    if (kind != MeshKind::Custom) {
        const auto index = static_cast<std::size_t>(kind);
        return index < primitives_.size() ? &primitives_[index] : nullptr;
    }
    if (customName == kBuildingMesh) return &building_;
    if (customName == kAsphaltMesh) return &asphalt_;
    if (customName == kStoneMarkMesh) return &marks_[0];
    if (customName == kMetalMarkMesh) return &marks_[1];
    if (customName == kWoodMarkMesh) return &marks_[2];
    if (customName == kGlassMarkMesh) return &marks_[3];
    if (customName == kDirtMarkMesh) return &marks_[4];
    return nullptr;
}

}  // namespace precinct
