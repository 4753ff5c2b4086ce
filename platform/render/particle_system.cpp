/*
 * Runs a pool of particles kept packed at the front of one array, oldest first. Each frame
 * simulate() ages and moves the live ones, closes the gaps left by the dead, then turns the
 * emission rate into whole particles. Both emit() and emitAt() settle a position and a rotation
 * and pass them to emitFrom(), which makes room before appending. Indices are not lasting names
 * for particles: they shift whenever older ones die or are pushed out.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "common/random.h"
#include "platform/time.h"
#include "platform/transform.h"

namespace precinct {
namespace {

// Each system draws its spread from its own stream, so effects never shift the game's random values.
constexpr std::uint64_t kSpreadSeed = 0x7061727469636c65ULL;

}  // namespace

void ParticleSystem::onCreate() {
    randomState_ = Random::mix(kSpreadSeed, handleId().index);
}

void ParticleSystem::onEnable() {
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    clear();
    stop();
    // Drops the owed fraction too, so the next activation starts counting from zero.
    emissionDebt_ = 0;
}

void ParticleSystem::onFrame() {
    simulate(time().frameTime());
}

float ParticleSystem::nextRandom() {
    // splitmix64; the top 24 bits give an exact float in [0, 1).
    std::uint64_t x = (randomState_ += 0x9E3779B97F4A7C15ULL);
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    return static_cast<float>(x >> 40) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleSystem::emissionDirection() {
    // Uniform over the cap of the unit sphere within spreadAngle of +Z.
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Equal steps in the cosine cover equal areas of the sphere, so directions do not crowd round
    // the axis as equal steps in angle would.
    const float cosTheta = 1.0f - nextRandom() * (1.0f - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    const float phi = nextRandom() * glm::two_pi<float>();
    return {sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
}

void ParticleSystem::makeRoom(std::size_t n) {
    const std::size_t free = kCapacity - count_;
    if (n <= free) return;
    // With 250 live and n = 10, 6 slots are free, so the 4 oldest go and 246 shift down, leaving
    // exactly 10 free.
    const std::size_t drop = std::min(n - free, count_);
    std::move(particles_.begin() + static_cast<std::ptrdiff_t>(drop),
              particles_.begin() + static_cast<std::ptrdiff_t>(count_), particles_.begin());
    count_ -= drop;
    dropped_ += drop;
}

void ParticleSystem::emit(int count) {
    const Transform& t = transform();
    emitFrom(count, t.position(), t.rotation());
}

void ParticleSystem::emitAt(int count, glm::vec3 position, glm::vec3 direction) {
    const float length = glm::length(direction);
    // Written as a negation so that a NaN length also takes this branch.
    if (!(length > 0)) {
        emitFrom(count, position, transform().rotation());
        return;
    }
    // The shortest turn from +Z onto the direction; half a turn about X when they are opposite.
    const glm::vec3 to = direction / length;
    const float d = to.z;
    glm::quat turn{0.0f, 1.0f, 0.0f, 0.0f};
    // Before normalizing, the quaternion is (1 + cosine, +Z cross `to`); near -Z all its parts
    // approach zero, so the half turn set above is kept instead.
    if (d > -0.99999f) turn = glm::normalize(glm::quat(1.0f + d, -to.y, to.x, 0.0f));
    emitFrom(count, position, turn);
}

void ParticleSystem::emitFrom(int count, glm::vec3 origin, glm::quat rotation) {
    if (count <= 0) return;
    auto n = static_cast<std::size_t>(count);
    if (n > kCapacity) {
        dropped_ += n - kCapacity;  // the earliest of this burst would be pushed out by its own latest
        n = kCapacity;
    }
    // Must run before the loop, which writes at count_ without a bounds check.
    makeRoom(n);
    for (std::size_t i = 0; i < n; ++i) {
        Particle& p = particles_[count_++];
        p.position = origin;
        p.velocity = rotation * emissionDirection() * startSpeed;
        p.color = startColor;
        p.size = startSize;
        p.startLifetime = startLifetime;
        p.remainingLifetime = startLifetime;
    }
}

int ParticleSystem::setNewestVelocities(std::span<const glm::vec3> velocities) {
    const std::size_t n = std::min(velocities.size(), count_);
    // With 5 velocities and 3 live particles the first 2 velocities are skipped, so the last still
    // lands on the newest.
    const std::size_t first = count_ - n;
    for (std::size_t i = 0; i < n; ++i)
        particles_[first + i].velocity = velocities[velocities.size() - n + i];
    return static_cast<int>(n);
}

int ParticleSystem::setNewestVelocity(int n, glm::vec3 velocity) {
    const std::size_t k = std::min(static_cast<std::size_t>(std::max(n, 0)), count_);
    for (std::size_t i = count_ - k; i < count_; ++i) particles_[i].velocity = velocity;
    return static_cast<int>(k);
}

float ParticleSystem::lifeFraction(const Particle& p) {
    if (!(p.startLifetime > 0)) return 1.0f;
    return std::clamp(1.0f - p.remainingLifetime / p.startLifetime, 0.0f, 1.0f);
}

void ParticleSystem::clear() {
    count_ = 0;
}

int ParticleSystem::getParticles(std::span<Particle> out) const {
    const std::size_t n = std::min(out.size(), count_);
    std::copy_n(particles_.begin(), n, out.begin());
    return static_cast<int>(n);
}

void ParticleSystem::setParticles(std::span<const Particle> in, int count) {
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(count, 0)), in.size(), kCapacity});
    std::copy_n(in.begin(), n, particles_.begin());
    count_ = n;
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    const glm::vec3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count_; ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0) continue;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        // `kept` never passes `i`, so survivors only overwrite slots already read, and they stay
        // in order.
        particles_[kept++] = p;
    }
    count_ = kept;
    if (!playing_) return;
    emissionDebt_ += std::max(emissionRate, 0.0f) * dt;
    // At 10 a second and a dt of 0.25 the debt reaches 2.5: 2 are emitted and 0.5 is carried over.
    const float whole = std::floor(emissionDebt_);
    emissionDebt_ -= whole;
    // Emitting after the loop means new particles are first aged in the next step.
    emit(static_cast<int>(std::min(whole, static_cast<float>(kCapacity))));
}

}  // namespace precinct
