/*
 * Checks how far a weapon's shots scatter and how its kick moves the camera and the view, by
 * calling the fixture rifle's SprayDirection and WeaponKick directly. The table tests copy a row's
 * stance and fire state onto the walker, hub and rifle, draw many random samples, and hold them to
 * limits worked out in the row. The kick tests read the view climb back from `look`, where it must
 * be zeroed before a measured run. Single tests cover facing, dead-zone aiming and seeded
 * repeatability.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "weapons/weapon_fixture.h"

namespace precinct::testing {
namespace {

// Enough draws for the widest one to come near its limit: with an even draw, the chance that 300
// values on one axis all stay below 0.9 of it is 0.9^300, about 2e-14.
constexpr int kSamples = 300;

// --- Spread ---

struct SpreadCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    bool crouched, zoomed, selectableSemi;
    float amount;  // shotSpread 0.3 × stance (0.75 crouched) × aim and mode share
};

const SpreadCase kSpreadCases[] = {
    {"HipAutomatic", false, false, false, 0.3f},
    {"HipSelectedSemi", false, false, true, 0.3f * 0.5f},
    {"CrouchedHip", true, false, false, 0.75f * 0.3f},
    {"AimedAutomatic", false, true, false, 0.3f / 3.0f},
    {"AimedSelectedSemi", false, true, true, 0.3f / 5.0f},
    {"CrouchedAimedSemi", true, true, true, 0.75f * 0.3f / 5.0f},
};

class SpreadTest : public WeaponTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(SpreadTest, PelletsScatterWithinTheStancesSpread) {
    const SpreadCase& c = GetParam();
    rifle->shotSpread = 0.3f;
    walker->crouched = c.crouched;
    hub->zoomed = c.zoomed;
    // Both flags are set together, so no row covers a semi-automatic rifle without a selectable
    // mode.
    rifle->fireModeSelectable = c.selectableSemi;
    rifle->semiAuto = c.selectableSemi;
    float widest = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec3 d = rifle->SprayDirection();
        EXPECT_FLOAT_EQ(d.z, 1.0f);  // the weapon faces +Z, and the direction is not normalised
        EXPECT_LE(std::abs(d.x), c.amount * 1.0001f);
        EXPECT_LE(std::abs(d.y), c.amount * 1.0001f);
        widest = std::max({widest, std::abs(d.x), std::abs(d.y)});
    }
    EXPECT_FLOAT_EQ(rifle->shotSpreadAmt, c.amount);
    // The upper bounds alone would pass with no scatter at all; this one proves that the spread is
    // really used.
    EXPECT_GT(widest, 0.9f * c.amount);
}

INSTANTIATE_TEST_SUITE_P(Stances, SpreadTest, ::testing::ValuesIn(kSpreadCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct GrowthCase {
    const char* name;
    int bulletsJustFired;
    float growth;  // (shots + 1 − 4) ^ (1.2 / 2) past 4 shots, else 1.2
};

const GrowthCase kGrowthCases[] = {
    {"EarlyInTheBurst", 3, 1.2f},
    {"AtTheThreshold", 4, 1.2f},
    {"PastIt", 5, 1.5157166f},      // 2 ^ 0.6
    {"LongBurst", 12, 3.7371928f},  // 9 ^ 0.6
};

class SpreadGrowthTest : public WeaponTest, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(SpreadGrowthTest, ALongBurstWidensTheSpread) {
    rifle->shotSpread = 0.1f;
    rifle->useRecoilIncrease = true;
    rifle->bulletsJustFired = GetParam().bulletsJustFired;
    const float limit = GetParam().growth * 0.1f;
    float widest = 0.0f;
    for (int i = 0; i < kSamples; ++i) {
        const glm::vec3 d = rifle->SprayDirection();
        EXPECT_LE(std::abs(d.x), limit * 1.0001f);
        widest = std::max(widest, std::abs(d.x));
    }
    EXPECT_GT(widest, 0.9f * limit);
}

INSTANTIATE_TEST_SUITE_P(Bursts, SpreadGrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Zero spread takes out the random part. The quarter turn about Y swings +Z to +X, and the
// unscattered direction has length 1, so it compares directly with forward().
TEST_F(WeaponTest, SprayFollowsTheWeaponsFacing) {
    rifle->shotSpread = 0.0f;
    rifle->object().transform.setRotation(angleAxis(90.0f, {0.0f, 1.0f, 0.0f}));
    const glm::vec3 d = rifle->SprayDirection();
    const glm::vec3 expected = rifle->object().transform.forward();
    EXPECT_NEAR(d.x, expected.x, 1e-5f);
    EXPECT_NEAR(d.z, expected.z, 1e-5f);
}

// --- Kick and view climb ---

struct KickCase {
    const char* name;
    bool zoomed, prone, crouched, moving, recoilIncrease;
    int bulletsJustFired;
    float upAmt, sideAmt, rollAmt;  // from kickUp 7, kickSide 2, kickRoll 15
    float growth;                   // view climb growth; 0 without recoil increase
};

// Crouching changes the kick only together with movement: CrouchedStill matches HipStill at 1.75,
// CrouchedMoving rises to 2.75. GrowthLong has 9 + 1 − 4 = 6 as its base, while GrowthProne holds
// growth at 0.5 for the same nine shots.
const KickCase kKickCases[] = {
    {"HipStill", false, false, false, false, false, 0, 7 * 1.75f, 2 * 1.75f, 7.5f, 0},
    {"CrouchedMoving", false, false, true, true, false, 0, 7 * 2.75f, 2 * 2.75f, 7.5f, 0},
    {"CrouchedStill", false, false, true, false, false, 0, 7 * 1.75f, 2 * 1.75f, 7.5f, 0},
    {"Aimed", true, false, false, false, false, 0, 7, 2, 15, 0},
    {"Prone", false, true, false, false, false, 0, 7, 2, 15, 0},
    {"GrowthEarly", false, false, false, false, true, 2, 7 * 1.75f, 2 * 1.75f, 7.5f, 1.2f},
    {"GrowthProne", false, true, false, false, true, 9, 7, 2, 15, 0.5f},
    {"GrowthLong", false, false, false, false, true, 9, 7 * 1.75f, 2 * 1.75f, 7.5f,
     3.4165630f},  // 6^(1.2/1.75)
};

class KickTest : public WeaponTest, public ::testing::WithParamInterface<KickCase> {};

TEST_P(KickTest, KickAndViewClimbFollowTheStance) {
    const KickCase& c = GetParam();
    hub->zoomed = c.zoomed;
    walker->prone = c.prone;
    walker->crouched = c.crouched;
    rifle->horizontal = c.moving ? 1.0f : 0.0f;
    rifle->useViewClimb = true;
    rifle->useRecoilIncrease = c.recoilIncrease;
    rifle->bulletsJustFired = c.bulletsJustFired;
    for (int i = 0; i < 100; ++i) {
        // The formulas undone below describe a single kick from rest, so nothing may carry over
        // from the last pass.
        look->recoilX = look->recoilY = 0.0f;
        camera->transform.setLocalRotation(glm::quat(1, 0, 0, 0));
        rifle->WeaponKick();
        EXPECT_FLOAT_EQ(rifle->kickUpAmt, c.upAmt);
        EXPECT_FLOAT_EQ(rifle->kickSideAmt, c.sideAmt);
        EXPECT_FLOAT_EQ(rifle->kickRollAmt, c.rollAmt);
        // Undo the climb formulas to find the kick drawn, then check it lies in its range.
        const float g = c.recoilIncrease ? c.growth : 1.0f;
        // Climb is up × 0.125, times growth / 6 with recoil increase; sideways it is 0.75 + side ×
        // 0.25, times half the growth. For HipStill, up lies between 1.5 × 12.25 = 18.375 and
        // 24.5, so recoilY lies between about 2.30 and 3.06.
        const float up = look->recoilY / ((c.recoilIncrease ? g / 6.0f : 1.0f) * 0.125f);
        const float sideShare = c.recoilIncrease ? g * 0.5f : 1.0f;
        const float side = (look->recoilX / sideShare - 0.75f) / 0.25f;
        EXPECT_GE(up, 1.5f * c.upAmt - 1e-2f);
        EXPECT_LE(up, 2.0f * c.upAmt + 1e-2f);
        EXPECT_LE(std::abs(side), 2.0f * c.sideAmt + 1e-2f);
        const float roll = std::abs(rifle->randZkick);
        EXPECT_GE(roll, 0.75f * c.rollAmt - 1e-4f);
        EXPECT_LE(roll, c.rollAmt + 1e-4f);
        // The camera moves a tenth of the way towards the kick: up by the kick pitches the view up.
        const glm::quat target = eulerToQuat(-glm::vec3(up, side, 0.0f));
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // is the cosine of half the angle between them, so 0.999 allows about 5 degrees.
        const float dot = std::abs(glm::dot(rifle->kickRotation, target));
        EXPECT_NEAR(dot, 1.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Stances, KickTest, ::testing::ValuesIn(kKickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, DeadZoneAimingKicksTheCameraButNotTheView) {
    look->dzAiming = true;
    // View climb is on, so only dead-zone aiming can be what keeps the recoil at zero.
    rifle->useViewClimb = true;
    rifle->randZkick = 0.0f;
    rifle->WeaponKick();
    EXPECT_EQ(look->recoilX, 0.0f);
    EXPECT_EQ(look->recoilY, 0.0f);
    EXPECT_EQ(rifle->randZkick, 0.0f);
    EXPECT_NE(camera->transform.localRotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(WeaponTest, TheSameSeedKicksTheSame) {
    rifle->useViewClimb = true;
    // Only the generator and the recoil are reset; the camera keeps its turn from the first run,
    // so the climb must not depend on it.
    const auto kicks = [this] {
        engine.random().reseed(7);
        look->recoilX = look->recoilY = 0.0f;
        for (int i = 0; i < 5; ++i) rifle->WeaponKick();
        return glm::vec2(look->recoilX, look->recoilY);
    };
    EXPECT_EQ(kicks(), kicks());
}

}  // namespace
}  // namespace precinct::testing
