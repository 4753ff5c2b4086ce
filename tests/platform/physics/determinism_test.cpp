/*
 * Plays one scripted simulation twice and requires every coordinate to match exactly. Each runPile
 * call builds its own engine, scene and world, so the second run starts from scratch. Layout,
 * explosion and step change come from loop indices and constants, with no clock or random source
 * here to vary the result. Positions are compared in the order forEachObject visits them, so a
 * changed order fails too.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"

namespace precinct::testing {
namespace {

// A pile of boxes and balls dropped on a floor, with a push and a bullet-time stretch in the middle.
std::vector<glm::vec3> runPile() {
    Engine engine;
    engine.registerScene("Pile", [](Scene& s) {
        SceneObject& floor = s.create("Floor");
        floor.transform.setPosition({0, -0.5f, 0});
        floor.add<BoxCollider>().setSize({30, 1, 30});
        for (int i = 0; i < 40; ++i) {
            SceneObject& o = s.create("Piece");
            o.transform.setPosition({float(i % 4) * 0.6f, 1.0f + float(i) * 0.7f, float(i % 3) * 0.5f});
            o.transform.setEulerAngles({float(i * 13), float(i * 29), 0});
            o.add<RigidBody>();
            if (i % 2) {
                o.add<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            } else {
                o.add<SphereCollider>().setRadius(0.3f);
            }
        }
    });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 100) {
            std::vector<RigidBody*> bodies;
            engine.scene().findAll<RigidBody>(bodies);
            for (RigidBody* b : bodies) b->addExplosionForce(30, {0, 0, 0}, 10, 1, ForceMode::Impulse);
        }
        // A 1/60 s frame is not a multiple of the step. At 0.005 s it spans about 3.3 steps, so
        // some frames run three and others four, and the leftover time must carry over identically
        // in both runs.
        if (frame == 150) engine.time().setFixedStep(0.005f);
        engine.frame(1.0f / 60.0f);
    }
    std::vector<glm::vec3> positions;
    engine.scene().forEachObject([&](SceneObject& o) { positions.push_back(o.transform.position()); });
    return positions;
}

TEST(DeterminismTest, TheSameInputsTwiceGiveBitIdenticalPositions) {
    const std::vector<glm::vec3> first = runPile();
    const std::vector<glm::vec3> second = runPile();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Exact comparison on purpose: a tolerance would hide the small drift this test looks for.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
        EXPECT_EQ(first[i].z, second[i].z) << i;
    }
}

}  // namespace
}  // namespace precinct::testing
