/*
 * Checks how two colliders' materials merge into one friction and one bounciness, first through
 * the combine functions alone and then through motion in the world. Each side brings a value and a
 * mode, the higher-ranked mode is applied to both values, and the result shows as a sliding
 * distance, a kept speed or a rebound height. Materials are edited in place through references to
 * the colliders' own members, so a copy would leave the simulation unchanged.
 */
#include <string>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

// The ranking these cases pin down is Average, Multiply, Minimum, Maximum, from weakest to
// strongest. With 0.2 and 0.6, Average gives 0.4, Multiply 0.12, Minimum 0.2 and Maximum 0.6,
// whichever side brought the winning mode.
TEST(CombineModeTest, TheHigherRankedModeWins) {
    EXPECT_EQ(winningMode(CombineMode::Average, CombineMode::Multiply), CombineMode::Multiply);
    EXPECT_EQ(winningMode(CombineMode::Multiply, CombineMode::Minimum), CombineMode::Minimum);
    EXPECT_EQ(winningMode(CombineMode::Maximum, CombineMode::Minimum), CombineMode::Maximum);
    EXPECT_FLOAT_EQ(combineValues(0.2f, CombineMode::Average, 0.6f, CombineMode::Average), 0.4f);
    EXPECT_FLOAT_EQ(combineValues(0.2f, CombineMode::Multiply, 0.6f, CombineMode::Average), 0.12f);
    EXPECT_FLOAT_EQ(combineValues(0.2f, CombineMode::Minimum, 0.6f, CombineMode::Multiply), 0.2f);
    EXPECT_FLOAT_EQ(combineValues(0.2f, CombineMode::Average, 0.6f, CombineMode::Maximum), 0.6f);
}

// A crate launched at 4 m/s over the ground: how far it slides depends on both friction values and
// combine modes (the ground's are the default unless a case says otherwise). Coulomb friction stops
// it after v² / (2 µ g).
struct SlideCase {
    const char* name;
    float crateFriction;
    CombineMode mode;
    float combined;  // the friction the pair ends up with
    // Rows that leave out the last two fields get these values. The test writes them to the floor
    // in every case, so the results do not hang on the collider's own defaults.
    float floorFriction = 0.6f;
    CombineMode floorMode = CombineMode::Average;
};

