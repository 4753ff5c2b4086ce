/*
 * Checks how particles change over their life and how bursts and velocity changes act on the pool.
 * The curve tests call the curves directly; the rest drive a real system through engine frames and
 * read its particles back as copies. Those copies run from oldest to newest, which the index
 * arithmetic here depends on. Spread is switched off in the fixture so that directions are exact
 * unless a test asks for a cone.
 */
#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "common/angles.h"
#include "platform/render/lifetime_curve.h"
#include "platform/render/particle_system.h"

namespace precinct::testing {
namespace {

// An eighth of a second is exact in binary, so adding up frames brings in no rounding error.
constexpr float kFrame = 0.125f;

struct CurveCase {
    const char* name;
    float t;
    float expected;
};

// Keys at 0.2 (value 2) and 0.6 (value 4): held before the first and after the last, linear between.
const CurveCase kCurveCases[] = {
    {"AtEmission", 0.0f, 2.0f},   {"OnTheFirstKey", 0.2f, 2.0f},   {"Between", 0.4f, 3.0f},
    {"OnTheLastKey", 0.6f, 4.0f}, {"AfterTheLastKey", 0.9f, 4.0f}, {"PastDeathClamped", 1.5f, 4.0f},
};

class LifetimeCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(LifetimeCurveTest, KeysInterpolateLinearlyAndHoldAtTheEnds) {
    SizeOverLifetime curve;
    curve.keys[0] = {0.2f, 2.0f};
    curve.keys[1] = {0.6f, 4.0f};
    // `keyCount` says how many entries are in use, so it has to be set along with the keys. At
    // 0.4, halfway from 0.2 to 0.6, the value is halfway from 2 to 4, which is 3.
    curve.keyCount = 2;
    EXPECT_FLOAT_EQ(curve.at(GetParam().t), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, LifetimeCurveTest, ::testing::ValuesIn(kCurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The curves are factors on the start values, so without keys they have to give 1 and opaque
// white.
TEST(LifetimeCurve, WithoutKeysLeavesTheStartValues) {
    EXPECT_EQ(SizeOverLifetime{}.at(0.7f), 1.0f);
    EXPECT_EQ(ColorOverLifetime{}.at(0.7f), glm::vec4(1.0f));
}

class ParticleEffectsTest : public EngineTest {
protected:
    ParticleEffectsTest() : system(scene().create("Impact").add<ParticleSystem>()) {
        system.spreadAngle = 0;
        // A frame of zero length gets the system started without ageing or moving anything.
        frames(1, 0.0f);
    }
    int all(std::array<Particle, ParticleSystem::kCapacity>& out) const { return system.getParticles(out); }
    Particle newest() const {
        std::array<Particle, ParticleSystem::kCapacity> out;
        // The newest particle is the last one copied. At least one must be alive, or the index
        // would fall outside the array.
        return out[static_cast<std::size_t>(all(out) - 1)];
    }

    ParticleSystem& system;
};

struct AgeCase {
    const char* name;
    int steps;  // of kFrame
};

// With a 2 s lifetime, 4 frames are 0.5 s, a quarter of the life, and 12 are 1.5 s, three
// quarters.
const AgeCase kAges[] = {{"New", 0}, {"AQuarterGone", 4}, {"Halfway", 8}, {"ThreeQuartersGone", 12}};

class ParticleLifetimeTest : public ParticleEffectsTest, public ::testing::WithParamInterface<AgeCase> {};

// Lifetime 2 s; colour from white to transparent red; size keys 1 at birth, 3 halfway, 0 at death.
TEST_P(ParticleLifetimeTest, ColourAndSizeFollowTheCurvesOverTheLife) {
    system.startLifetime = 2;
    system.startSize = 2;
    system.startColor = {0.5f, 1.0f, 1.0f, 1.0f};
    system.colorOverLifetime = ColorOverLifetime::fromTo(glm::vec4(1.0f), {1.0f, 0.0f, 0.0f, 0.0f});
    system.sizeOverLifetime.keys[0] = {0.0f, 1.0f};
    system.sizeOverLifetime.keys[1] = {0.5f, 3.0f};
    system.sizeOverLifetime.keys[2] = {1.0f, 0.0f};
    system.sizeOverLifetime.keyCount = 3;
    system.emit(1);
    frames(GetParam().steps, kFrame);
    ASSERT_EQ(system.particleCount(), 1);

    const float f = static_cast<float>(GetParam().steps) * kFrame / system.startLifetime;
    const glm::vec4 colour = system.colorOf(newest());
    // Red stays at 0.5 because the curve's red is 1 throughout. This shows that the curve
    // multiplies the start colour and does not replace it.
    EXPECT_NEAR(colour.x, 0.5f, 1e-5f);
    EXPECT_NEAR(colour.y, 1.0f - f, 1e-5f);
    EXPECT_NEAR(colour.z, 1.0f - f, 1e-5f);
    EXPECT_NEAR(colour.w, 1.0f - f, 1e-5f);
    // From 1 to 3 over half the life is a slope of 4, and from 3 to 0 over the other half a slope
    // of -6. A quarter in, the factor is 2 and the size 4; at three quarters it is 1.5 and the
    // size 3.
    const float factor = f <= 0.5f ? 1.0f + 4.0f * f : 3.0f - 6.0f * (f - 0.5f);
    EXPECT_NEAR(system.sizeOf(newest()), 2.0f * factor, 1e-5f);
    EXPECT_EQ(newest().size, 2.0f) << "the start size stays on the particle";
}

INSTANTIATE_TEST_SUITE_P(Ages, ParticleLifetimeTest, ::testing::ValuesIn(kAges),
                         [](const auto& info) { return std::string(info.param.name); });

struct NormalCase {
    const char* name;
    glm::vec3 normal;
};

// Directions along and against +Z are included because a rotation from +Z onto them has no unique
// axis. The normal of length 4 must not scale the speed.
const NormalCase kNormals[] = {
    {"Up", {0, 1, 0}},       {"AlongForward", {0, 0, 1}},   {"AgainstForward", {0, 0, -1}},
    {"Slanted", {1, 1, -1}}, {"NotUnitLength", {0, -4, 0}},
};

class ParticleBurstTest : public ParticleEffectsTest, public ::testing::WithParamInterface<NormalCase> {};

TEST_P(ParticleBurstTest, ABurstLeavesTheHitPointWithinTheConeAboutTheNormal) {
    constexpr glm::vec3 kHit{3, 1, -2};
    constexpr float kSpread = 20;
    // The object is placed and turned away from the hit, so using its pose instead of the
    // arguments would fail the checks below.
    system.transform().setPosition({10, 0, 0});
    system.transform().setEulerAngles({0, 90, 0});
    system.spreadAngle = kSpread;
    system.startSpeed = 6;
    system.emitAt(64, kHit, GetParam().normal);
    std::array<Particle, ParticleSystem::kCapacity> out;
    ASSERT_EQ(all(out), 64);
    float widest = 0;
    for (int i = 0; i < 64; ++i) {
        const Particle& p = out[static_cast<std::size_t>(i)];
        EXPECT_EQ(p.position, kHit);
        EXPECT_NEAR(glm::length(p.velocity), 6.0f, 1e-4f);
        const float off = angleBetween(p.velocity, GetParam().normal);
        // The small allowance covers rounding in the angle computation for directions right at the
        // cone's edge.
        EXPECT_LE(off, kSpread + 1e-2f);
        widest = std::max(widest, off);
    }
    EXPECT_GT(widest, kSpread / 2) << "the burst fills the cone, not a line";
    EXPECT_EQ(system.transform().position(), glm::vec3(10, 0, 0)) << "the system's object stays put";
}

INSTANTIATE_TEST_SUITE_P(Normals, ParticleBurstTest, ::testing::ValuesIn(kNormals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleEffectsTest, SettingTheNewestVelocitiesLeavesTheOlderParticles) {
    system.startSpeed = 1;
    system.emit(10);
    EXPECT_EQ(system.setNewestVelocity(3, {0, 5, 0}), 3);
    std::array<Particle, ParticleSystem::kCapacity> out;
    all(out);
    // The newest three of ten are indices 7 to 9. The others keep their launch velocity: speed 1
    // along the unturned object's +Z.
    for (std::size_t i = 0; i < 10; ++i)
        EXPECT_EQ(out[i].velocity, i < 7 ? glm::vec3(0, 0, 1) : glm::vec3(0, 5, 0)) << "particle " << i;

    const std::array<glm::vec3, 2> each{glm::vec3(1, 0, 0), glm::vec3(2, 0, 0)};
    EXPECT_EQ(system.setNewestVelocities(each), 2);
    all(out);
    // Two velocities reach only indices 8 and 9, so index 7 keeps what the earlier call gave it.
    EXPECT_EQ(out[7].velocity, glm::vec3(0, 5, 0));
    EXPECT_EQ(out[8].velocity, each[0]);
    EXPECT_EQ(out[9].velocity, each[1]) << "the last velocity goes to the newest";
}

TEST_F(ParticleEffectsTest, SettingMoreVelocitiesThanLiveParticlesSetsThemAll) {
    system.emit(2);
    EXPECT_EQ(system.setNewestVelocity(50, {0, 0, 3}), 2);
    const std::array<glm::vec3, 3> each{glm::vec3(1, 0, 0), glm::vec3(2, 0, 0), glm::vec3(3, 0, 0)};
    EXPECT_EQ(system.setNewestVelocities(each), 2);
    // A list longer than the pool's content is lined up at its end: the last velocity still goes
    // to the newest particle and the surplus at the front is unused.
    EXPECT_EQ(newest().velocity, each[2]);
    // A negative count is treated as nothing to do.
    EXPECT_EQ(system.setNewestVelocity(-1, {9, 9, 9}), 0);
    EXPECT_EQ(newest().velocity, each[2]);
}

TEST_F(ParticleEffectsTest, NewVelocitiesCarryTheParticlesOnTheNextStep) {
    system.emitAt(1, {0, 0, 0}, {0, 1, 0});
    system.setNewestVelocity(1, {4, 0, 0});
    frames(1, kFrame);
    // The replaced velocity alone moves the particle, 4 × 0.125 = 0.5 m along x; nothing of the
    // upward launch is left.
    EXPECT_NEAR(newest().position.x, 4 * kFrame, 1e-6f);
    EXPECT_NEAR(newest().position.y, 0, 1e-6f);
}

TEST_F(ParticleEffectsTest, BurstsOverflowingThePoolPushOutTheOldestAndAreCounted) {
    constexpr int kBurst = 100;
    // The height marks which burst a particle belongs to. The checks need a capacity above 200, so
    // that some of the first burst survives, and of at most 300, so that the pool fills.
    for (int i = 0; i < 3; ++i) system.emitAt(kBurst, {0, static_cast<float>(i), 0}, {0, 1, 0});
    const int capacity = static_cast<int>(ParticleSystem::kCapacity);
    EXPECT_EQ(system.particleCount(), capacity);
    EXPECT_EQ(system.droppedCount(), static_cast<std::uint64_t>(3 * kBurst - capacity));
    std::array<Particle, ParticleSystem::kCapacity> out;
    all(out);
    EXPECT_EQ(out[0].position.y, 0.0f) << "the first burst's latest survive";
    // The last 100 places hold the third burst, which begins at this index.
    EXPECT_EQ(out[capacity - kBurst].position.y, 2.0f);
}

}  // namespace
}  // namespace precinct::testing
