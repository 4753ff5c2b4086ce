/*
 * Pins down the conventions of the angle and rotation helpers: angles in degrees, Euler angles as
 * (pitch, yaw, roll), +Z forward, +Y up and +X right. Plain angle arithmetic comes first, then
 * Euler angles to quaternions and back, then rotations built from axes and directions. Rotations
 * are mostly compared by where they carry vectors, because q and -q are the same rotation. Much of
 * the weight is on degenerate input, such as zero vectors, opposite directions and pitches at the
 * poles, where a direct formula would divide by zero or lose its axis.
 */
#include "common/angles.h"

#include <cmath>

#include <gtest/gtest.h>

namespace precinct {
namespace {

// True when no component is NaN or infinite. Used as an assertion ahead of the finer checks, so a
// broken result stops the test at its cause.
bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(glm::quat q) {
    return std::isfinite(q.w) && finite(glm::vec3(q.x, q.y, q.z));
}

// The tolerance is absolute and applies to each component by itself, which suits the unit-length
// directions compared here.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Two rotations are the same when they carry every basis vector to the same place.
void expectSameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
    // Two vectors are enough: right is fixed once forward and up are. Comparing them also accepts
    // a quaternion and its negation as equal.
    expectNear(forwardOf(a), forwardOf(b), tolerance);
    expectNear(upOf(a), upOf(b), tolerance);
}

// The turn that leads from a to b, in degrees.
struct DeltaCase {
    float a, b, expected;
};

TEST(DeltaAngle, GivesTheShortestSignedTurnInMinus180To180) {
    // The result lies above -180 and up to 180 inclusive, so a half turn reads +180 in both
    // directions: 180 to 0 is -180 by subtraction but gives 180. Whole turns drop out: -370 to 370
    // is 740, which leaves 20.
    const DeltaCase cases[] = {
        {0.0f, 90.0f, 90.0f},   {0.0f, 270.0f, -90.0f}, {350.0f, 10.0f, 20.0f},   {10.0f, 350.0f, -20.0f},
        {0.0f, 180.0f, 180.0f}, {180.0f, 0.0f, 180.0f}, {0.0f, -180.0f, 180.0f},  {-90.0f, 90.0f, 180.0f},
        {720.0f, 10.0f, 10.0f}, {0.0f, 540.0f, 180.0f}, {-370.0f, 370.0f, 20.0f}, {45.0f, 45.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(deltaAngle(c.a, c.b), c.expected) << c.a << " -> " << c.b;
    }
}

struct ClampCase {
    float angle, min, max, expected;
};

TEST(ClampAngle, TakesTheRemainderBy360ThenClamps) {
    // The order of the two steps shows in the results. -400 leaves -40, which is inside the pitch
    // limits, while clamping first would have given -85. Likewise 370 gives 10 and not the limit
    // of 360.
    const ClampCase cases[] = {
        {370.0f, -360.0f, 360.0f, 10.0f},    // the yaw limits only wrap
        {-370.0f, -360.0f, 360.0f, -10.0f},  // the remainder keeps the sign
        {720.0f, -360.0f, 360.0f, 0.0f},
        {30.0f, -85.0f, 85.0f, 30.0f},  // pitch inside its limits
        {100.0f, -85.0f, 85.0f, 85.0f},
        {-100.0f, -85.0f, 85.0f, -85.0f},
        {450.0f, -85.0f, 85.0f, 85.0f},  // 450 -> 90, above the limit
        {-400.0f, -85.0f, 85.0f, -40.0f},
        {359.0f, -85.0f, 85.0f, 85.0f},  // not read as -1: only the remainder is taken
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(clampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
    }
}

TEST(SignedAngle360, ReadsAnglesAbove180AsNegative) {
    // 190 - 360 is -170. Exactly 180 stays positive, so only angles strictly above it change sign.
    EXPECT_EQ(signedAngle360(190.0f), -170.0f);
    EXPECT_EQ(signedAngle360(359.0f), -1.0f);
    EXPECT_EQ(signedAngle360(180.0f), 180.0f);
    EXPECT_EQ(signedAngle360(10.0f), 10.0f);
}

TEST(EulerToQuat, PositivePitchLooksDown) {
    // Forward turns from +Z towards -Y: (0, -sin 30, cos 30).
    expectNear(forwardOf(eulerToQuat({30.0f, 0.0f, 0.0f})), {0.0f, -0.5f, std::sqrt(3.0f) / 2.0f});
}

TEST(EulerToQuat, PositiveYawTurnsRight) {
    // A quarter turn about +Y carries +Z to +X and +X to -Z, and leaves up alone. Checking all
    // three axes tells a turn from a mirroring.
    const glm::quat q = eulerToQuat({0.0f, 90.0f, 0.0f});
    expectNear(forwardOf(q), {1.0f, 0.0f, 0.0f});
    expectNear(rightOf(q), {0.0f, 0.0f, -1.0f});
    expectNear(upOf(q), {0.0f, 1.0f, 0.0f});
}

TEST(EulerToQuat, RollTurnsAboutForwardOnly) {
    const glm::quat q = eulerToQuat({0.0f, 0.0f, 90.0f});
    expectNear(forwardOf(q), {0.0f, 0.0f, 1.0f});
    expectNear(rightOf(q), {0.0f, 1.0f, 0.0f});
}

TEST(EulerToQuat, YawTurnsAboutWorldUpAfterPitch) {
    // Pitch 30 then yaw 90: the lowered view swings round to +X and stays lowered.
    expectNear(forwardOf(eulerToQuat({30.0f, 90.0f, 0.0f})), {std::sqrt(3.0f) / 2.0f, -0.5f, 0.0f});
}

TEST(EulerToQuat, ComposesYawPitchRoll) {
    const glm::vec3 e(25.0f, -70.0f, 40.0f);
    // The rightmost factor acts first: roll, then pitch, then yaw. Three unequal angles, none of
    // them a right angle, make a swapped order show up.
    const glm::quat composed = angleAxis(e.y, {0.0f, 1.0f, 0.0f}) * angleAxis(e.x, {1.0f, 0.0f, 0.0f}) *
                               angleAxis(e.z, {0.0f, 0.0f, 1.0f});
    expectSameRotation(eulerToQuat(e), composed, 1e-5f);
}

// Each parameter is a (pitch, yaw, roll) triple whose pitch is strictly between -90 and 90, give
// or take a whole turn. Beyond that range the same rotation reads back as a different triple.
class EulerRoundTrip : public ::testing::TestWithParam<glm::vec3> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameAnglesIn0To360) {
    const glm::vec3 e = GetParam();
    const glm::vec3 back = quatToEuler(eulerToQuat(e));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(back[i], 0.0f) << i;
        // The bound is strict. A tiny negative angle such as -1e-6 plus 360 rounds to exactly 360
        // in a float, so a wrap by plain addition would fail here.
        EXPECT_LT(back[i], 360.0f) << i;
        // Compared around the circle, since -45 reads back as 315 and an angle of 0 may come back
        // just under 360.
        EXPECT_NEAR(deltaAngle(e[i], back[i]), 0.0f, 1e-3f) << "axis " << i << " read " << back[i];
    }
}

// The pitches come close to the poles, at 89 and -89, but do not reach them, because there yaw and
// roll can no longer be told apart. 330 stands for a pitch of -30.
INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(glm::vec3(0.0f, 0.0f, 0.0f), glm::vec3(10.0f, 20.0f, 30.0f),
                                           glm::vec3(-45.0f, 200.0f, -60.0f),
                                           glm::vec3(80.0f, -170.0f, 170.0f), glm::vec3(89.0f, 45.0f, 10.0f),
                                           glm::vec3(-89.0f, 300.0f, 359.0f), glm::vec3(0.0f, 359.5f, 0.0f),
                                           glm::vec3(330.0f, 0.0f, 180.0f)));

