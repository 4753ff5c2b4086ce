#pragma once
// The game's random numbers. Built only on the raw output of std::mt19937 (whose sequence the C++
// standard fixes), never on the std distributions (whose results differ between library versions),
// so one seed gives one sequence on every machine.
#include <cstddef>
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace precinct {

class Random {
public:
    explicit Random(std::uint64_t seed);
    // Restarts the sequence as if newly made with `seed`.
    void reseed(std::uint64_t seed);

    // Uniform in [0, 1); never 1.
    float value();
    // Uniform between a and b, both ends included; the arguments may come in either order.
    float range(float a, float b);
    // A whole number from `first` (included) towards `last` (excluded), in either direction:
    // range(0, 3) is 0, 1 or 2 and range(100, -100) is -99..100. Returns `first` when they are equal.
    int range(int first, int last);
    // Uniform index in [0, count) for picking from a list; 0 when count is 0. Counts past 2^32 - 1
    // pick among the first 2^32 - 1 entries.
    std::size_t pickIndex(std::size_t count);
    // Uniform over the solid unit sphere and disc (length at most 1).
    glm::vec3 insideUnitSphere();
    glm::vec2 insideUnitCircle();

    // Derives a seed from two values (the run's seed and a scene-load count, say): a splitmix64
    // finish over both, so neighbouring inputs give unrelated seeds and mix(a, b) != mix(b, a).
    static constexpr std::uint64_t mix(std::uint64_t a, std::uint64_t b) { return splitmix(a ^ splitmix(b)); }

private:
    static constexpr std::uint64_t splitmix(std::uint64_t x) {
        x += 0x9E3779B97F4A7C15ULL;
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
        return x ^ (x >> 31);
    }

    std::uint32_t next();
    // Uniform in [0, n) without modulo bias; n > 0.
    std::uint32_t below(std::uint32_t n);

    std::mt19937 engine_;
};

}  // namespace precinct
