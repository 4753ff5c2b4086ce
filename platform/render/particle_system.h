#pragma once
// World-space particles from a fixed pool. Particles live on scaled game time: they age, fall and
// move every frame, and hold still while the time scale is 0.
//
// `emit` places particles at the object's current position, heading along its +Z within a cone of
// `spreadAngle`, with the start values. While playing, the system also emits `emissionRate`
// particles per second by itself; the game mostly leaves it stopped and emits bursts of
// round(emissionRate). Particles keep emission order: the oldest first, the newest last. When the
// pool is full the oldest particles make room and are counted. A system whose object is
// deactivated (or which is disabled) loses its particles and stops playing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/render/particle.h"

namespace precinct {

class ParticleSystem : public Component {
public:
    static constexpr std::size_t kCapacity = 256;
    static constexpr float kGravity = 9.81f;  // metres per second squared, down -Y, times gravityModifier

    float startSpeed = 5;     // metres per second
    float startLifetime = 5;  // seconds
    float startSize = 1;
    glm::vec4 startColor{1.0f};
    float gravityModifier = 0;
    float emissionRate = 10;    // particles per second while playing; also the game's burst size
    float spreadAngle = 25;     // half-angle of the emission cone, degrees; 0 emits straight ahead
    bool playOnEnable = false;  // starts playing at every activation

    // Emits `count` particles now (none for count <= 0), playing or not.
    void emit(int count);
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

    // Ages, moves and emits over `dt` seconds of game time; the frame call runs it.
    void simulate(float dt);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onFrame() override;

private:
    // Room for n more, pushing out the oldest when the pool is full.
    void makeRoom(std::size_t n);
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