TEST(QuatToEuler, StraightDownPutsTheWholeTurnInTheYaw) {
    // At pitch +90 yaw and roll turn about the same axis in opposite senses: yaw 30 with roll 20
    // is the same rotation as yaw 10 with no roll.
    const glm::vec3 down = quatToEuler(eulerToQuat({90.0f, 30.0f, 20.0f}));
    EXPECT_NEAR(down.x, 90.0f, 1e-3f);
    EXPECT_NEAR(down.y, 10.0f, 1e-2f);
    // Compared exactly: at a pole the roll has to be a plain zero and not a small leftover of the
    // calculation.
    EXPECT_EQ(down.z, 0.0f);
    // At pitch -90 they add: yaw 50, read back with pitch 270.
    const glm::vec3 up = quatToEuler(eulerToQuat({-90.0f, 30.0f, 20.0f}));
    EXPECT_NEAR(up.x, 270.0f, 1e-3f);
    EXPECT_NEAR(up.y, 50.0f, 1e-2f);
    EXPECT_EQ(up.z, 0.0f);
}

TEST(QuatToEuler, NearThePolesReadsAnglesThatRebuildTheSameRotation) {
    for (float pole : {90.0f, -90.0f}) {
        // Sweeps across the pole in steps of a thousandth of a degree. Past it, a pitch of 90.05
        // is the same view as 89.95 with yaw and roll each turned by 180, so the test compares
        // rebuilt rotations and not angles.
        for (float offset = -0.1f; offset <= 0.1f; offset += 0.001f) {
            const glm::quat q = eulerToQuat({pole + offset, 30.0f, 20.0f});
            const glm::vec3 e = quatToEuler(q);
            ASSERT_TRUE(finite(e)) << pole + offset;
            // 0.1 degree is about 0.00175 radians, so this tolerance leaves room for a pitch read
            // as exactly the pole.
            expectSameRotation(eulerToQuat(e), q, 2e-3f);
        }
    }
}

