#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

// A 1 m static box, "Target", hanging at local (5, 0, 0) below "Holder" below "Grand", both at the
// origin, and an empty "Shelf" at (3, 0, 0). Rays go along +X from the origin, so a hit's distance is
// the x of the box's near face: its centre x minus half its scaled size.
class TransformSyncTest : public PhysicsTest {
protected:
    TransformSyncTest() {
        grand = &scene().create("Grand");
        holder = &scene().create("Holder", grand);
        target = &scene().create("Target", holder);
        target->transform.setLocalPosition({5, 0, 0});
        target->add<BoxCollider>();
        shelf = &scene().create("Shelf");
        shelf->transform.setPosition({3, 0, 0});
        steps(1);
    }
    // Distance to the first hit along +X, or -1 when nothing is hit.
    float hitDistance() {
        Hit hit;
        return physics.raycast({0, 0, 0}, {1, 0, 0}, hit, 100) ? hit.distance : -1.0f;
    }

public:
    SceneObject* grand = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* target = nullptr;
    SceneObject* shelf = nullptr;
};

struct MoveCase {
    const char* name;
    std::function<void(TransformSyncTest&)> move;
    float nearFace;  // x of the box's face towards the origin after the move
};
class QueryAfterMoveTest : public TransformSyncTest, public ::testing::WithParamInterface<MoveCase> {};

const MoveCase kMoveCases[] = {
    {"OwnWrite",
     [](TransformSyncTest& t) {
         t.target->transform.setLocalPosition({8, 0, 0});
     },
     8 - 0.5f},
    {"ParentWrite",
     [](TransformSyncTest& t) {
         t.holder->transform.setLocalPosition({2, 0, 0});
     },
     7 - 0.5f},
    {"GrandparentWrite",
     [](TransformSyncTest& t) {
         t.grand->transform.setPosition({-1, 0, 0});
     },
     4 - 0.5f},
    // Twice the size, centred twice as far out.
    {"GrandparentScaled", [](TransformSyncTest& t) { t.grand->transform.setLocalScale(glm::vec3(2)); },
     10 - 1},
    // Local poses kept: the box moves with its new parent, and nothing but the parent changed.
    {"OwnReparent", [](TransformSyncTest& t) { t.target->setParent(t.shelf, false); }, 3 + 5 - 0.5f},
    {"ParentReparent", [](TransformSyncTest& t) { t.holder->setParent(t.shelf, false); }, 3 + 5 - 0.5f},
    {"GrandparentReparent", [](TransformSyncTest& t) { t.grand->setParent(t.shelf, false); }, 3 + 5 - 0.5f},
};

TEST_P(QueryAfterMoveTest, TheNextQuerySeesTheNewPose) {
    ASSERT_NEAR(hitDistance(), 4.5f, 1e-3f);
    GetParam().move(*this);
    EXPECT_NEAR(hitDistance(), GetParam().nearFace, 1e-3f);
    steps(1);
    EXPECT_NEAR(hitDistance(), GetParam().nearFace, 1e-3f) << "and the step keeps it there";
}

