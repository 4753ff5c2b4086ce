#pragma once
// World-space particles from a fixed pool. Particles live on scaled game time: they age, fall and
// move every frame, and hold still while the time scale is 0.
//
// `emit` places particles at the object's current position, heading along its +Z within a cone of
// `spreadAngle`, with the start values; `emitAt` does the same at a given point about a given
// direction (an impact's surface normal) without moving the object. While playing, the system also emits
// `emissionRate` particles per second by itself; the game mostly leaves it stopped and emits bursts of
// round(emissionRate). Particles keep emission order: the oldest first, the newest last. When the
// pool is full the oldest particles make room and are counted. A system whose object is
// deactivated (or which is disabled) loses its particles and stops playing.
//
// Drawn as camera-facing squares of the named sprite (procedural_art.h: "spot", "spark", "smoke",
// "debris"; a spark lies along its velocity), blended as `blend` says; not sorted by distance. A particle's
// colour is its start colour times `colorOverLifetime`, its size its start size times `sizeOverLifetime`,
// both read at the fraction of its life gone.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/render/lifetime_curve.h"
#include "platform/render/particle.h"

namespace precinct {

enum class ParticleBlend : std::uint8_t {
    Alpha,     // over what is behind by the particle's alpha (smoke, dust, debris)
    Additive,  // adds its light, times its alpha (sparks, flashes); order does not matter
};

class ParticleSystem : public Component {
public:
    static constexpr std::size_t kCapacity = 256;
    static constexpr float kGravity = 9.81f;  // metres per second squared, down -Y, times gravityModifier

    float startSpeed = 5;     // metres per second
    float startLifetime = 5;  // seconds
    float startSize = 1;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0;
    float emissionRate = 10;      // particles per second while playing; also the game's burst size
    float spreadAngle = 25;       // half-angle of the emission cone, degrees; 0 emits straight ahead
    bool playOnEnable = false;    // starts playing at every activation
    std::string sprite = "spot";  // the sprite each particle shows
    ParticleBlend blend = ParticleBlend::Alpha;
    ColorOverLifetime colorOverLifetime;  // multiplies the start colour; no keys: unchanged
    SizeOverLifetime sizeOverLifetime;    // multiplies the start size; no keys: unchanged

    // Emits `count` particles now (none for count <= 0), playing or not.
    void emit(int count);
    // Emits `count` particles at `position` (world), heading within `spreadAngle` of `direction`
    // (need not be unit length; zero means the object's +Z). The object stays where it is.
    void emitAt(int count, glm::vec3 position, glm::vec3 direction);
    // Gives the newest velocities.size() particles (fewer when fewer live) the velocities in order,
    // the last to the newest; returns how many were set.
    int setNewestVelocities(std::span<const glm::vec3> velocities);
    // Gives the newest `n` particles one velocity (metres per second); returns how many were set.
    int setNewestVelocity(int n, glm::vec3 velocity);
    void play() { playing_ = true; }
    // Stops emitting by rate; live particles run out their lives.
    void stop() { playing_ = false; }
    void clear();
    bool isPlaying() const { return playing_; }

    int particleCount() const { return static_cast<int>(count_); }
    // Copies up to out.size() live particles, oldest first; returns how many.
    int getParticles(std::span<Particle> out) const;
    // Replaces the live particles with the first `count` of `in` (clamped to its size and to
    // kCapacity), in that order. One given no lifetime left dies in the next update.
    void setParticles(std::span<const Particle> in, int count);
    // Particles pushed out by a full pool since the system was made.
    std::uint64_t droppedCount() const { return dropped_; }

    // What a particle looks like now: its start colour and size through the lifetime curves. The
    // fraction of its life gone is 0..1 (1 for a particle given no lifetime).
    static float lifeFraction(const Particle& p);
    glm::vec4 colorOf(const Particle& p) const { return p.color * colorOverLifetime.at(lifeFraction(p)); }
    float sizeOf(const Particle& p) const { return p.size * sizeOverLifetime.at(lifeFraction(p)); }

    // Ages, moves and emits over `dt` seconds of game time; the frame call runs it.
    void simulate(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    // Room for n more, pushing out the oldest when the pool is full.
    void makeRoom(std::size_t n);
    void emitFrom(int count, glm::vec3 origin, glm::quat rotation);
    glm::vec3 emissionDirection();
    float nextRandom();  // uniform in [0, 1)

    std::array<Particle, kCapacity> particles_{};
    std::size_t count_ = 0;
    std::uint64_t dropped_ = 0;
    float emissionDebt_ = 0;  // fraction of a particle owed by the rate
    std::uint64_t randomState_ = 0;
    bool playing_ = false;
};

}  // namespace precinct
