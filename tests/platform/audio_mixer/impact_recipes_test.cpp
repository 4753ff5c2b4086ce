/*
 * Checks the synthesized impact sounds by measuring their samples, with no engine or device
 * involved. Every surface is made both as a bullet hit and as a melee strike and must meet the
 * same limits on length, peak and quiet ends. The last tests compare recipes with each other by
 * brightness and by how much energy comes late, so they fix an order between sounds and not exact
 * values.
 */
#include "platform/audio/synth/impact_recipes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace precinct::testing {
namespace {

struct ImpactCase {
    ImpactSurface surface;
    bool melee;
};

std::string nameOf(const ImpactCase& c) {
    // Indexed by the enum's value, so the names must stay in its order and a new surface needs an
    // entry. The result is used as a test name, so it must be unique and free of spaces.
    constexpr const char* kNames[] = {"Default", "Metal", "Wood", "Water", "Glass", "Flesh", "Stone"};
    return std::string(kNames[static_cast<int>(c.surface)]) + (c.melee ? "Melee" : "Bullet");
}

synth::Samples make(const ImpactCase& c, std::uint64_t seed) {
    return c.melee ? synth::meleeImpact(c.surface, seed) : synth::bulletImpact(c.surface, seed);
}

float peakOf(const synth::Samples& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

// Sign changes per second: a rough measure of how bright a sound is.
float crossingsPerSecond(const synth::Samples& s) {
    int n = 0;
    // Zero counts as positive, so silence has no crossings. A pure tone crosses twice per period:
    // 100 Hz gives about 200. The sound must not be empty, since its size is the divisor.
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return static_cast<float>(n) * synth::kSynthRate / static_cast<float>(s.size());
}

// The share of the sound's energy after `seconds`.
float tailShare(const synth::Samples& s, float seconds) {
    const auto from = static_cast<std::size_t>(seconds * synth::kSynthRate);
    double all = 0, tail = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        all += s[i] * s[i];
        if (i >= from) tail += s[i] * s[i];
    }
    // Silence gives 0 instead of dividing by zero, and so does a sound that ends before `seconds`.
    // Being a share of the sound's own energy, the result doesn't depend on loudness.
    return all > 0 ? static_cast<float>(tail / all) : 0.0f;
}

class EveryImpact : public ::testing::TestWithParam<ImpactCase> {};

TEST_P(EveryImpact, IsAudibleFiniteShortAndStartsAndEndsAtRest) {
    const synth::Samples s = make(GetParam(), 3);
    // Also guards front() and back() below, which need samples to read.
    ASSERT_GT(s.size(), 100u);
    EXPECT_LE(s.size(), static_cast<std::size_t>(synth::kSynthRate)) << "an impact lasts under a second";
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_LE(peakOf(s), 1.0f);
    EXPECT_GE(peakOf(s), 0.5f);
    // A sound that began or ended away from zero would click.
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
}

TEST_P(EveryImpact, OneSeedMakesOneSoundAndAnotherSeedAnotherTake) {
    // Compares every sample exactly, so a recipe may draw its variation from the seed alone.
    EXPECT_EQ(make(GetParam(), 5), make(GetParam(), 5));
    EXPECT_NE(make(GetParam(), 5), make(GetParam(), 6));
}

// The lambda is called on the spot to build the list: a bullet and a melee case for each surface
// up to kImpactSurfaceCount, so a surface added to that count is tested too.
INSTANTIATE_TEST_SUITE_P(Surfaces, EveryImpact, ::testing::ValuesIn([] {
                             std::vector<ImpactCase> cases;
                             for (int s = 0; s < kImpactSurfaceCount; ++s)
                                 for (bool melee : {false, true})
                                     cases.push_back({static_cast<ImpactSurface>(s), melee});
                             return cases;
                         }()),
                         [](const auto& info) { return nameOf(info.param); });

TEST(ImpactRecipes, FleshThudsDarkerThanMetalRingsAndGlassTinkles) {
    const float flesh = crossingsPerSecond(synth::bulletImpact(ImpactSurface::Flesh, 1));
    EXPECT_LT(flesh, crossingsPerSecond(synth::bulletImpact(ImpactSurface::Metal, 1)));
    EXPECT_LT(flesh, crossingsPerSecond(synth::bulletImpact(ImpactSurface::Glass, 1)));
}

TEST(ImpactRecipes, AMeleeStrikeOnMetalRingsLongerAndLowerThanABullet) {
    const synth::Samples bullet = synth::bulletImpact(ImpactSurface::Metal, 1);
    const synth::Samples strike = synth::meleeImpact(ImpactSurface::Metal, 1);
    // 0.2 s in, more of the strike's energy must still be to come than of the bullet's. Fewer
    // crossings per second then stand for the lower pitch.
    EXPECT_GT(tailShare(strike, 0.2f), tailShare(bullet, 0.2f));
    EXPECT_LT(crossingsPerSecond(strike), crossingsPerSecond(bullet));
}

}  // namespace
}  // namespace precinct::testing