INSTANTIATE_TEST_SUITE_P(Moves, QueryAfterMoveTest, ::testing::ValuesIn(kMoveCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformSyncTest, AColliderWhoseAncestorIsParentedUnderABodyMovesWithThatBody) {
    SceneObject& cart = scene().create("Cart");
    cart.transform.setPosition({0, 10, 0});
    auto& body = cart.add<RigidBody>();
    body.setKinematic(true);
    holder->setParent(&cart, false);
    Hit hit;
    ASSERT_TRUE(physics.raycast({5, 20, 0}, {0, -1, 0}, hit, 100));
    EXPECT_EQ(hit.body.get(), &body) << "the box is part of the cart's shape now";
    EXPECT_NEAR(hit.point.y, 10.5f, 1e-3f);
    holder->setParent(nullptr, false);
    ASSERT_TRUE(physics.raycast({5, 20, 0}, {0, -1, 0}, hit, 100));
    EXPECT_FALSE(hit.body) << "taken out from under the cart it is static again";
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(TransformSyncTest, AWriteToAnObjectWithNoColliderBelowItReadsNothing) {
    SceneObject& bystander = scene().create("Bystander");
    hitDistance();
    const PhysicsStats before = physics.stats();
    bystander.transform.setPosition({1, 2, 3});
    hitDistance();
    EXPECT_EQ(physics.stats().transformReads, before.transformReads);
    holder->transform.setLocalPosition({1, 0, 0});
    EXPECT_NEAR(hitDistance(), 5.5f, 1e-3f);
    EXPECT_EQ(physics.stats().transformReads, before.transformReads + 1) << "the box alone is read";
    EXPECT_EQ(physics.stats().fullTransformSyncs, before.fullTransformSyncs);
}

TEST_F(TransformSyncTest, MoreWrittenObjectsThanTheLogHoldsAreAllReadAgain) {
    std::vector<SceneObject*> crowd;
    for (std::size_t i = 0; i <= Transform::kWriteLogCapacity; ++i)
        crowd.push_back(&scene().create("Walker"));
    hitDistance();
    const PhysicsStats before = physics.stats();
    target->transform.setLocalPosition({9, 0, 0});
    for (SceneObject* o : crowd) o->transform.setPosition({0, 50, 0});
    EXPECT_NEAR(hitDistance(), 8.5f, 1e-3f);
    EXPECT_EQ(physics.stats().fullTransformSyncs, before.fullTransformSyncs + 1);
}

// A component that writes its object's transform in the frame call of one chosen frame.
class Mover : public Component {
public:
    int frame = 0;
    int moveAt = 3;
    std::function<void()> move;
    void onFrame() override {
        if (++frame == moveAt) move();
    }
};

struct TeleportCase {
    const char* name;
    bool writeParent;  // the write goes to the body's parent instead of the body's own object
};
class TeleportTest : public PhysicsTest, public ::testing::WithParamInterface<TeleportCase> {};

TEST_P(TeleportTest, ABodyWrittenByAComponentBetweenStepsIsTeleportedAndKeepsItsVelocity) {
    SceneObject& parent = scene().create("Dolly");
    SceneObject& ball = dynamicSphere({0, 10, 0});
    ball.setParent(&parent);
    auto& body = *ball.get<RigidBody>();
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    SceneObject& written = GetParam().writeParent ? parent : ball;
    auto& mover = scene().create("Mover").add<Mover>();
    mover.move = [&] { written.transform.setPosition(written.transform.position() + glm::vec3(0, 0, 7)); };
    steps(mover.moveAt);
    const glm::vec3 after = ball.transform.position();
    steps(1);
    EXPECT_NEAR(ball.transform.position().z, after.z, 1e-4f);
    EXPECT_NEAR(after.z, 7, 1e-4f) << "moved by the write";
    EXPECT_NEAR(ball.transform.position().x, after.x + kStep, 1e-4f) << "and still moving as before";
    EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Writes, TeleportTest,
                         ::testing::Values(TeleportCase{"Own", false}, TeleportCase{"Parent", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two engines in one program share the write log; each world reads it on its own.
TEST(TransformSyncWorldsTest, EachWorldSeesItsOwnWritesWhateverTheOtherHasRead) {
    auto makeEngine = [](Engine& e) {
        e.registerScene("Field", [](Scene& s) {
            SceneObject& box = s.create("Box");
            box.transform.setPosition({5, 0, 0});
            box.add<BoxCollider>();
        });
    };
    Engine first, second;
    makeEngine(first);
    makeEngine(second);
    PhysicsWorld firstPhysics(first), secondPhysics(second);
    first.loadSceneNow(0);
    second.loadSceneNow(0);
    SceneObject& box = *second.scene().findByName("Box");
    Hit hit;
    auto distance = [&](PhysicsWorld& w) {
        return w.raycast({0, 0, 0}, {1, 0, 0}, hit, 100) ? hit.distance : -1;
    };
    box.transform.setPosition({7, 0, 0});
    EXPECT_NEAR(distance(firstPhysics), 4.5f, 1e-3f);
    EXPECT_NEAR(distance(secondPhysics), 6.5f, 1e-3f);
    box.transform.setPosition({9, 0, 0});
    EXPECT_NEAR(distance(secondPhysics), 8.5f, 1e-3f);
    box.transform.setPosition({3, 0, 0});
    EXPECT_NEAR(distance(firstPhysics), 4.5f, 1e-3f);
    EXPECT_NEAR(distance(secondPhysics), 2.5f, 1e-3f);
}

}  // namespace
}  // namespace precinct::testing
