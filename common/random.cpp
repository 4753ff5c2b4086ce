#include "common/random.h"

#include <algorithm>
#include <limits>

namespace precinct {
namespace {

// A float carries 24 significant bits; the top 24 bits of an output map onto evenly spaced floats.
constexpr float kTwoPow24 = 16777216.0f;

}  // namespace

Random::Random(std::uint64_t seed) {
    reseed(seed);
}

void Random::reseed(std::uint64_t seed) {
    // seed_seq's mixing is fixed by the standard too, and it uses all 64 bits of the seed.
    std::seed_seq seq{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)};
    engine_.seed(seq);
}

std::uint32_t Random::next() {
    return static_cast<std::uint32_t>(engine_());
}

std::uint32_t Random::below(std::uint32_t n) {
    // Outputs below 2^32 mod n would make the low results likelier; draw again instead.
    const std::uint32_t reject = (0u - n) % n;
    std::uint32_t u = next();
    while (u < reject) u = next();
    return u % n;
}

float Random::value() {
    return static_cast<float>(next() >> 8) / kTwoPow24;
}

float Random::range(float a, float b) {
    // t reaches both 0 and 1, and the weighted form gives exactly a at 0 and exactly b at 1. The
    // weights are separate statements so no compiler fuses them into one rounding (an FMA) on some
    // machines and not others.
    const float t = static_cast<float>(next() >> 8) / (kTwoPow24 - 1.0f);
    const float fromA = a * (1.0f - t);
    const float fromB = b * t;
    return std::clamp(fromA + fromB, std::min(a, b), std::max(a, b));
}

int Random::range(int first, int last) {
    if (first == last) return first;
    const std::int64_t span = static_cast<std::int64_t>(last) - first;
    if (span > 0)
        return static_cast<int>(first + static_cast<std::int64_t>(below(static_cast<std::uint32_t>(span))));
    return static_cast<int>(first - static_cast<std::int64_t>(below(static_cast<std::uint32_t>(-span))));
}

std::size_t Random::pickIndex(std::size_t count) {
    if (count == 0) return 0;
    const std::size_t limit = std::numeric_limits<std::uint32_t>::max();
    return below(static_cast<std::uint32_t>(std::min(count, limit)));
}

// Points are drawn in the enclosing cube or square until one falls inside. The draws are separate
// statements because the order in which a call's arguments are evaluated is up to the compiler.
glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p;
        p.x = value() * 2.0f - 1.0f;
        p.y = value() * 2.0f - 1.0f;
        p.z = value() * 2.0f - 1.0f;
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

glm::vec2 Random::insideUnitCircle() {
    for (;;) {
        glm::vec2 p;
        p.x = value() * 2.0f - 1.0f;
        p.y = value() * 2.0f - 1.0f;
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace precinct