TEST(QuatToEuler, AcceptsAnUnnormalisedQuaternion) {
    const glm::quat q = eulerToQuat({20.0f, 40.0f, 60.0f});
    // Products of two components grow ninefold with this scale. Without normalising, the sine of
    // the pitch, 0.342, would come out as 3.08, which has no arcsine.
    const glm::vec3 e = quatToEuler(q * 3.0f);
    EXPECT_NEAR(e.x, 20.0f, 1e-3f);
    EXPECT_NEAR(e.y, 40.0f, 1e-3f);
    EXPECT_NEAR(e.z, 60.0f, 1e-3f);
    // A zero quaternion has no length to divide by, so it reads as no turn at all.
    EXPECT_EQ(quatToEuler(glm::quat(0.0f, 0.0f, 0.0f, 0.0f)), glm::vec3(0.0f));
}

TEST(AngleAxis, NormalisesTheAxisAndTreatsZeroAsNoTurn) {
    expectSameRotation(angleAxis(90.0f, {0.0f, 5.0f, 0.0f}), eulerToQuat({0.0f, 90.0f, 0.0f}));
    const glm::quat none = angleAxis(90.0f, glm::vec3(0.0f));
    // The constructor takes w first, so this is the identity.
    EXPECT_EQ(none, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

TEST(LookRotation, FacesForwardWithUpKeptAsCloseAsPossible) {
    expectSameRotation(lookRotation({1.0f, 0.0f, 0.0f}), eulerToQuat({0.0f, 90.0f, 0.0f}));
    // Forward and down at 45 degrees: a pitch of 45.
    expectSameRotation(lookRotation({0.0f, -1.0f, 1.0f}), eulerToQuat({45.0f, 0.0f, 0.0f}));
    // An explicit up replaces the default. Here it is already at right angles to forward, so it is
    // met exactly, by a roll.
    const glm::quat sideways = lookRotation({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    expectNear(upOf(sideways), {1.0f, 0.0f, 0.0f});
    // A tilted up is projected to be at right angles to forward.
    const glm::quat tilted = lookRotation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f});
    // Taking the forward part (0, 0, 1) out of (0, 1, 1) leaves (0, 1, 0).
    expectNear(upOf(tilted), {0.0f, 1.0f, 0.0f});
}

// Neither vector needs unit length, and up may be zero or parallel to forward.
struct LookCase {
    glm::vec3 forward, up;
};

TEST(LookRotation, DegenerateInputsGiveAUnitRotationFacingForward) {
    const LookCase cases[] = {
        {{0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},   // straight up
        {{0.0f, -3.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},  // straight down
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}},   // no up
        {{0.0f, 0.0f, -1.0f}, {0.0f, 0.0f, 2.0f}},  // up along the forward line
        {{2.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 1e-7f}, {0.0f, 1.0f, 0.0f}},  // almost straight up
    };
    // Checks only unit length and facing. With no usable up the roll is a free choice, so the
    // table does not fix it.
    for (const auto& c : cases) {
        const glm::quat q = lookRotation(c.forward, c.up);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(forwardOf(q), glm::normalize(c.forward), 1e-4f);
    }
}

TEST(LookRotation, StraightUpIsAPitchOfMinus90WithNoYaw) {
    const glm::vec3 e = quatToEuler(lookRotation({0.0f, 1.0f, 0.0f}));
    // -90 reads as 270, since angles come back in 0 to 360. The yaw goes through deltaAngle
    // because a value just under 360 is also no yaw.
    EXPECT_NEAR(e.x, 270.0f, 1e-3f);
    EXPECT_NEAR(deltaAngle(e.y, 0.0f), 0.0f, 1e-3f);
}

TEST(LookRotation, ZeroOrTinyForwardGivesTheIdentity) {
    EXPECT_EQ(lookRotation(glm::vec3(0.0f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A length of 1e-7 counts as no direction, so the result is the exact identity and not a turn
    // towards +X.
    EXPECT_EQ(lookRotation(glm::vec3(1e-7f, 0.0f, 0.0f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

struct FromToCase {
    glm::vec3 from, to;
};

TEST(FromToRotation, CarriesFromOntoToForAnyPair) {
    // Opposite directions have a zero cross product and so no axis of their own; one has to be
    // chosen. The pair ending in (0, 1e-4, -1) is only nearly opposite, which leaves an axis too
    // short to use carelessly. Lengths differ on purpose, as only directions matter.
    const FromToCase cases[] = {
        {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}},   {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}},  {{0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {{1.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f}},  {{1.0f, 2.0f, 3.0f}, {-2.0f, -4.0f, -6.0f}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 1e-4f, -1.0f}}, {{3.0f, 0.0f, 4.0f}, {0.0f, 5.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const glm::quat q = fromToRotation(c.from, c.to);
        ASSERT_TRUE(finite(q));
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        expectNear(q * glm::normalize(c.from), glm::normalize(c.to), 1e-4f);
    }
}

TEST(FromToRotation, OppositeLevelDirectionsTurnAboutWorldUp) {
    const glm::quat q = fromToRotation({0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f});
    // Many half turns carry +Z to -Z. This fixes the one that keeps up in place, as a turn about
    // +X would leave the object upside down.
    expectNear(upOf(q), {0.0f, 1.0f, 0.0f});
    expectNear(rightOf(q), {-1.0f, 0.0f, 0.0f});
}

TEST(FromToRotation, ZeroInputGivesTheIdentity) {
    EXPECT_EQ(fromToRotation(glm::vec3(0.0f), {1.0f, 0.0f, 0.0f}), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(fromToRotation({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f)), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

struct BetweenCase {
    glm::vec3 a, b;
    float expected;
};

TEST(AngleBetween, GivesTheUnsignedAngleInDegrees) {
    // Lengths do not matter, and a zero vector gives 0. The tiny angle rules out an arccosine of
    // the dot product: its cosine is 1 - 5e-9, which a float rounds to 1, giving 0.
    const BetweenCase cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 90.0f},
        {{1.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, 0.0f},
        {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, 180.0f},
        {{1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 45.0f},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f},
        // A tiny angle stays accurate: atan(1e-4) in degrees.
        {{1.0f, 0.0f, 0.0f}, {1.0f, 1e-4f, 0.0f}, 0.0057295779f},
    };
    for (const auto& c : cases) {
        // The allowance grows with the angle, from 1e-6 near zero to 1.81e-4 at 180, so the tiny
        // case is still told apart from 0.
        EXPECT_NEAR(angleBetween(c.a, c.b), c.expected, 1e-6f * (1.0f + c.expected));
    }
}

TEST(SafeNormalize, GivesZeroForVectorsShorterThan1e5) {
    EXPECT_EQ(safeNormalize(glm::vec3(0.0f)), glm::vec3(0.0f));
    // 1e-6 is under the limit and gives zero, while 2e-5 further down is over it and is scaled to
    // full length.
    EXPECT_EQ(safeNormalize(glm::vec3(1e-6f, 0.0f, 0.0f)), glm::vec3(0.0f));
    expectNear(safeNormalize({3.0f, 4.0f, 0.0f}), {0.6f, 0.8f, 0.0f});
    expectNear(safeNormalize({0.0f, 2e-5f, 0.0f}), {0.0f, 1.0f, 0.0f});
}

}  // namespace
}  // namespace precinct
