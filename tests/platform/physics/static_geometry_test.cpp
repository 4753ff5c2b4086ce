/*
 * Walks the solid static colliders of a scene through a visitor and checks the plain shapes it
 * receives: boxes, capsules and world-space triangles. Each test makes a small scene, calls the
 * walk without a step and keeps what the visitor saw in local variables for the checks. Filtering
 * and order are tested by name, the geometry by numbers that include the object's position,
 * rotation and scale.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class StaticGeometryTest : public PhysicsTest {
protected:
    // Records names in the order of the visits, so callers can check the order as well as the
    // selection.
    std::vector<std::string> visitedNames(LayerMask layers = kAllLayers) {
        std::vector<std::string> names;
        physics.forEachStaticCollider([&](const StaticShape& s) { names.push_back(s.object->name); }, layers);
        return names;
    }
};

// Of the six objects, the trigger, the crate with a body and the box with its collider disabled
// must be skipped; the last two names show that the walk goes on after a skipped one.
TEST_F(StaticGeometryTest, OnlyEnabledSolidStaticCollidersInTheLayersAreVisitedInCreationOrder) {
    staticBox({0, 0, 0}, glm::vec3(1), "Wall");
    triggerBox({0, 0, 0}, glm::vec3(1), "Volume");
    dynamicBox({0, 0, 0}, glm::vec3(1), "Crate");
    staticBox({0, 0, 0}, glm::vec3(1), "Off").get<BoxCollider>()->setEnabled(false);
    staticBox({0, 0, 0}, glm::vec3(1), "Npc").setLayer(layer::kNpc);
    staticBox({0, 0, 0}, glm::vec3(1), "Floor");
    EXPECT_THAT(visitedNames(), ElementsAre("Wall", "Npc", "Floor"));
    EXPECT_THAT(visitedNames(kAllLayers & ~layerBit(layer::kNpc)), ElementsAre("Wall", "Floor"));
}

TEST_F(StaticGeometryTest, ABoxComesWithItsWorldPoseAndScaledHalfExtents) {
    SceneObject& wall = staticBox({3, 1, -2}, {2, 4, 6});
    wall.transform.setEulerAngles({0, 90, 0});
    wall.transform.setLocalScale({1, 0.5f, 1});
    StaticShape seen;
    physics.forEachStaticCollider([&](const StaticShape& s) { seen = s; });
    EXPECT_EQ(seen.kind, StaticShape::Kind::Box);
    EXPECT_NEAR(glm::length(seen.center - glm::vec3(3, 1, -2)), 0, 1e-5f);
    // Half of (2, 4, 6) is (1, 2, 3), and the scale halves y to give (1, 1, 3). The extents stay
    // in the box's own axes: the 90 degree turn is carried by the rotation and does not swap x and
    // z.
    EXPECT_NEAR(glm::length(seen.halfExtents - glm::vec3(1, 1, 3)), 0, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(seen.rotation, wall.transform.rotation())), 1, 1e-5f);
}

TEST_F(StaticGeometryTest, ACapsuleComesAsItsSegmentAndRadius) {
    SceneObject& post = scene().create("Post");
    post.transform.setPosition({0, 2, 0});
    auto& capsule = post.add<CapsuleCollider>();
    capsule.setRadius(0.5f);
    capsule.setHeight(3);
    StaticShape seen;
    physics.forEachStaticCollider([&](const StaticShape& s) { seen = s; });
    EXPECT_EQ(seen.kind, StaticShape::Kind::Capsule);
    EXPECT_NEAR(seen.radius, 0.5f, 1e-6f);
    // The height of 3 includes two caps of 0.5, which leaves a segment of 2 about y = 2: from 1 to
    // 3. Which end comes first is left open.
    EXPECT_NEAR(std::min(seen.p0.y, seen.p1.y), 1.0f, 1e-5f);
    EXPECT_NEAR(std::max(seen.p0.y, seen.p1.y), 3.0f, 1e-5f);
}

TEST_F(StaticGeometryTest, AMeshComesAsWorldSpaceTriangles) {
    SceneObject& ramp = scene().create("Ramp");
    ramp.transform.setPosition({10, 0, 0});
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    mesh->indices = {0, 1, 2};
    ramp.add<MeshCollider>().setMesh(mesh);
    std::vector<glm::vec3> corners;
    physics.forEachStaticCollider([&](const StaticShape& s) {
        EXPECT_EQ(s.kind, StaticShape::Kind::Triangles);
        // Copies the corners into a vector of the test's own, so the check after the walk does not
        // rely on the shape.
        corners.assign(s.triangles.begin(), s.triangles.end());
    });
    EXPECT_THAT(corners, ElementsAre(glm::vec3(10, 0, 0), glm::vec3(10, 0, 1), glm::vec3(11, 0, 0)));
}

TEST_F(StaticGeometryTest, ATerrainComesAsUpFacingCellTriangles) {
    SceneObject& field = scene().create("Terrain");
    field.transform.setPosition({-5, 1, -5});
    field.add<Terrain>().setHeights(3, 3, {10, 10}, {0, 0, 0, 0, 1, 0, 0, 0, 0});
    field.add<TerrainCollider>();
    std::size_t triangles = 0;
    physics.forEachStaticCollider([&](const StaticShape& s) {
        // Every three points form a triangle. The count is kept across visits, so the total holds
        // whether the terrain arrives as one shape or several.
        for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3) {
            const glm::vec3 a = s.triangles[i], b = s.triangles[i + 1], c = s.triangles[i + 2];
            EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f);
            // The samples run from 0 to 1 and the object stands at y = 1, so corners lie between 1
            // and 2.
            EXPECT_GE(a.y, 1.0f - 1e-5f);
            EXPECT_LE(a.y, 2.0f + 1e-5f);
            ++triangles;
        }
    });
    EXPECT_EQ(triangles, 2u * 2u * 2u) << "two per cell";
}

}  // namespace
}  // namespace precinct::testing
