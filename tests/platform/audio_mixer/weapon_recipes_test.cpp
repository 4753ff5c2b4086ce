/*
 * Checks the weapon-handling sound recipes, which turn a seed into a buffer of samples. A table
 * pairs recipes with their longest allowed length, and two parameterized tests run over it, one
 * for length, level and edges, one for the effect of the seed. A separate test measures energy
 * around the gap of the magazine change.
 */
#include "platform/audio/synth/weapon_recipes.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace precinct::testing {
namespace {

using Recipe = synth::Samples (*)(std::uint64_t);

struct RecipeCase {
    const char* name;
    Recipe make;
    float longest;  // seconds
};

// Fixes the gap at 0.7 s so that magazineChange fits the one-argument Recipe pointer; the table's
// 1.0 s limit leaves 0.3 s for what follows the gap.
synth::Samples magazine(std::uint64_t seed) {
    return synth::magazineChange(seed, 0.7f);
}

const RecipeCase kRecipes[] = {
    {"meleeSwing", synth::meleeSwing, 0.35f},    {"grenadePin", synth::grenadePin, 0.5f},
    {"weaponChange", synth::weaponChange, 0.5f}, {"weaponReady", synth::weaponReady, 0.35f},
    {"magazineChange", magazine, 1.0f},          {"sightsUp", synth::sightsUp, 0.25f},
    {"sightsDown", synth::sightsDown, 0.3f},
};

float peakOf(const synth::Samples& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

class WeaponRecipe : public ::testing::TestWithParam<RecipeCase> {};

TEST_P(WeaponRecipe, IsAudibleShortAndStartsAndEndsAtRest) {
    const synth::Samples s = GetParam().make(3);
    ASSERT_GT(s.size(), 100u);
    EXPECT_LE(static_cast<float>(s.size()) / synth::kSynthRate, GetParam().longest);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_LE(peakOf(s), 1.0f);
    EXPECT_GE(peakOf(s), 0.3f);
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
}

TEST_P(WeaponRecipe, OneSeedGivesOneSoundAndAnotherSeedAnotherTake) {
    EXPECT_EQ(GetParam().make(5), GetParam().make(5));
    EXPECT_NE(GetParam().make(5), GetParam().make(6));
}

INSTANTIATE_TEST_SUITE_P(Recipes, WeaponRecipe, ::testing::ValuesIn(kRecipes),
                         [](const auto& info) { return std::string(info.param.name); });

// Loudness in a 20 ms window starting at `seconds`.
float energyAt(const synth::Samples& s, float seconds) {
    const auto first = static_cast<std::size_t>(seconds * synth::kSynthRate);
    float sum = 0;
    // A fiftieth of the rate is 20 ms of samples. The end is clamped to the buffer, so a window
    // starting past it sums to 0.
    for (std::size_t i = first; i < std::min(s.size(), first + synth::kSynthRate / 50); ++i)
        sum += s[i] * s[i];
    return sum;
}

TEST(MagazineChange, TheNewMagazineIsSeatedAfterTheGap) {
    for (float gap : {0.5f, 0.9f}) {
        SCOPED_TRACE(gap);
        const synth::Samples s = synth::magazineChange(2, gap);
        // For a gap of 0.5 s this compares 0.50 to 0.52 s with 0.45 to 0.47 s, so the earlier
        // window ends 30 ms before the click.
        EXPECT_GT(energyAt(s, gap), 20 * energyAt(s, gap - 0.05f)) << "quiet before, a click at the gap";
    }
}

}  // namespace
}  // namespace precinct::testing
