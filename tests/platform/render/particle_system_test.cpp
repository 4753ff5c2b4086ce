/*
 * Checks the particle pool's basic life: emitting, moving, ageing, dying, overflowing and being
 * cleared. The fixture starts a system with no spread and a 1 s lifetime, and frames of an eighth
 * of a second then make births and deaths fall on exact frames. Particles are read back oldest
 * first, so the newest is the last one copied. A change to a copy takes effect only once it is
 * handed back through setParticles().
 */
#include <array>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "common/angles.h"
#include "platform/render/particle_system.h"

namespace precinct::testing {
namespace {

constexpr float kFrame = 0.125f;

class ParticleSystemTest : public EngineTest {
protected:
    ParticleSystemTest() : system(scene().create("Smoke").add<ParticleSystem>()) {
        system.spreadAngle = 0;
        system.startLifetime = 1;
        frames(1, 0.0f);  // starts the system
    }
    void steps(int n) { frames(n, kFrame); }
    Particle newest() const {
        std::array<Particle, ParticleSystem::kCapacity> all;
        const int n = system.getParticles(all);
        return all[static_cast<std::size_t>(n - 1)];
    }

    ParticleSystem& system;
};

TEST_F(ParticleSystemTest, EmitPlacesParticlesAtTheObjectHeadingAlongItsForward) {
    system.transform().setPosition({1, 2, 3});
    // Turning by 90 degrees about Y points the object's forward along +X, so the whole speed of 4
    // shows up in x.
    system.transform().setEulerAngles({0, 90, 0});
    system.startSpeed = 4;
    system.emit(3);
    ASSERT_EQ(system.particleCount(), 3);
    const Particle p = newest();
    EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
    EXPECT_NEAR(p.velocity.x, 4.0f, 1e-5f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);
    EXPECT_EQ(p.color, system.startColor);
    EXPECT_FLOAT_EQ(p.remainingLifetime, system.startLifetime);
}

TEST_F(ParticleSystemTest, SpreadKeepsDirectionsInsideTheCone) {
    system.spreadAngle = 30;
    system.emit(200);
    std::array<Particle, ParticleSystem::kCapacity> all;
    // The returned count limits the loop, since entries beyond it were not filled.
    const int n = system.getParticles(all);
    for (int i = 0; i < n; ++i)
        EXPECT_LE(angleBetween(all[static_cast<std::size_t>(i)].velocity, {0, 0, 1}), 30.0f + 1e-3f);
}

TEST_F(ParticleSystemTest, ParticlesDieAfterTheirLifetimeOfGameTime) {
    system.emit(5);
    // Seven frames make 0.875 s, so the particles still live. The eighth reaches exactly 1 s, and
    // a remaining lifetime of zero counts as dead.
    steps(7);
    EXPECT_EQ(system.particleCount(), 5);
    steps(1);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithVelocityAndGravity) {
    system.startSpeed = 2;
    system.gravityModifier = 1;
    system.emit(1);
    steps(1);
    // One step: velocity gains gravity first, then carries the particle.
    const float vy = -ParticleSystem::kGravity * kFrame;
    const Particle p = newest();
    EXPECT_NEAR(p.velocity.y, vy, 1e-5f);
    // Moving before adding gravity would leave y at 0 after this first step.
    EXPECT_NEAR(p.position.y, vy * kFrame, 1e-5f);
    EXPECT_NEAR(p.position.z, 2 * kFrame, 1e-5f);
}

TEST_F(ParticleSystemTest, ParticlesFreezeAtTimeScaleZero) {
    system.emit(2);
    // Ageing the particles a little first means the comparison is with values in mid-life, not
    // with the start values.
    steps(2);
    const Particle before = newest();
    engine.time().setTimeScale(0);
    // At normal speed these frames would last 12.5 s, far beyond the 1 s lifetime.
    steps(100);
    EXPECT_EQ(system.particleCount(), 2);
    EXPECT_EQ(newest().position, before.position);
    EXPECT_FLOAT_EQ(newest().remainingLifetime, before.remainingLifetime);
}

TEST_F(ParticleSystemTest, FullPoolDropsTheOldestAndCountsThem) {
    system.emit(static_cast<int>(ParticleSystem::kCapacity) - 2);
    system.transform().setPosition({0, 9, 0});
    // Two places are free, so five new particles push out three old ones.
    system.emit(5);
    EXPECT_EQ(system.particleCount(), static_cast<int>(ParticleSystem::kCapacity));
    EXPECT_EQ(system.droppedCount(), 3u);
    std::array<Particle, ParticleSystem::kCapacity> all;
    system.getParticles(all);
    EXPECT_EQ(all[ParticleSystem::kCapacity - 6].position.y, 0.0f);
    EXPECT_EQ(all[ParticleSystem::kCapacity - 5].position.y, 9.0f) << "the newest five are last";
}

TEST_F(ParticleSystemTest, BurstLargerThanThePoolKeepsItsLatestParticles) {
    system.emit(3);
    system.emit(static_cast<int>(ParticleSystem::kCapacity) + 10);
    EXPECT_EQ(system.particleCount(), static_cast<int>(ParticleSystem::kCapacity));
    // The 3 earlier particles are pushed out, and so are the first 10 of the burst itself: 3 + 10
    // = 13.
    EXPECT_EQ(system.droppedCount(), 13u);
}

TEST_F(ParticleSystemTest, SetParticlesReplacesThemInTheGivenOrder) {
    system.emit(4);
    std::array<Particle, ParticleSystem::kCapacity> all;
    const int n = system.getParticles(all);
    all[static_cast<std::size_t>(n - 1)].velocity = {0, 7, 0};
    // A particle without lifetime is still accepted by setParticles() and removed only by the next
    // step.
    all[0].remainingLifetime = 0;
    system.setParticles(all, n);
    EXPECT_EQ(newest().velocity, glm::vec3(0, 7, 0));
    steps(1);
    EXPECT_EQ(system.particleCount(), 3) << "the one given no lifetime died";
}

TEST_F(ParticleSystemTest, PlayingEmitsAtTheRateUntilStopped) {
    system.emissionRate = 8;
    system.play();
    // At 8 per second, each frame of 0.125 s yields exactly one particle.
    steps(4);
    EXPECT_EQ(system.particleCount(), 4);  // 8 per second over 0.5 s
    system.stop();
    // Only 0.75 s have passed by the end of these steps, so no particle has died and a steady
    // count means that none was added.
    steps(2);
    EXPECT_EQ(system.particleCount(), 4);
    EXPECT_FALSE(system.isPlaying());
}

TEST_F(ParticleSystemTest, DeactivationClearsTheParticles) {
    system.emit(6);
    system.object().setActive(false);
    // The object is active again before the count is read, so the particles are shown to be gone
    // and not merely hidden.
    system.object().setActive(true);
    EXPECT_EQ(system.particleCount(), 0);
}

TEST_F(ParticleSystemTest, ClearRemovesEveryParticle) {
    system.emit(6);
    system.clear();
    EXPECT_EQ(system.particleCount(), 0);
}

}  // namespace
}  // namespace precinct::testing
