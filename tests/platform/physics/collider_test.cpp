/*
 * Runs colliders through a physics world and checks them by ray casts, bounds, resting positions
 * and a journal of contact callbacks. Most tests set up a small scene, step it, change a shape, a
 * body or the hierarchy and look again. Some cast a ray straight after the change, without a step,
 * so a query has to see the new state by itself. Distances rest on a step of 0.02 s: 50 steps are
 * one second.
 */
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/physics/mesh_collider.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class ColliderTest : public PhysicsTest {};

TEST_F(ColliderTest, AZeroSizedColliderIsSkippedWithOneLogLineAndComesBackWhenFixed) {
    // Counted before the box exists, so the one line allowed covers its creation and all three
    // steps: a warning repeated per step would fail.
    const std::size_t before = logLines();
    SceneObject& flat = staticBox({0, 0, 0}, {1, 0, 1}, "Flat");
    staticBox({5, 0, 0}, glm::vec3(1), "Fine");
    steps(3);
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}));
    EXPECT_TRUE(physics.raycast({5, 5, 0}, {0, -1, 0})) << "the rest of the scene is unaffected";
    flat.get<BoxCollider>()->setSize({1, 1, 1});
    // No step lies between the new size and the ray, so the query itself has to bring the skipped
    // collider back.
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(ColliderTest, BoundsFollowTheTransformAndTheShape) {
    SceneObject& o = staticBox({1, 2, 3}, {2, 4, 6});
    o.transform.setEulerAngles({0, 90, 0});
    const Bounds b = o.get<BoxCollider>()->bounds();
    // Half the depth of 6 reaches 3 to each side of x = 1, so the minimum is -2; half the width of
    // 2 now lies along Z and gives 3 + 1 = 4.
    EXPECT_NEAR(b.min.x, 1 - 3, 1e-4f) << "turned a quarter, the box's depth lies along X";
    EXPECT_NEAR(b.max.z, 3 + 1, 1e-4f);
    EXPECT_NEAR(b.min.y, 0, 1e-4f);
    EXPECT_TRUE(b.contains({1, 2, 3}));
    EXPECT_FALSE(b.contains({1, 4.1f, 3}));
}

TEST_F(ColliderTest, ACapsulesLowestPointIsTheBottomOfItsBounds) {
    SceneObject& player = scene().create("Player");
    player.transform.setPosition({0, 10, 0});
    auto& capsule = player.add<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(2);
    capsule.setCenter({0, 1, 0});
    // The height includes both caps: the middle is at 10 + 1 = 11 and half of 2 reaches down to
    // 10. Were the radius added on top, the bottom would be at 9.6.
    EXPECT_NEAR(capsule.bounds().min.y, 10.0f, 1e-5f);
    EXPECT_NEAR(capsule.bounds().max.y, 12.0f, 1e-5f);
}

TEST_F(ColliderTest, ShrinkingACapsuleAtRunTimeLowersTheBodyResting) {
    ground();
    SceneObject& player = scene().create("Player");
    player.transform.setPosition({0, 1, 0});
    // Keeps the capsule upright. Lying on its side it would rest at its radius, 0.4, and the
    // heights below would not hold.
    player.add<RigidBody>().setFreezeRotation(true);
    auto& capsule = player.add<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(2);
    steps(50);
    EXPECT_NEAR(player.transform.position().y, 1.0f, 0.03f);
    capsule.setHeight(1);
    steps(50);
    // The transform sits at the capsule's middle, so it rests at half the height: 1 m before, 0.5
    // m now. The body has to drop after the change, not hang where it was.
    EXPECT_NEAR(player.transform.position().y, 0.5f, 0.03f);
}

