/*
 * Builds small scenes of boxes and spheres, advances them a fixed number of steps and checks where
 * bodies end up, how fast they move and which contact callbacks were heard. Gravity is often
 * switched off so that a single effect, such as one push, accounts for the whole result. Order
 * matters in these tests: writes and forces are given between steps, and whether a value is read
 * before or after the next step decides what is proved. Tests on bad input also count log lines,
 * since one complaint per mistake is part of the behaviour.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

class RigidBodyTest : public PhysicsTest {};

// The crate falls 2.5 m and then lies still. Exactly one enter and no exit means it neither
// bounces clear nor loses contact while resting; the stay count is only a lower bound because the
// fall uses up part of the 150 steps.
TEST_F(RigidBodyTest, FallsAndRestsOnTheGroundWithOneContactEnterThenStays) {
    std::vector<std::string> journal;
    ground().add<CallbackJournal>(journal, "ground");
    SceneObject& crate = dynamicBox({0, 3, 0});
    auto& crateJournal = crate.add<CallbackJournal>(journal, "crate");
    steps(150);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.02f) << "a 1 m box rests with its centre 0.5 m up";
    EXPECT_EQ(countOf(journal, "crate:contact-enter:Ground"), 1);
    EXPECT_EQ(countOf(journal, "ground:contact-enter:Crate"), 1);
    EXPECT_EQ(countOf(journal, "crate:contact-exit:Ground"), 0);
    EXPECT_GT(countOf(journal, "crate:contact-stay:Ground"), 50);
    EXPECT_NEAR(crateJournal.lastContact.normal.y, 1.0f, 1e-3f)
        << "normals point from the other collider to this one";
    // The relative velocity is the other collider's minus one's own. The ground stands still and
    // the crate moves down, so the crate sees a positive y.
    EXPECT_GT(crateJournal.lastRelativeVelocity.y, 3.0f) << "the ground rises towards the falling crate";
    EXPECT_GE(crateJournal.lastPointCount, 1u);
}

TEST_F(RigidBodyTest, ContactEnterPrecedesStayAndTheEarlierColliderHearsFirst) {
    std::vector<std::string> journal;
    ground().add<CallbackJournal>(journal, "ground");
    // Its centre at 0.5 puts the crate's underside on the ground from the start, so contact is
    // heard within the few steps run. The ground was made first and is therefore the earlier
    // collider.
    dynamicBox({0, 0.5f, 0}).add<CallbackJournal>(journal, "crate");
    steps(3);
    // Must stop the test on failure, because the next statement takes an iterator four entries in.
    ASSERT_GE(journal.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(journal.begin(), journal.begin() + 4),
                ElementsAre("ground:contact-enter:Crate", "crate:contact-enter:Ground",
                            "ground:contact-stay:Crate", "crate:contact-stay:Ground"));
}

TEST_F(RigidBodyTest, TransformWriteTeleportsTheBodyAndKeepsItsVelocity) {
    SceneObject& ball = dynamicSphere({0, 10, 0});
    auto& body = *ball.get<RigidBody>();
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    steps(1);
    ball.transform.setPosition({5, 20, 5});
    steps(1);
    // The write places the body at x = 5 and the step then adds 1 m/s times one step. If the jump
    // were turned into a velocity, or the velocity were lost, this sum would be off.
    EXPECT_NEAR(ball.transform.position().x, 5 + kStep, 1e-4f);
    EXPECT_NEAR(ball.transform.position().y, 20, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

// The platform has neither body nor collider, so the rider is carried by the transform hierarchy
// alone: ten moves of 0.1 give 1.0.
TEST_F(RigidBodyTest, ABodyParentedUnderAMovingPlatformRidesItAndLeavesItAgain) {
    SceneObject& platform = scene().create("Platform");
    SceneObject& rider = dynamicSphere({0, 5, 0}, 0.5f, "Rider");
    rider.get<RigidBody>()->setUseGravity(false);
    rider.setParent(&platform);
    for (int i = 0; i < 10; ++i) {
        platform.transform.translate({0.1f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(rider.transform.position().x, 1.0f, 1e-4f);
    // Leaving the parent keeps the world position, so the rider stays at x = 1 while the platform
    // goes on 5 m without it.
    rider.setParent(nullptr);
    platform.transform.translate({5, 0, 0});
    steps(2);
    EXPECT_NEAR(rider.transform.position().x, 1.0f, 1e-4f)
        << "once unparented the platform no longer carries it";
}

TEST_F(RigidBodyTest, AKinematicBodyFollowsItsTransformAndPushesADynamicOne) {
    ground();
    SceneObject& pusher = dynamicBox({-2, 0.5f, 0}, glm::vec3(1), "Pusher");
    pusher.get<RigidBody>()->setKinematic(true);
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    steps(20);
    // Fifty moves of 0.04 take the pusher from -2 to 0. The first metre closes the gap between the
    // boxes; at the end its front face is at 0.5, so a crate that is fully clear has its centre
    // near 1.0, and 0.8 leaves room for some overlap.
    for (int i = 0; i < 50; ++i) {
        pusher.transform.translate({0.04f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher.transform.position().x, 0.0f, 1e-4f)
        << "kinematic bodies are not moved by the simulation";
    EXPECT_GT(crate.transform.position().x, 0.8f) << "the crate was shoved out of the way";
}

TEST_F(RigidBodyTest, QueriesSeeABodyAtTheTransformWrittenThisFrame) {
    SceneObject& crate = dynamicBox({0, 50, 0});
    crate.get<RigidBody>()->setKinematic(true);
    steps(1);
    crate.transform.setPosition({10, 0, 0});
    Hit hit;
    // No step follows the write, so the query itself has to bring the body to its new place.
    ASSERT_TRUE(physics.raycast({10, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider.get(), crate.get<BoxCollider>());
    EXPECT_EQ(hit.body.get(), crate.get<RigidBody>());
}

// Each mode's effect after one step on a 2 kg body without gravity, derived from its definition.
struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // m/s after one step, for a push of 10 along +X
};
class ForceModeTest : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

// The push is given after one step, seen after the second and looked for again after the third. An
// accumulator that was not cleared would double the speed for Force and Acceleration.
TEST_P(ForceModeTest, ChangesVelocityAsTheModeDefines) {
    SceneObject& ball = dynamicSphere({0, 5, 0});
    auto& body = *ball.get<RigidBody>();
    body.setMass(2);
    body.setUseGravity(false);
    steps(1);
    body.addForce({10, 0, 0}, GetParam().mode);
    steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f);
    steps(1);
    EXPECT_NEAR(body.velocity().x, GetParam().expectedSpeed, 1e-4f) << "a force lasts one step only";
}

// With 2 kg and a step of 0.02 s, a push of 10 gives 0.1 as a force, 0.2 as an acceleration (mass
// ignored), 5 as an impulse and 10 as a plain change of velocity.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                                           ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                                           ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, ExplosionForceFallsOffLinearlyWithDistance) {
    // Impulses of force × (1 − d / radius) on equal bodies at 2 m and 6 m of a radius-8 blast.
    SceneObject& near = dynamicSphere({2, 0, 0}, 0.5f, "Near");
    SceneObject& far = dynamicSphere({6, 0, 0}, 0.5f, "Far");
    SceneObject& out = dynamicSphere({9, 0, 0}, 0.5f, "Out");
    for (SceneObject* o : {&near, &far, &out}) o->get<RigidBody>()->setUseGravity(false);
    steps(1);
    // The velocities are read without a step, so an explosion impulse acts immediately. Distance
    // is taken to the body's centre: 2 m gives 8 × 0.75 = 6, and 6 m gives 8 × 0.25 = 2. Impulse
    // and speed are the same number here because the bodies weigh 1 kg.
    for (SceneObject* o : {&near, &far, &out})
        o->get<RigidBody>()->addExplosionForce(8, {0, 0, 0}, 8, 0, ForceMode::Impulse);
    EXPECT_NEAR(near.get<RigidBody>()->velocity().x, 8 * (1 - 2.0f / 8), 1e-4f);
    EXPECT_NEAR(far.get<RigidBody>()->velocity().x, 8 * (1 - 6.0f / 8), 1e-4f);
    EXPECT_EQ(out.get<RigidBody>()->velocity(), glm::vec3(0)) << "beyond the radius nothing is pushed";
}

TEST_F(RigidBodyTest, ExplosionUpwardModifierLiftsTheDirection) {
    SceneObject& ball = dynamicSphere({3, 0, 0});
    auto& body = *ball.get<RigidBody>();
    body.setUseGravity(false);
    steps(1);
    // The modifier 3 lowers the apparent source to (0, -3, 0), so the direction to the ball is (3,
    // 3, 0). Only the ratio is checked, which leaves the strength open.
    body.addExplosionForce(5, {0, 0, 0}, 10, 3, ForceMode::Impulse);
    const glm::vec3 v = body.velocity();
    EXPECT_NEAR(v.y / v.x, 1.0f, 1e-4f)
        << "the push comes from 3 m below the centre: 45 degrees up at 3 m away";
}

TEST_F(RigidBodyTest, ForcesOnAKinematicBodyDoNothing) {
    SceneObject& crate = dynamicBox({0, 5, 0});
    auto& body = *crate.get<RigidBody>();
    body.setKinematic(true);
    body.addForce({100, 0, 0}, ForceMode::Impulse);
    body.addExplosionForce(100, {0, 4, 0}, 10, 0, ForceMode::Impulse);
    steps(5);
    // Compared exactly: neither the two impulses nor gravity, which is still on, may move a
    // kinematic body at all.
    EXPECT_EQ(crate.transform.position(), glm::vec3(0, 5, 0));
}

TEST_F(RigidBodyTest, SpinIsCutToTheMaximumAngularVelocity) {
    SceneObject& ball = dynamicSphere({0, 5, 0});
    auto& body = *ball.get<RigidBody>();
    body.setUseGravity(false);
    // Without drag the only thing that can slow the spin from 50 to 10 is the limit itself.
    body.setAngularDrag(0);
    body.setMaxAngularVelocity(10);
    body.setAngularVelocity({0, 50, 0});
    steps(1);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 10.0f, 1e-3f);
}

TEST_F(RigidBodyTest, FrozenRotationStaysWhenHitOffCentre) {
    ground();
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    auto& body = *crate.get<RigidBody>();
    body.setFreezeRotation(true);
    steps(5);
    // The arm (0.5, 0.5, 0) and the push along Z give a torque of (25, -25, 0), which would both
    // tip and turn a free crate.
    body.addForceAtPosition({0, 0, 50}, crate.transform.position() + glm::vec3(0.5f, 0.5f, 0),
                            ForceMode::Impulse);
    steps(10);
    EXPECT_NEAR(glm::dot(crate.transform.rotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-6f);
}

// The y is compared exactly, so a floating body may not drift. The sleep check matters for what
// follows: if turning gravity on did not wake the body, it would hang at 5 for good.
TEST_F(RigidBodyTest, GravityOffFloatsAndSwitchingItOnWakesTheBody) {
    SceneObject& crate = dynamicBox({0, 5, 0});
    auto& body = *crate.get<RigidBody>();
    body.setUseGravity(false);
    steps(200);
    EXPECT_EQ(crate.transform.position().y, 5.0f);
    EXPECT_TRUE(body.isSleeping()) << "a body at rest falls asleep";
    body.setUseGravity(true);
    steps(10);
    EXPECT_LT(crate.transform.position().y, 4.9f);
}

TEST_F(RigidBodyTest, SwitchingKinematicToDynamicStartsFromRestAndFalls) {
    SceneObject& crate = dynamicBox({0, 5, 0});
    auto& body = *crate.get<RigidBody>();
    body.setKinematic(true);
    steps(5);
    for (int i = 0; i < 5; ++i) {
        crate.transform.translate({1, 0, 0});
        steps(1);
    }
    // The preceding moves of 1 m per step amount to 50 m/s. Were that speed inherited, the ten
    // steps below would carry the crate some 10 m along X instead of leaving it at 5.
    body.setKinematic(false);
    EXPECT_EQ(body.velocity(), glm::vec3(0));
    steps(10);
    EXPECT_LT(crate.transform.position().y, 4.9f);
    EXPECT_NEAR(crate.transform.position().x, 5.0f, 1e-3f);
}

// The line count is taken before the body exists, so a complaint from setMass, from adding the
// collider or from a later step is included; ten steps may not repeat it.
TEST_F(RigidBodyTest, ADynamicBodyWithoutPositiveMassIsKeptKinematicWithOneLogLine) {
    const std::size_t before = logLines();
    SceneObject& crate = scene().create("Weightless");
    crate.transform.setPosition({0, 5, 0});
    crate.add<RigidBody>().setMass(0);
    crate.add<BoxCollider>();
    steps(10);
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_EQ(crate.transform.position().y, 5.0f) << "it does not fall";
    crate.get<RigidBody>()->setMass(1);
    steps(10);
    EXPECT_LT(crate.transform.position().y, 5.0f) << "a valid mass makes it dynamic again";
}

TEST_F(RigidBodyTest, NonFiniteVelocityIsRefusedWithALogLine) {
    SceneObject& ball = dynamicSphere({0, 5, 0});
    auto& body = *ball.get<RigidBody>();
    body.setVelocity({1, 0, 0});
    const std::size_t before = logLines();
    // Each refused call logs once and leaves the earlier velocity as it was, so a bad value cannot
    // spread into the position.
    body.setVelocity({NAN, 0, 0});
    body.addForce({INFINITY, 0, 0}, ForceMode::Impulse);
    EXPECT_EQ(logLines(), before + 2);
    EXPECT_EQ(body.velocity().x, 1.0f);
    steps(3);
    EXPECT_TRUE(std::isfinite(ball.transform.position().x));
}

TEST_F(RigidBodyTest, ANonFiniteTransformLeavesTheBodyWhereItWasAndTheRestRuns) {
    SceneObject& broken = dynamicSphere({0, 5, 0}, 0.5f, "Broken");
    broken.get<RigidBody>()->setUseGravity(false);
    SceneObject& fine = dynamicSphere({5, 5, 0}, 0.5f, "Fine");
    steps(1);
    const std::size_t before = logLines();
    broken.transform.setPosition({NAN, 0, 0});
    steps(5);
    EXPECT_EQ(logLines(), before + 1) << "one line, not one per step";
    // Asks the body, not the transform, because the transform is what was given the bad value. The
    // other sphere must still fall, so one broken object does not hold up the step.
    EXPECT_NEAR(broken.get<RigidBody>()->position().y, 5.0f, 1e-5f);
    EXPECT_LT(fine.transform.position().y, 5.0f);
}

TEST_F(RigidBodyTest, BodiesMadeByInstantiateAreInTheWorldAtOnce) {
    Template crateTemplate{"Crate", [](Scene& s) -> SceneObject& {
                               SceneObject& o = s.create("Crate");
                               o.add<RigidBody>().setUseGravity(false);
                               o.add<BoxCollider>();
                               return o;
                           }};
    SceneObject& crate = scene().instantiate(crateTemplate, {3, 0, 0}, glm::quat(1, 0, 0, 0));
    // No step has run since instantiate, yet the body takes a velocity change, shows it at once
    // and its collider, placed at the given pose, is found by the ray.
    crate.get<RigidBody>()->addForce({0, 0, 2}, ForceMode::VelocityChange);
    Hit hit;
    EXPECT_TRUE(physics.raycast({3, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(crate.get<RigidBody>()->velocity(), glm::vec3(0, 0, 2));
}

}  // namespace
}  // namespace precinct::testing
