#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "physics_fixture.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"

namespace precinct::testing {
namespace {

// A two-part ragdoll limb: a kinematic upper arm at the origin and a dynamic forearm hanging from a
// pivot at its tip, both 1 m boxes along X.
class JointTest : public PhysicsTest {
protected:
    JointTest() {
        upper.transform.setPosition({0, 5, 0});
        upper.add<RigidBody>().setKinematic(true);
        upper.add<BoxCollider>().setSize({1, 0.2f, 0.2f});
        lower.transform.setPosition({1, 5, 0});
        lower.add<RigidBody>();
        lower.add<BoxCollider>().setSize({1, 0.2f, 0.2f});
    }
    // Angle in degrees between the forearm's long axis and the upper arm's.
    float bend() { return angleBetween(lower.transform.right(), upper.transform.right()); }
    // Where the forearm's near end is, which the joint must keep at the pivot.
    glm::vec3 nearEnd() { return lower.transform.transformPoint({-0.5f, 0, 0}); }

    SceneObject& upper = scene().create("Upper");
    SceneObject& lower = scene().create("Lower");
};

TEST_F(JointTest, AHingeHoldsItsLimitsUnderGravity) {
    auto& hinge = lower.add<HingeJoint>();
    hinge.connectedBody = upper.get<RigidBody>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.useLimits = true;
    hinge.minLimit = -30;
    hinge.maxLimit = 30;
    // Re-link with the fields set: they are read when the link is made.
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    ASSERT_TRUE(hinge.linked());
    steps(150);
    EXPECT_NEAR(bend(), 30.0f, 3.0f) << "it hangs at the limit instead of straight down";
    EXPECT_NEAR(std::abs(hinge.angle()), 30.0f, 3.0f);
    EXPECT_LT(glm::length(nearEnd() - glm::vec3(0.5f, 5, 0)), 0.02f) << "the pivot holds";
}

TEST_F(JointTest, AHingeAngleIsTheJointBodysTurnAboutItsAxis) {
    // Hanging from the pivot the forearm turns about +Z towards -Y: negative by the right-hand rule,
    // so an asymmetric range stops it at its low end.
    auto& hinge = lower.add<HingeJoint>();
    hinge.connectedBody = upper.get<RigidBody>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.useLimits = true;
    hinge.minLimit = -10;
    hinge.maxLimit = 60;
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    steps(150);
    EXPECT_NEAR(bend(), 10.0f, 3.0f);
    EXPECT_NEAR(hinge.angle(), -10.0f, 3.0f);
}

TEST_F(JointTest, ACharacterJointHoldsItsSwingCone) {
    auto& joint = lower.add<CharacterJoint>();
    joint.connectedBody = upper.get<RigidBody>();
    joint.anchor = {-0.5f, 0, 0};
    joint.axis = {1, 0, 0};
    joint.swing1Limit = 20;
    joint.swing2Limit = 20;
    joint.setEnabled(false);
    joint.setEnabled(true);
    ASSERT_TRUE(joint.linked());
    steps(150);
    EXPECT_NEAR(bend(), 20.0f, 3.0f);
    EXPECT_LT(glm::length(nearEnd() - glm::vec3(0.5f, 5, 0)), 0.02f);
}

// Twist of the forearm about its own long axis (X), in degrees, signed by the right-hand rule.
float twistAboutX(glm::quat q) {
    return glm::degrees(2.0f * std::atan2(q.x, q.w));
}

struct TwistCase {
    const char* name;
    float spin;   // rad/s about +X, kept up until the limit stops it
    float limit;  // where it must stop, degrees
};
class TwistLimitTest : public JointTest, public ::testing::WithParamInterface<TwistCase> {};

TEST_P(TwistLimitTest, ACharacterJointStopsTheTwistAtEachEndOfItsRange) {
    auto& body = *lower.get<RigidBody>();
    body.setUseGravity(false);
    auto& joint = lower.add<CharacterJoint>();
    joint.anchor = {-0.5f, 0, 0};
    joint.axis = {1, 0, 0};
    joint.lowTwistLimit = -20;
    joint.highTwistLimit = 70;
    joint.setEnabled(false);
    joint.setEnabled(true);
    for (int i = 0; i < 100; ++i) {
        body.setAngularVelocity({GetParam().spin, 0, 0});
        steps(1);
    }
    body.setAngularVelocity({0, 0, 0});
    steps(20);
    EXPECT_NEAR(twistAboutX(lower.transform.rotation()), GetParam().limit, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, TwistLimitTest,
                         ::testing::Values(TwistCase{"High", 3.0f, 70.0f}, TwistCase{"Low", -3.0f, -20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(JointTest, AnUnlimitedHingeLetsTheLimbSwingDown) {
    auto& hinge = lower.add<HingeJoint>();
    hinge.connectedBody = upper.get<RigidBody>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    float widest = 0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        widest = std::max(widest, bend());
    }
    EXPECT_GT(widest, 85.0f);
}

TEST_F(JointTest, TheJointSurvivesTheKinematicSwitchOfBothParts) {
    auto& hinge = lower.add<HingeJoint>();
    hinge.connectedBody = upper.get<RigidBody>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    lower.get<RigidBody>()->setKinematic(true);
    steps(5);
    lower.get<RigidBody>()->setKinematic(false);
    upper.get<RigidBody>()->setKinematic(false);
    steps(30);
    EXPECT_TRUE(hinge.linked());
    EXPECT_LT(glm::length(nearEnd() - upper.transform.transformPoint({0.5f, 0, 0})), 0.05f)
        << "falling together, still pinned";
}

TEST_F(JointTest, DestroyingTheConnectedBodyLeavesTheJointHoldingNothing) {
    auto& hinge = lower.add<HingeJoint>();
    hinge.connectedBody = upper.get<RigidBody>();
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    scene().destroy(upper);
    steps(30);
    EXPECT_FALSE(hinge.linked());
    EXPECT_LT(lower.transform.position().y, 4.5f) << "the forearm falls";
}

TEST_F(JointTest, AJointWithoutAConnectedBodyHoldsToTheWorld) {
    auto& hinge = lower.add<HingeJoint>();
    hinge.anchor = {-0.5f, 0, 0};
    hinge.axis = {0, 0, 1};
    hinge.setEnabled(false);
    hinge.setEnabled(true);
    steps(100);
    EXPECT_LT(glm::length(nearEnd() - glm::vec3(0.5f, 5, 0)), 0.02f);
}

}  // namespace
}  // namespace precinct::testing