TEST_F(ColliderTest, MovingASphereCentreAtRunTimeMovesItOnItsBody) {
    SceneObject& player = scene().create("Player");
    player.transform.setPosition({0, 5, 0});
    player.add<RigidBody>().setKinematic(true);
    player.add<CapsuleCollider>();
    auto& lean = player.add<SphereCollider>();
    lean.setRadius(0.2f);
    lean.setCenter({0.8f, 0, 0});
    Hit hit;
    ASSERT_TRUE(physics.raycast({0.8f, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &lean);
    lean.setCenter({-0.8f, 0, 0});
    // The sphere spanned x from 0.6 to 1.0; a hit here would mean its old place was still in the
    // world.
    EXPECT_FALSE(physics.raycast({0.8f, 10, 0}, {0, -1, 0}));
    ASSERT_TRUE(physics.raycast({-0.8f, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), &lean);
}

TEST_F(ColliderTest, TheAttachedBodyIsTheNearestOneUpTheHierarchy) {
    SceneObject& root = scene().create("Root");
    auto& body = root.add<RigidBody>();
    SceneObject& child = scene().create("Child", &root);
    auto& collider = child.add<BoxCollider>();
    auto& wall = *staticBox({5, 0, 0}, glm::vec3(1)).get<BoxCollider>();
    EXPECT_EQ(collider.attachedRigidbody(), &body);
    EXPECT_EQ(wall.attachedRigidbody(), nullptr);
    scene().destroy(body);
    steps(1);
    EXPECT_EQ(collider.attachedRigidbody(), nullptr) << "without its body it is static";
}

TEST_F(ColliderTest, AMeshOnABodyCollidesAsItsConvexHull) {
    ground();
    SceneObject& rock = scene().create("Rock");
    rock.transform.setPosition({0, 3, 0});
    rock.add<RigidBody>();
    auto tetra = std::make_shared<TriangleMesh>();
    tetra->vertices = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0, 0, 0.5f}, {0, 1, 0}};
    tetra->indices = {0, 1, 2, 0, 3, 1, 1, 3, 2, 2, 3, 0};
    rock.add<MeshCollider>().setMesh(tetra);
    steps(150);
    // Taken from the bounds, not the position: the origin lies in the tetrahedron's base, and
    // after tumbling onto another face it need not be the lowest point.
    const float lowest = rock.get<MeshCollider>()->bounds().min.y;
    EXPECT_NEAR(lowest, 0.0f, 0.05f) << "it rests on the ground instead of falling through";
}

TEST_F(ColliderTest, AStaticColliderFollowsItsMovingParentAndCarriesWhatRestsOnIt) {
    SceneObject& lift = scene().create("Lift");
    SceneObject& floor = staticBox({0, -0.5f, 0}, {4, 1, 4}, "Floor");
    floor.setParent(&lift);
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    steps(150);  // settled and asleep
    for (int i = 0; i < 50; ++i) {
        // Only the parent moves, 50 times 0.02 m, and the floor has no body of its own. The
        // sleeping crate has to be woken by this, or it would stay at 0.5 while the floor rose
        // through it.
        lift.transform.translate({0, 0.02f, 0});
        steps(1);
    }
    EXPECT_NEAR(crate.transform.position().y, 1.5f, 0.1f) << "lifted a metre with the floor";
}

TEST_F(ColliderTest, AKinematicBodyUnderAMovingDynamicBodyFollowsIt) {
    SceneObject& barrel = dynamicBox({0, 5, 0}, glm::vec3(1), "Barrel");
    barrel.get<RigidBody>()->setUseGravity(false);
    barrel.get<RigidBody>()->setVelocity({2, 0, 0});
    // Its underside is at 5.575, just clear of the barrel's top at 5.5, so a ray from above meets
    // the arrow first. Had its body stayed behind at x = 0, the ray at x = 2 would hit the barrel.
    SceneObject& arrow = dynamicBox({0, 5.6f, 0}, {0.05f, 0.05f, 0.5f}, "Arrow");
    arrow.get<RigidBody>()->setKinematic(true);
    arrow.setParent(&barrel);
    steps(50);
    EXPECT_NEAR(arrow.transform.position().x, 2.0f, 1e-3f);
    Hit hit;
    ASSERT_TRUE(physics.raycast({2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object(), &arrow) << "the arrow's body is where its transform is";
}

TEST_F(ColliderTest, DestroyingTheOtherSideOfAContactEndsItWithAnExit) {
    std::vector<std::string> journal;
    // The journal is on the side that survives, since the destroyed crate could not report the end
    // itself.
    ground().add<CallbackJournal>(journal, "ground");
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    steps(3);
    journal.clear();
    scene().destroy(crate);
    steps(1);
    // The match is exact: the exit comes once, with no further stay beside it.
    EXPECT_THAT(journal, ElementsAre("ground:contact-exit:Crate"));
}

TEST_F(ColliderTest, ASleepingBodyKeepsItsContactStaying) {
    std::vector<std::string> journal;
    ground();
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    crate.add<CallbackJournal>(journal, "crate");
    steps(200);
    // Without this check the stays below could come from a body still awake and would prove
    // nothing about sleep.
    ASSERT_TRUE(crate.get<RigidBody>()->isSleeping());
    journal.clear();
    steps(2);
    // One stay for each of the two steps.
    EXPECT_THAT(journal, ElementsAre("crate:contact-stay:Ground", "crate:contact-stay:Ground"));
}

TEST_F(ColliderTest, ABodysColliderSwitchedToTriggerPassesThroughAndSolidAgainStops) {
    staticBox({3, 0, 0}, {1, 4, 4});
    SceneObject& arrow = dynamicBox({0, 0, 0}, glm::vec3(0.2f), "Arrow");
    auto& body = *arrow.get<RigidBody>();
    body.setUseGravity(false);
    arrow.get<BoxCollider>()->setTrigger(true);
    body.setVelocity({5, 0, 0});
    steps(50);
    // One second at 5 m/s takes it to about x = 5, past the wall, which spans 2.5 to 3.5. It has
    // to be clear of the wall before it turns solid again.
    EXPECT_GT(arrow.transform.position().x, 4.0f) << "in flight as a trigger it passes through";
    arrow.get<BoxCollider>()->setTrigger(false);
    body.setVelocity({-5, 0, 0});
    steps(50);
    // The far face at 3.5 plus half the arrow's 0.2 stops its centre near 3.6; unhindered it would
    // be back around 0.
    EXPECT_GT(arrow.transform.position().x, 3.4f) << "solid, it stops at the wall's far face";
}

TEST_F(ColliderTest, AMeshOnAKinematicBodyKeepsEveryTriangle) {
    // A U-shaped trough: the hull would be a full box, the mesh leaves the middle open down to y = 0.
    SceneObject& trough = scene().create("Trough");
    trough.add<RigidBody>().setKinematic(true);
    auto mesh = std::make_shared<TriangleMesh>();
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1},  {-1, 0, 1},  // floor
                      {-1, 2, -1}, {-1, 2, 1}, {1, 2, -1}, {1, 2, 1}};  // tops of the two walls
    // Two triangles each for the floor, the wall at x = -1 and the wall at x = 1; the ends and the
    // top stay open.
    mesh->indices = {0, 2, 1, 0, 3, 2, 0, 5, 4, 0, 3, 5, 1, 6, 7, 1, 7, 2};
    trough.add<MeshCollider>().setMesh(mesh);
    Hit hit;
    ASSERT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    trough.get<RigidBody>()->setKinematic(false);
    trough.get<RigidBody>()->setUseGravity(false);
    ASSERT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}, hit));
    // The hull closes the top between the two walls, so the same ray now stops at y = 2 instead of
    // reaching the floor. The collider has to change its shape when the body stops being
    // kinematic, again without a step.
    EXPECT_NEAR(hit.point.y, 2.0f, 0.05f) << "simulated, it collides as its hull";
}

TEST(PhysicsWorldTest, AWorldMadeAfterTheSceneTakesInWhatIsAlreadyActive) {
    Engine engine;
    engine.registerScene("Test", [](Scene& s) {
        SceneObject& floor = s.create("Floor");
        floor.add<BoxCollider>().setSize({10, 1, 10});
    });
    engine.loadSceneNow(0);
    // The order is the point: the floor's collider became active while no world existed to
    // register with, so the world has to collect it when it is made.
    PhysicsWorld physics(engine);
    EXPECT_EQ(PhysicsWorld::of(engine), &physics);
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}));
}

TEST(PhysicsWorldTest, AnEngineWithoutAWorldHasNone) {
    Engine engine;
    // The lookup answers null here, so code that may run without physics has to check the result.
    EXPECT_EQ(PhysicsWorld::of(engine), nullptr);
}

}  // namespace
}  // namespace precinct::testing
