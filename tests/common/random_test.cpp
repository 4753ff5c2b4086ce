/*
 * Checks the seeded random generator: its raw draws, its float and int ranges, its index picks,
 * its points in a sphere or disc, and its seed mixing. A draw advances the generator, so equal
 * seeds followed by the same calls must give the same results, which drawMixed tests by
 * interleaving the kinds of draw. The other tests use fixed seeds and many draws, then compare the
 * extremes or the set of results seen, so a failure repeats from run to run.
 */
#include "common/random.h"

#include <climits>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

namespace precinct {
namespace {

// A mixed run of every kind of draw, so a difference anywhere in the sequence shows.
std::vector<float> drawMixed(Random& r) {
    std::vector<float> out;
    for (int i = 0; i < 200; ++i) {
        out.push_back(r.value());
        out.push_back(r.range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(r.range(0, 7)));
        out.push_back(static_cast<float>(r.pickIndex(3)));
        const glm::vec3 p = r.insideUnitSphere();
        out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
}

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(0x1234567890ABCDEFULL);
    Random b(0x1234567890ABCDEFULL);
    EXPECT_EQ(drawMixed(a), drawMixed(b));
}

TEST(Random, ReseedStartsTheSequenceAgain) {
    Random a(99);
    const std::vector<float> first = drawMixed(a);
    a.reseed(99);
    EXPECT_EQ(drawMixed(a), first);
}

TEST(Random, EverySeedBitChangesTheSequence) {
    Random base(0);
    const std::vector<float> reference = drawMixed(base);
    // These seeds set bits 0, 31, 32 and 63. A generator that kept just the low 32 bits would
    // treat 1 << 32 like seed 0 and repeat the reference.
    for (const std::uint64_t seed : {1ULL, 1ULL << 31, 1ULL << 32, 1ULL << 63}) {
        Random r(seed);
        EXPECT_NE(drawMixed(r), reference) << seed;
    }
}

TEST(Random, ValueStaysInZeroToOneExcludingOne) {
    Random r(7);
    float lowest = 1.0f;
    float highest = 0.0f;
    double sum = 0.0;
    // About a million draws put roughly 105 values below 1e-4 and as many above 1 - 1e-4, so both
    // edge checks hold for an even spread.
    constexpr int kDraws = 1 << 20;
    for (int i = 0; i < kDraws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        sum += v;
    }
    EXPECT_LT(lowest, 1e-4f);
    EXPECT_GT(highest, 1.0f - 1e-4f);
    EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

TEST(Random, FloatRangeStaysWithinBothEndsInEitherOrder) {
    Random r(11);
    for (int i = 0; i < 10000; ++i) {
        const float forward = r.range(0.1f, 0.3f);
        ASSERT_GE(forward, 0.1f);
        // The upper end is accepted here, unlike in value(), because scaling a fraction below 1
        // can still round up to it.
        ASSERT_LE(forward, 0.3f);
        const float reversed = r.range(0.3f, 0.1f);
        ASSERT_GE(reversed, 0.1f);
        ASSERT_LE(reversed, 0.3f);
    }
    EXPECT_EQ(r.range(0.96f, 0.96f), 0.96f);
}

TEST(Random, IntRangeIncludesTheFirstAndExcludesTheLast) {
    Random r(3);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(r.range(0, 3));
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

TEST(Random, IntRangeRunsDownwardWhenTheLastIsBelowTheFirst) {
    // The view kick's draw "from 100 down to -100": 100 can come up, -100 cannot.
    Random r(5);
    int lowest = INT_MAX;
    int highest = INT_MIN;
    for (int i = 0; i < 20000; ++i) {
        const int v = r.range(100, -100);
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    // Excluding -100 leaves 200 values, about 100 hits apiece, so both extremes turn up.
    EXPECT_EQ(lowest, -99);
    EXPECT_EQ(highest, 100);
}

TEST(Random, IntRangeOfEqualEndsGivesThatNumber) {
    Random r(5);
    EXPECT_EQ(r.range(4, 4), 4);
    EXPECT_EQ(r.range(-9, -9), -9);
}

TEST(Random, IntRangeCoversTheWholeIntSpan) {
    Random r(8);
    for (int i = 0; i < 1000; ++i) {
        // The width of this span is 2^32 - 1, which overflows an int, so the range arithmetic
        // needs a wider or unsigned type.
        ASSERT_LT(r.range(INT_MIN, INT_MAX), INT_MAX);
        ASSERT_GT(r.range(INT_MAX, INT_MIN), INT_MIN);
    }
}

TEST(Random, PickIndexStaysInTheListAndReachesEveryEntry) {
    Random r(13);
    // An empty list also gives 0, which is no valid index there, so a caller must check for
    // emptiness itself.
    EXPECT_EQ(r.pickIndex(0), 0u);
    EXPECT_EQ(r.pickIndex(1), 0u);
    std::set<std::size_t> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(r.pickIndex(5));
    EXPECT_EQ(seen, (std::set<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(Random, PointsFallInsideTheUnitSphereAndDiscOnAllSides) {
    Random r(17);
    int octants = 0;
    int quadrants = 0;
    for (int i = 0; i < 2000; ++i) {
        const glm::vec3 p = r.insideUnitSphere();
        ASSERT_LE(glm::dot(p, p), 1.0f);
        // The signs form a number from 0 to 7: x and z negative with y positive give 1 + 4 = 5 and
        // set bit 5. Eight octants fill 0xFF.
        octants |= 1 << ((p.x < 0) + 2 * (p.y < 0) + 4 * (p.z < 0));
        const glm::vec2 q = r.insideUnitCircle();
        ASSERT_LE(glm::dot(q, q), 1.0f);
        quadrants |= 1 << ((q.x < 0) + 2 * (q.y < 0));
    }
    EXPECT_EQ(octants, 0xFF);
    EXPECT_EQ(quadrants, 0xF);
}

TEST(RandomMix, DependsOnBothInputsAndTheirOrder) {
    // Inside static_assert the call must be a constant expression, so mix has to stay constexpr.
    static_assert(Random::mix(1, 2) == Random::mix(1, 2));
    EXPECT_NE(Random::mix(1, 2), Random::mix(2, 1));
    EXPECT_NE(Random::mix(42, 1), Random::mix(42, 2));
    EXPECT_NE(Random::mix(42, 1), Random::mix(43, 1));
    EXPECT_NE(Random::mix(0, 0), 0u);
}

}  // namespace
}  // namespace precinct