class SlidingTest : public PhysicsTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlidingTest, SlidesAsFarAsTheCombinedFrictionAllows) {
    SceneObject& floor = ground();
    auto& floorMaterial = floor.get<BoxCollider>()->material;
    floorMaterial.staticFriction = floorMaterial.dynamicFriction = GetParam().floorFriction;
    floorMaterial.frictionCombine = GetParam().floorMode;
    SceneObject& crate = dynamicBox({-8, 0.5f, 0});
    auto& material = crate.get<BoxCollider>()->material;
    material.staticFriction = material.dynamicFriction = GetParam().crateFriction;
    material.frictionCombine = GetParam().mode;
    // Keeps the crate from tipping, so that it slides on its face and the formula for sliding
    // applies.
    crate.get<RigidBody>()->setFreezeRotation(true);
    // The crate settles into contact before the launch, so friction acts from the start of the
    // slide.
    steps(5);
    crate.get<RigidBody>()->setVelocity({4, 0, 0});
    steps(200);
    // The 16 is the launch speed squared. For a combined 0.4 this gives about 2.04 m, and for 0.2
    // about 4.08 m, which still ends well inside the slab. The slowest stop takes about 2 s, half
    // of the 200 steps.
    const float expected = 16.0f / (2 * GetParam().combined * 9.81f);
    EXPECT_NEAR(crate.transform.position().x + 8, expected, 0.15f * expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, SlidingTest,
                         ::testing::Values(SlideCase{"Average", 0.2f, CombineMode::Average, 0.4f},
                                           SlideCase{"Minimum", 0.2f, CombineMode::Minimum, 0.2f},
                                           SlideCase{"Maximum", 1.0f, CombineMode::Maximum, 1.0f},
                                           SlideCase{"Multiply", 0.5f, CombineMode::Multiply, 0.3f},
                                           SlideCase{"BothDefault", 0.6f, CombineMode::Average, 0.6f},
                                           SlideCase{"MaximumOfDefaults", 0.6f, CombineMode::Maximum, 0.6f},
                                           SlideCase{"MultiplyOfDefaults", 0.6f, CombineMode::Multiply,
                                                     0.36f},
                                           SlideCase{"DefaultCrateOnMinimumFloor", 0.6f, CombineMode::Average,
                                                     0.2f, 0.2f, CombineMode::Minimum},
                                           SlideCase{"DefaultCrateOnAverageFloor", 0.6f, CombineMode::Average,
                                                     0.4f, 0.2f, CombineMode::Average}),
                         [](const auto& info) { return std::string(info.param.name); });

class MaterialTest : public PhysicsTest {};

TEST_F(MaterialTest, ChangingAMaterialAtRunTimeTakesEffectAtTheNextContact) {
    SceneObject& floor = ground();
    SceneObject& crate = dynamicBox({-8, 0.5f, 0});
    crate.get<RigidBody>()->setFreezeRotation(true);
    floor.get<BoxCollider>()->material.dynamicFriction = 1.0f;
    steps(5);
    crate.get<RigidBody>()->setVelocity({4, 0, 0});
    // The crate is already touching the ground when its material changes. Minimum outranks the
    // ground's Average, so the pair gets min(0, 1) = 0. Under the old values, averaging 0.8, it
    // would have lost about 3 m/s in these 20 steps.
    auto& material = crate.get<BoxCollider>()->material;
    material.dynamicFriction = 0.0f;
    material.frictionCombine = CombineMode::Minimum;
    steps(20);
    EXPECT_NEAR(crate.get<RigidBody>()->velocity().x, 4.0f, 0.05f) << "no friction: it keeps sliding";
}

TEST_F(MaterialTest, AMaterialSetBackToTheDefaultGripsAgain) {
    ground();
    SceneObject& crate = dynamicBox({-8, 0.5f, 0});
    crate.get<RigidBody>()->setFreezeRotation(true);
    auto& material = crate.get<BoxCollider>()->material;
    material.staticFriction = material.dynamicFriction = 0.0f;
    material.frictionCombine = CombineMode::Minimum;
    steps(5);
    crate.get<RigidBody>()->setVelocity({4, 0, 0});
    steps(20);
    ASSERT_NEAR(crate.get<RigidBody>()->velocity().x, 4.0f, 0.05f) << "no friction: it slides";
    // Assigning a fresh material resets the friction values and the mode together. Restoring the
    // values alone would leave Minimum in place.
    material = PhysicsMaterial{};
    steps(50);  // friction 0.6 stops 4 m/s within 0.7 s
    EXPECT_NEAR(crate.get<RigidBody>()->velocity().x, 0.0f, 0.05f);
}

// A ball dropped on the ground bounces as high as the pair's combined bounciness lets it.
struct BounceCase {
    const char* name;
    float ballBounce;
    CombineMode ballMode;
    float groundBounce;
    bool bounces;
};

class BounceTest : public PhysicsTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(BounceTest, BouncesOnlyWhenTheCombinedBouncinessSaysSo) {
    ground().get<BoxCollider>()->material.bounciness = GetParam().groundBounce;
    SceneObject& ball = dynamicSphere({0, 3, 0});
    ball.get<SphereCollider>()->material.bounciness = GetParam().ballBounce;
    ball.get<SphereCollider>()->material.bounceCombine = GetParam().ballMode;
    steps(60);  // down by now
    // Tracking starts only after the first fall, which takes about 0.7 s of the 1.2 s already run.
    // Sampling from the beginning would record the 3 m drop height and make every ball look
    // bouncy.
    float highest = 0;
    for (int i = 0; i < 60; ++i) {
        steps(1);
        highest = std::max(highest, ball.transform.position().y);
    }
    if (GetParam().bounces) {
        EXPECT_GT(highest, 1.5f);
    } else {
        EXPECT_LT(highest, 0.6f) << "resting on the ground, its centre half a metre up";
    }
}

// The ground keeps its default mode, so the ball's mode decides. Values 1 and 0 give 1 under
// Maximum, whichever side is bouncy, and 0 under Minimum.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BounceTest,
    ::testing::Values(BounceCase{"BothDefault", 0.0f, CombineMode::Average, 0.0f, false},
                      BounceCase{"BouncyBallMaximum", 1.0f, CombineMode::Maximum, 0.0f, true},
                      BounceCase{"BouncyBallMinimum", 1.0f, CombineMode::Minimum, 0.0f, false},
                      BounceCase{"BouncyGroundMaximum", 0.0f, CombineMode::Maximum, 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MaterialTest, BouncinessCombinesLikeFriction) {
    ground().get<BoxCollider>()->material.bounciness = 1.0f;
    SceneObject& ball = dynamicSphere({0, 3, 0});
    auto& material = ball.get<SphereCollider>()->material;
    material.bounciness = 0.9f;
    material.bounceCombine = CombineMode::Maximum;
    float highest = 0;
    steps(60);  // down and bouncing
    for (int i = 0; i < 60; ++i) {
        steps(1);
        highest = std::max(highest, ball.transform.position().y);
    }
    // The pair combines to max(0.9, 1) = 1. A lossless rebound would return to 3 m, so 2 m leaves
    // room for losses in the simulation.
    EXPECT_GT(highest, 2.0f) << "a fully elastic pair bounces back near its drop height";
}

}  // namespace
}  // namespace precinct::testing
