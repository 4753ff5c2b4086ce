/*
 * Checks the built-in shapes and what bakeMesh makes of them, without a scene or a renderer. The
 * parameterised tests take each listed shape from a ShapeLibrary and check its extent, normals and
 * winding. The baker tests give a BatchGeometry its capacity with reset, bake a shape into it
 * through a matrix, and read back the vertices and indices. They cover mirroring, texture repeats,
 * running out of room and colours per material.
 */
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/gl/mesh_baker.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/gl/procedural_art.h"

namespace precinct::testing {
namespace {

struct ShapeCase {
    const char* name;
    MeshKind kind;
    // Names the mesh when kind is Custom; the other kinds leave it empty.
    std::string_view custom;
    bool flat;  // a plane: no height
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

const ShapeCase kShapes[] = {
    {"Box", MeshKind::Box, {}, false},
    {"Sphere", MeshKind::Sphere, {}, false},
    {"Capsule", MeshKind::Capsule, {}, false},
    {"Cylinder", MeshKind::Cylinder, {}, false},
    {"Plane", MeshKind::Plane, {}, true},
    {"Building", MeshKind::Custom, kBuildingMesh, false},
    {"Asphalt", MeshKind::Custom, kAsphaltMesh, false},
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {
protected:
    const MeshShape& shape() {
        const MeshShape* s = library.find(GetParam().kind, GetParam().custom);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    // Lives as long as the test, because shape() returns a reference to what find hands out.
    ShapeLibrary library;
};

TEST_P(ShapeTest, FillsTheUnitCubeCentredOnTheOrigin) {
    // The bounds start inside out, so the first vertex replaces both and no starting value can
    // pass for a real extent.
    glm::vec3 low(1e9f);
    glm::vec3 high(-1e9f);
    for (const ShapeVertex& v : shape().vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        // The plane has no height, so its y must be 0 at both ends, while x and z still run from
        // -0.5 to 0.5.
        const bool flatAxis = GetParam().flat && axis == 1;
        EXPECT_NEAR(low[axis], flatAxis ? 0.0f : -0.5f, 1e-5f) << "axis " << axis;
        EXPECT_NEAR(high[axis], flatAxis ? 0.0f : 0.5f, 1e-5f) << "axis " << axis;
    }
}

TEST_P(ShapeTest, NormalsAreUnitLength) {
    for (const ShapeVertex& v : shape().vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
}

// Every shape is convex around the origin, so a triangle facing out has its winding normal pointing
// away from the centre: both the winding and the normals it was derived from are checked.
TEST_P(ShapeTest, TrianglesFaceOutOfTheShape) {
    const MeshShape& s = shape();
    // Without indices the loop below would pass without checking anything, and a count that is no
    // multiple of three would let i + 2 run past the end.
    ASSERT_FALSE(s.indices.empty());
    ASSERT_EQ(s.indices.size() % 3, 0u);
    for (std::size_t i = 0; i < s.indices.size(); i += 3) {
        const glm::vec3 a = s.vertices[s.indices[i]].position;
        const glm::vec3 b = s.vertices[s.indices[i + 1]].position;
        const glm::vec3 c = s.vertices[s.indices[i + 2]].position;
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 centroid = (a + b + c) / 3.0f;
        // The plane passes through the origin, so its centroids lie in it and their dot product
        // with the face normal would be 0. Up stands in as the outward direction.
        const glm::vec3 outward = GetParam().flat ? glm::vec3(0, 1, 0) : centroid;
        EXPECT_GT(glm::dot(face, outward), 0.0f) << "triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMesh, ShapeTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

// An unknown name gives null and no substitute shape, so callers have to check the result for
// Custom meshes.
TEST(ShapeLibraryTest, AnUnknownCustomNameHasNoMesh) {
    ShapeLibrary library;
    EXPECT_EQ(library.find(MeshKind::Custom, "teapot"), nullptr);
    EXPECT_EQ(library.find(MeshKind::Custom, ""), nullptr);
}

// Baking through a matrix with one negative scale mirrors the triangles; they must still face out.
TEST(MeshBakerTest, AMirroredMeshStillFacesOut) {
    ShapeLibrary library;
    BatchGeometry out;
    out.reset(64, 64, 4);
    const Material material;
    // The scale has determinant -2 * 1 * 1 = -2, and a negative one reverses the winding. The
    // baker has to turn the index order back, or the triangles would face inwards.
    ASSERT_TRUE(bakeMesh(*library.find(MeshKind::Box, {}), glm::scale(glm::mat4(1.0f), {-2, 1, 1}),
                         std::span(&material, 1), out));
    for (std::size_t i = 0; i < out.indices.size(); i += 3) {
        const glm::vec3 a = out.vertices[out.indices[i]].position;
        const glm::vec3 b = out.vertices[out.indices[i + 1]].position;
        const glm::vec3 c = out.vertices[out.indices[i + 2]].position;
        // The sum is three times the centroid, and only its sign matters here. It points outwards
        // because the scaled box is still centred on the origin.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.0f) << "triangle " << i / 3;
        EXPECT_GT(glm::dot(out.vertices[out.indices[i]].normal, a + b + c), 0.0f) << "triangle " << i / 3;
    }
}

// Window bays are 3.5 m wide and 3.2 m high whatever the block's size.
TEST(MeshBakerTest, BuildingWindowsRepeatInMetres) {
    ShapeLibrary library;
    BatchGeometry out;
    out.reset(64, 64, 4);
    const Material material;
    const glm::vec3 size{14.0f, 32.0f, 7.0f};
    ASSERT_TRUE(bakeMesh(*library.find(MeshKind::Custom, kBuildingMesh), glm::scale(glm::mat4(1.0f), size),
                         std::span(&material, 1), out));
    glm::vec2 frontHigh(0.0f);  // the wall facing -Z spans x
    glm::vec2 sideHigh(0.0f);   // the wall facing +X spans z
    for (const GpuVertex& v : out.vertices) {
        // The walls' normals lie along the axes, so half a unit is enough to tell one wall from
        // the others.
        if (v.normal.z < -0.5f) frontHigh = glm::max(frontHigh, v.uv);
        if (v.normal.x > 0.5f) sideHigh = glm::max(sideHigh, v.uv);
    }
    // One unit of uv is one bay, so the front wall should reach 14 / 3.5 = 4 across and 32 / 3.2 =
    // 10 up, and the side wall 7 / 3.5 = 2 across.
    EXPECT_NEAR(frontHigh.x, size.x / 3.5f, 1e-4f);
    EXPECT_NEAR(frontHigh.y, size.y / 3.2f, 1e-4f);
    EXPECT_NEAR(sideHigh.x, size.z / 3.5f, 1e-4f);
}

TEST(MeshBakerTest, AMeshThatDoesNotFitIsRefusedWhole) {
    ShapeLibrary library;
    const MeshShape& box = *library.find(MeshKind::Box, {});
    BatchGeometry out;
    // Room for one box and three vertices more, with indices to spare, so it is the vertices that
    // run out on the second box.
    out.reset(box.vertices.size() + 3, 1000, 4);
    const Material material;
    EXPECT_TRUE(bakeMesh(box, glm::mat4(1.0f), std::span(&material, 1), out));
    EXPECT_FALSE(bakeMesh(box, glm::mat4(1.0f), std::span(&material, 1), out));
    // The refused box must leave nothing behind: part of its vertices or indices would corrupt
    // whatever is drawn from this geometry.
    EXPECT_EQ(out.vertices.size(), box.vertices.size());
    EXPECT_EQ(out.indices.size(), box.indices.size());
}

// The building's second material colours the roof; with one material the roof takes the walls' colour.
TEST(MeshBakerTest, TheSecondMaterialColoursTheRoof) {
    ShapeLibrary library;
    const MeshShape& building = *library.find(MeshKind::Custom, kBuildingMesh);
    // Both materials exist in each pass, but the span shows the baker only the first materialCount
    // of them.
    for (const std::size_t materialCount : {1u, 2u}) {
        const Material materials[2] = {{{1, 0, 0, 1}}, {{0, 0, 1, 1}}};
        BatchGeometry out;
        out.reset(64, 64, 4);
        ASSERT_TRUE(bakeMesh(building, glm::mat4(1.0f), std::span(materials, materialCount), out));
        for (const GpuVertex& v : out.vertices) {
            // The roof is told by its upward normal. Red bakes to 255 in byte 0 and 0 in byte 2,
            // and blue to the reverse, so these two bytes show which material was used.
            const bool roof = v.normal.y > 0.5f;
            const bool blue = roof && materialCount == 2;
            EXPECT_EQ(v.colour[0], blue ? 0 : 255) << materialCount << " materials";
            EXPECT_EQ(v.colour[2], blue ? 255 : 0) << materialCount << " materials";
        }
    }
}

}  // namespace
}  // namespace precinct::testing
