#pragma once
// The physics benchmarks' reference: their workloads written straight against Bullet, with the same
// world settings the engine's world uses, so that a benchmark run shows the engine layer's cost as a
// ratio. Not for game code.
#include <cstdint>
#include <memory>
#include <span>

#include <glm/glm.hpp>

namespace precinct::physics_baseline {

// From this call on, Bullet's own heap use (which bypasses operator new) is counted.
void countBulletAllocations();
std::uint64_t bulletAllocations();

// Whether resting bodies may fall asleep, in every Bullet world of the program (the engine's too).
// Benchmarks switch sleeping off so every step of a pile costs the same.
void setSleepingAllowed(bool allowed);

// Dynamic boxes of `size`, 1 kg each, on a static slab whose top is at y = 0.
class BarePile {
public:
    BarePile(std::span<const glm::vec3> positions, glm::vec3 size, glm::vec3 groundSize);
    ~BarePile();
    void step(float seconds);
    glm::vec3 position(int box) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

struct BareRay {
    glm::vec3 origin;
    glm::vec3 direction;  // unit
    float length;
};

// Static boxes to cast rays at.
class BareRayField {
public:
    BareRayField(std::span<const glm::vec3> centers, std::span<const glm::vec3> sizes);
    ~BareRayField();
    // Casts each ray for its nearest hit; returns how many hit, and adds up their distances in `sum`.
    int cast(std::span<const BareRay> rays, float& sum);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace precinct::physics_baseline
