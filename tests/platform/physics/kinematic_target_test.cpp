// RigidBody::moveKinematic: the one write a body driven by an animation needs per step.
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

using KinematicTargetTest = PhysicsTest;

TEST_F(KinematicTargetTest, ATargetMovesTheBodyAtTheNextStepWithTheVelocityOfTheMove) {
    SceneObject& pusher = dynamicBox({0, 0.5f, 0});
    RigidBody& body = *pusher.get<RigidBody>();
    body.setKinematic(true);
    // A step without a target comes first, so the velocity read later belongs to the move alone.
    steps(1);
    // 4 cm in one 0.02 s step: 2 m/s.
    body.moveKinematic({0, 0.5f, 0.04f}, glm::quat(1, 0, 0, 0));
    steps(1);
    EXPECT_NEAR(body.position().z, 0.04f, 1e-5f);
    EXPECT_NEAR(body.velocity().z, 2.0f, 1e-3f);
}

// The transform says x = 5 and the target says x = 1, and the target wins. The unchanged read
// counter shows that the 5 was not consulted at all, and the second step shows that it is not
// picked up late either.
TEST_F(KinematicTargetTest, ATargetedBodyIsNotReadBackFromItsTransformInThatStep) {
    SceneObject& arm = dynamicBox({0, 2, 0});
    RigidBody& body = *arm.get<RigidBody>();
    body.setKinematic(true);
    steps(1);
    arm.transform.setPosition({5, 2, 0});
    body.moveKinematic({1, 2, 0}, glm::quat(1, 0, 0, 0));
    const std::uint64_t reads = physics.stats().transformReads;
    steps(1);
    EXPECT_EQ(physics.stats().transformReads, reads);
    EXPECT_NEAR(body.position().x, 1.0f, 1e-5f) << "the target stands for the body in its step";
    steps(1);
    EXPECT_NEAR(body.position().x, 1.0f, 1e-5f);
}

// Two calls add a single log line, so a caller that targets a dynamic body each step does not
// flood the log. The crate stays near x = 0 instead of jumping to 3, and no target is counted.
TEST_F(KinematicTargetTest, ADynamicBodyIgnoresTargetsWithOneLogLine) {
    SceneObject& crate = dynamicBox({0, 2, 0});
    RigidBody& body = *crate.get<RigidBody>();
    steps(1);
    const std::size_t lines = logLines();
    body.moveKinematic({3, 2, 0}, glm::quat(1, 0, 0, 0));
    body.moveKinematic({3, 2, 0}, glm::quat(1, 0, 0, 0));
    steps(1);
    EXPECT_LT(body.position().x, 0.01f);
    EXPECT_EQ(logLines(), lines + 1);
    EXPECT_EQ(physics.stats().kinematicTargets, 0u);
}

}  // namespace
}  // namespace precinct::testing
