/*
 * Builds a navigation mesh from the colliders in a scene and checks which of them shape it. Each
 * case stands one configured obstacle on a box ground, requests a rebuild, runs one frame and then
 * probes the mesh at two places. The table row sets the obstacle up and says whether it should
 * leave a hole.
 */
#include <string>

#include <gtest/gtest.h>

#include "nav_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace precinct::testing {
namespace {

// Ground from a static box collider, and one obstacle 2 m high standing on it at the origin: whether the
// rebuilt mesh keeps the ground under the obstacle free says whether the obstacle took part.
struct ObstacleCase {
    const char* name;
    void (*add)(SceneObject& obstacle);
    bool blocks;
};

const ObstacleCase kObstacleCases[] = {
    {"StaticBox",
     [](SceneObject& o) {
         o.add<BoxCollider>().setSize({3, 2, 3});
     },
     true},
    {"StaticSphere", [](SceneObject& o) { o.add<SphereCollider>().setRadius(1.5f); }, true},
    {"StaticCapsule",
     [](SceneObject& o) {
         auto& c = o.add<CapsuleCollider>();
         // With the height twice the radius no cylinder is left between the caps: the same space
         // as the sphere's.
         c.setRadius(1.5f);
         c.setHeight(3);
     },
     true},
    {"Trigger",
     [](SceneObject& o) {
         auto& c = o.add<BoxCollider>();
         c.setSize({3, 2, 3});
         c.setTrigger(true);
     },
     false},
    {"OnAnNpcLayer",
     [](SceneObject& o) {
         o.setLayer(layer::kNpc);
         o.add<BoxCollider>().setSize({3, 2, 3});
     },
     false},
    {"WithABody",
     [](SceneObject& o) {
         o.add<RigidBody>().setKinematic(true);
         o.add<BoxCollider>().setSize({3, 2, 3});
     },
     false},
    {"Disabled",
     [](SceneObject& o) {
         o.add<BoxCollider>().setSize({3, 2, 3});
         o.get<BoxCollider>()->setEnabled(false);
     },
     false},
};

class StaticColliderGeometryTest : public NavTest, public ::testing::WithParamInterface<ObstacleCase> {
protected:
    // Made after the fixture's base, which holds the engine, and destroyed before it, so the
    // engine outlives the world.
    PhysicsWorld physics{engine};
};

TEST_P(StaticColliderGeometryTest, OnlyEnabledSolidStaticCollidersOnWalkableLayersShapeTheMesh) {
    SceneObject& ground = scene().create("Ground");
    ground.transform.setPosition({0, -0.1f, 0});
    ground.add<BoxCollider>().setSize({20, 0.2f, 20});
    SceneObject& obstacle = scene().create("Obstacle");
    obstacle.transform.setPosition({0, 1, 0});
    GetParam().add(obstacle);

    nav.requestRebuild();
    frames(1);
    ASSERT_TRUE(nav.hasMesh());
    // The probe reaches neither free ground beside the obstacle nor its top: the sphere, narrowest
    // at y = 0, is still about 1.1 m in radius there.
    EXPECT_EQ(nav.nearestPoint({0, 0, 0}, {0.3f, 0.5f, 0.3f}).has_value(), !GetParam().blocks);
    // Without this a mesh lacking the ground would pass the blocking cases.
    EXPECT_TRUE(nav.nearestPoint({7, 0, 7}, {0.3f, 0.5f, 0.3f}));
}

INSTANTIATE_TEST_SUITE_P(Obstacles, StaticColliderGeometryTest, ::testing::ValuesIn(kObstacleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
