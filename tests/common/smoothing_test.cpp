/*
 * Checks the easing and interpolation helpers for floats, angles in degrees, vectors and
 * quaternions. The spring functions take the velocity by reference and update it, so a caller
 * keeps one velocity per smoothed value and passes it back in on the next step. The expected
 * numbers for single spring steps are worked out by hand from the decay constant below, while
 * longer runs check that the value settles without passing its target. The remaining tests cover
 * fixed-size steps, clamped blends and wrapping, with their ties, empty ranges and zero-length
 * inputs.
 */
#include "common/smoothing.h"

#include <cmath>

#include <gtest/gtest.h>

#include "common/angles.h"

namespace precinct {
namespace {

// For smoothing time 1 and dt 0.1: omega = 2, x = 0.2, and the decay is
// 1 / (1 + 0.2 + 0.48 * 0.04 + 0.235 * 0.008) = 1 / 1.22108.
constexpr float kDecayAtX02 = 1.0f / 1.22108f;

TEST(SmoothDamp, OneStepFollowsTheSpringFormula) {
    // From rest at 0 towards 10: change = -10, drive = omega * change = -20, so the new offset from
    // the target is (-10 + -20 * 0.1) * decay = -12 * decay and the velocity is 2 * 2 * decay.
    float velocity = 0.0f;
    const float x = smoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(x, 10.0f - 12.0f * kDecayAtX02, 1e-5f);
    EXPECT_NEAR(velocity, 4.0f * kDecayAtX02, 1e-5f);
}

TEST(SmoothDamp, CarriesItsVelocityIntoTheNextStep) {
    // Starting at 0 with velocity 5 towards 10: drive = 5 - 20 = -15, offset = (-10 - 1.5) * decay,
    // velocity = (5 - 2 * -1.5) * decay = 8 * decay.
    float velocity = 5.0f;
    const float x = smoothDamp(0.0f, 10.0f, velocity, 1.0f, 0.1f);
    EXPECT_NEAR(x, 10.0f - 11.5f * kDecayAtX02, 1e-5f);
    EXPECT_NEAR(velocity, 8.0f * kDecayAtX02, 1e-5f);
}

TEST(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
    float x = 0.0f;
    float velocity = 0.0f;
    for (int frame = 0; frame < 180; ++frame) {  // three seconds at 60 frames, ten smoothing times
        const float next = smoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        // The velocity from the last call goes into the next, so this also catches a velocity that
        // would push the value backwards.
        ASSERT_GE(next, x) << "frame " << frame;
        ASSERT_LE(next, 10.0f) << "frame " << frame;
        x = next;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(SmoothDamp, StopsAtTheTargetInsteadOfOvershooting) {
    // Velocity 100 towards a target 1 away would carry the value to about 8.2 in one step.
    float velocity = 100.0f;
    // Here change = -1 and drive = 100 - 2 = 98, so the offset would be (-1 + 9.8) * decay = 7.2
    // beyond the target. The result is the target itself, and the velocity is dropped so that the
    // next step starts from rest.
    EXPECT_EQ(smoothDamp(0.0f, 1.0f, velocity, 1.0f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, ZeroSmoothingTimeIsRaisedToTheMinimumAndAlmostSnaps) {
    // Zero would divide by zero in omega = 2 / smoothTime and a negative time would turn the
    // spring away from its target. The tiny positive time shows that the minimum applies to more
    // than those two.
    for (float smoothTime : {0.0f, -1.0f, 1e-9f}) {
        float velocity = 0.0f;
        const float x = smoothDamp(0.0f, 10.0f, velocity, smoothTime, 1.0f / 60.0f);
        EXPECT_TRUE(std::isfinite(velocity)) << smoothTime;
        EXPECT_NEAR(x, 10.0f, 1e-3f) << smoothTime;
    }
}

TEST(SmoothDamp, AVeryLongFrameLandsOnTheTarget) {
    float velocity = 3.0f;
    // The cubic term of the decay overflows to infinity at this step, so the decay becomes 0. The
    // result must still be the target and not a NaN from infinity times zero.
    const float x = smoothDamp(0.0f, 10.0f, velocity, kMinSmoothTime, 1e30f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_TRUE(std::isfinite(velocity));
}

TEST(SmoothDamp, NoTimeStepChangesNeitherValueNorVelocity) {
    // NaN compares false with everything, so a guard written as dt <= 0 would let it through, and
    // the stored velocity would stay NaN in later frames.
    for (float dt : {0.0f, -0.016f, NAN}) {
        float v = 2.0f;
        EXPECT_EQ(smoothDamp(1.0f, 5.0f, v, 0.2f, dt), 1.0f);
        EXPECT_EQ(v, 2.0f);
        float av = -3.0f;
        // The angle comes back as 350, neither wrapped nor moved towards 10.
        EXPECT_EQ(smoothDampAngle(350.0f, 10.0f, av, 0.2f, dt), 350.0f);
        EXPECT_EQ(av, -3.0f);
        glm::vec3 vv(1.0f, 2.0f, 3.0f);
        EXPECT_EQ(smoothDamp(glm::vec3(1.0f), glm::vec3(4.0f), vv, 0.2f, dt), glm::vec3(1.0f));
        EXPECT_EQ(vv, glm::vec3(1.0f, 2.0f, 3.0f));
    }
}

TEST(SmoothDamp, VectorFormSmoothsEachAxisLikeTheScalarForm) {
    const glm::vec3 current(0.0f, 5.0f, -3.0f);
    const glm::vec3 target(10.0f, 5.0f, 2.0f);
    glm::vec3 velocity(1.0f, -2.0f, 0.5f);
    // The vector call overwrites velocity, so the scalar calls need this copy to start from the
    // same state.
    const glm::vec3 startVelocity = velocity;
    const glm::vec3 result = smoothDamp(current, target, velocity, 0.5f, 0.05f);
    for (int axis = 0; axis < 3; ++axis) {
        float v = startVelocity[axis];
        EXPECT_FLOAT_EQ(result[axis], smoothDamp(current[axis], target[axis], v, 0.5f, 0.05f)) << axis;
        EXPECT_FLOAT_EQ(velocity[axis], v) << axis;
    }
}

TEST(SmoothDamp, VectorFormStopsAtTheTargetInsteadOfOvershooting) {
    glm::vec3 velocity(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(smoothDamp(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), velocity, 1.0f, 0.1f),
              glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(velocity, glm::vec3(0.0f));
}

TEST(SmoothDampAngle, TurnsTheShorterWayAcrossZero) {
    // 350 towards 10 is a 20 degree turn up through 360, smoothed like 350 towards 370.
    float velocity = 0.0f;
    const float a = smoothDampAngle(350.0f, 10.0f, velocity, 1.0f, 0.1f);
    // Twice the turn of the first test gives twice its numbers: change = -20 and drive = -40, so
    // the offset is (-20 - 4) * decay, and the angle is about 350.35.
    EXPECT_NEAR(a, 370.0f - 24.0f * kDecayAtX02, 1e-4f);
    EXPECT_NEAR(velocity, 8.0f * kDecayAtX02, 1e-4f);
}

TEST(SmoothDampFov, IsTheScalarSpring) {
    float v1 = 0.0f;
    float v2 = 0.0f;
    EXPECT_EQ(smoothDampFov(65.0f, 55.0f, v1, 0.1f, 0.02f), smoothDamp(65.0f, 55.0f, v2, 0.1f, 0.02f));
    EXPECT_EQ(v1, v2);
}

struct MoveCase {
    float current, target, maxDelta, expected;
};

TEST(MoveTowards, StepsAtMostMaxDeltaAndLandsExactly) {
    // The row from 0.3 to 0.1 must return the target itself: adding the difference back to 0.3
    // could miss 0.1 by a rounding error, and the comparison is exact.
    const MoveCase cases[] = {
        {0.0f, 10.0f, 3.0f, 3.0f}, {10.0f, 0.0f, 3.0f, 7.0f}, {0.0f, 10.0f, 20.0f, 10.0f},
        {0.3f, 0.1f, 0.5f, 0.1f},  {5.0f, 5.0f, 1.0f, 5.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target;
    }
}

TEST(MoveTowards, VectorFormStepsAlongTheLine) {
    // (3, 4, 0) is 5 away; a step of 2 covers 2/5 of it.
    const glm::vec3 p = moveTowards(glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(p.x, 1.2f);
    EXPECT_FLOAT_EQ(p.y, 1.6f);
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(moveTowards(glm::vec3(0.0f), glm::vec3(3.0f, 4.0f, 0.0f), 5.0f), glm::vec3(3.0f, 4.0f, 0.0f));
    // Current and target coincide, so the direction has no length and dividing by it would give
    // NaN.
    EXPECT_EQ(moveTowards(glm::vec3(1.0f), glm::vec3(1.0f), 0.0f), glm::vec3(1.0f));
}

TEST(MoveTowardsAngle, StepsTheShorterWayAndLandsOnTheTarget) {
    // From 350 the long step lands on 10, the target as given, not on 370. Half a turn is a tie,
    // and it goes upward: 0 towards 180 gives 10.
    const MoveCase cases[] = {
        {350.0f, 10.0f, 5.0f, 355.0f},
        {10.0f, 350.0f, 5.0f, 5.0f},
        {350.0f, 10.0f, 30.0f, 10.0f},
        {0.0f, 180.0f, 10.0f, 10.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(moveTowardsAngle(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target;
    }
}

TEST(Lerp, ClampsTButTheUnclampedFormExtrapolates) {
    EXPECT_EQ(lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(lerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(lerp(glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, 6.0f), 2.0f), glm::vec3(2.0f, 4.0f, 6.0f));
    EXPECT_EQ(lerp(glm::vec3(0.0f), glm::vec3(2.0f, 4.0f, 6.0f), 0.5f), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST(Lerp, AngleFormGoesTheShorterWay) {
    // The result is not wrapped: 350 + 20 * 0.5 = 360. In the last line t = 3 is clamped to 1,
    // which gives 350 + 20 = 370, an angle equal to the target but not its number.
    EXPECT_FLOAT_EQ(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(lerpAngle(10.0f, 350.0f, 0.5f), 0.0f);
    EXPECT_FLOAT_EQ(lerpAngle(350.0f, 10.0f, 3.0f), 370.0f);
}

TEST(InverseLerp, GivesTheClampedFractionAndZeroForAnEmptyRange) {
    EXPECT_EQ(inverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // A falling range works because both differences change sign: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_EQ(inverseLerp(20.0f, 10.0f, 15.0f), 0.5f);
    EXPECT_EQ(inverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(inverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    EXPECT_EQ(inverseLerp(10.0f, 10.0f, 10.0f), 0.0f);
}

struct WrapCase {
    float t, length, repeated, pingPonged;
};

TEST(Repeat, WrapsIntoTheLengthAndPingPongBounces) {
    // For t = -0.5 and length 2, repeat adds one length and gives 1.5, while pingPong reflects at
    // 0 and gives 0.5. At 2.5 it has bounced off the far end: 2 - 0.5 = 1.5. A length of zero or
    // less gives 0 for both.
    const WrapCase cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 1.0f, 1.0f}, {3.0f, 2.0f, 1.0f, 1.0f},
        {4.0f, 2.0f, 0.0f, 0.0f}, {5.0f, 2.0f, 1.0f, 1.0f}, {-0.5f, 2.0f, 1.5f, 0.5f},
        {2.5f, 2.0f, 0.5f, 1.5f}, {7.0f, 0.0f, 0.0f, 0.0f}, {7.0f, -1.0f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(repeat(c.t, c.length), c.repeated) << c.t << " over " << c.length;
        EXPECT_FLOAT_EQ(pingPong(c.t, c.length), c.pingPonged) << c.t << " over " << c.length;
    }
    EXPECT_FLOAT_EQ(repeat(370.0f, 360.0f), 10.0f);
    EXPECT_FLOAT_EQ(repeat(-10.0f, 360.0f), 350.0f);
    // 360 - 1e-9 rounds to 360 as a float, so plain wrapping would return the length itself, which
    // lies outside the half-open range.
    EXPECT_LT(repeat(-1e-9f, 360.0f), 360.0f);
}

TEST(Slerp, InterpolatesTheRotationWithTClamped) {
    const glm::quat a = eulerToQuat({0.0f, 0.0f, 0.0f});
    const glm::quat b = eulerToQuat({0.0f, 90.0f, 0.0f});
    // A yaw of 90 degrees turns forward from +z to +x, so halfway, at 45 degrees, both parts are
    // sqrt(0.5).
    const glm::vec3 halfway = forwardOf(slerp(a, b, 0.5f));
    const float s = std::sqrt(0.5f);
    EXPECT_NEAR(halfway.x, s, 1e-5f);
    EXPECT_NEAR(halfway.z, s, 1e-5f);
    EXPECT_NEAR(forwardOf(slerp(a, b, 2.0f)).x, 1.0f, 1e-5f);
    EXPECT_NEAR(forwardOf(slerp(a, b, -1.0f)).z, 1.0f, 1e-5f);
}

TEST(Slerp, TakesTheShorterArcWhenGivenTheNegatedQuaternion) {
    const glm::quat a = eulerToQuat({0.0f, 0.0f, 0.0f});
    const glm::quat b = eulerToQuat({0.0f, 90.0f, 0.0f});
    // -b is the same rotation as b but lies on the far side of the quaternion sphere. Without a
    // sign flip the blend would take the 270 degree way round, and both parts would be -sqrt(0.5).
    const glm::vec3 halfway = forwardOf(slerp(a, -b, 0.5f));
    EXPECT_NEAR(halfway.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(halfway.z, std::sqrt(0.5f), 1e-5f);
}

TEST(Slerp, GivesAUnitQuaternionForNearlyEqualAndZeroInputs) {
    const glm::quat a = eulerToQuat({10.0f, 20.0f, 30.0f});
    // The angle between these is so small that its sine, the divisor in the slerp formula, is
    // close to zero.
    const glm::quat b = eulerToQuat({10.0f, 20.001f, 30.0f});
    EXPECT_NEAR(glm::length(slerp(a, b, 0.3f)), 1.0f, 1e-6f);
    // A zero quaternion is no rotation. The plain formula sees a right angle and returns b scaled
    // by sin 45 = 0.707, so the result has to be normalised.
    const glm::quat fromZero = slerp(glm::quat(0.0f, 0.0f, 0.0f, 0.0f), b, 0.5f);
    EXPECT_NEAR(glm::length(fromZero), 1.0f, 1e-6f);
}

}  // namespace
}  // namespace precinct
