/*
 * Checks a synthesized sound bank built from a seed. A const bank made with seed 7 is shared by
 * the tests; the parameterized suite takes its names from that bank's entries and looks each one
 * up again to check its format, level and edges. The remaining tests cover lookup by kind and
 * name, take indices outside the range, and how the samples depend on the seed, for which two
 * further banks are built.
 */
#include "platform/audio/synth/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace precinct::testing {
namespace {

// Made once and shared by the tests that only read it.
const SoundBank& bank() {
    // Built on the first call, which comes from allNames() while the parameterized tests are
    // registered, so it can't depend on the order in which globals are initialized.
    static const SoundBank b(7);
    return b;
}

float peakOf(std::span<const float> s) {
    float p = 0;
    // std::max keeps p when v is NaN, so a NaN sample would not show in the peak; the isfinite
    // check has to stand beside it.
    for (float v : s) p = std::max(p, std::abs(v));
    return p;
}

class EverySound : public ::testing::TestWithParam<std::string> {};

TEST_P(EverySound, IsAudibleFiniteWithinRangeAndStartsAndEndsAtRest) {
    const ClipRef clip = bank().find(GetParam());
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), GetParam()) << "the name shows in sound events";
    EXPECT_EQ(clip->sampleRate(), 48000);
    EXPECT_EQ(clip->channels(), 1);
    const std::span<const float> s = clip->samples();
    // Has to stop the test here: front() and back() below need a span that isn't empty.
    ASSERT_GT(s.size(), 100u);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); }));
    const float peak = peakOf(s);
    EXPECT_LE(peak, 1.0f);
    EXPECT_GE(peak, 0.3f) << "loud enough to be heard next to the others";
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f) << "a clip that stops on a step clicks";
}

std::vector<std::string> allNames() {
    std::vector<std::string> names;
    for (const SoundBank::Entry& e : bank().entries()) names.push_back(e.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Bank, EverySound, ::testing::ValuesIn(allNames()), [](const auto& info) {
    // GoogleTest accepts only letters, digits and underscores in a test name, so "gunshot.rifle"
    // becomes "gunshot_rifle". The results must stay unique.
    std::string n = info.param;
    std::replace(n.begin(), n.end(), '.', '_');
    return n;
});

TEST(SoundBank, HasEveryKindOfSoundTheGameAsksFor) {
    const SoundBank& b = bank();
    for (int k = 0; k < kGunSoundCount; ++k) EXPECT_NE(b.gunshot(static_cast<GunSound>(k)), nullptr);
    for (int s = 0; s < kStepSurfaceCount; ++s)
        EXPECT_EQ(b.footsteps(static_cast<StepSurface>(s)).size(), std::size_t{SoundBank::kFootstepTakes});
    for (int k = 0; k < kReloadSoundCount; ++k) EXPECT_NE(b.reload(static_cast<ReloadSound>(k)), nullptr);
    EXPECT_EQ(b.painGrunts().size(), std::size_t{SoundBank::kPainTakes});
    EXPECT_NE(b.explosion(), nullptr);
    EXPECT_NE(b.dryFireClick(), nullptr);
    EXPECT_NE(b.typingTick(), nullptr);
    EXPECT_NE(b.uiClick(), nullptr);
    EXPECT_EQ(b.find("gunshot.rifle"), b.gunshot(GunSound::Rifle));
    EXPECT_EQ(b.find("footstep.water.2"), b.footstep(StepSurface::Water, 2));
}

TEST(SoundBank, UnknownNameFindsNothing) {
    EXPECT_EQ(bank().find("gunshot.cannon"), nullptr);
    EXPECT_EQ(bank().find(""), nullptr);
}

TEST(SoundBank, FootstepTakeWrapsAroundTheTakes) {
    const SoundBank& b = bank();
    EXPECT_EQ(b.footstep(StepSurface::Wood, SoundBank::kFootstepTakes + 1), b.footstep(StepSurface::Wood, 1));
    // In C++ -1 % n is -1, so a plain remainder would not lead to the last take.
    EXPECT_EQ(b.footstep(StepSurface::Wood, -1),
              b.footstep(StepSurface::Wood, SoundBank::kFootstepTakes - 1));
}

TEST(SoundBank, TakesOfOneSoundDiffer) {
    const auto takes = bank().footsteps(StepSurface::Concrete);
    for (std::size_t i = 1; i < takes.size(); ++i) {
        const auto a = takes[0]->samples();
        const auto b = takes[i]->samples();
        // The sizes are compared first because this form of std::equal reads as many samples from
        // b as a has.
        EXPECT_FALSE(a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin())) << "take " << i;
    }
}

TEST(SoundBank, SameSeedMakesTheSameSamplesAndAnotherSeedOthers) {
    const SoundBank again(7);
    const SoundBank other(8);
    for (const SoundBank::Entry& e : bank().entries()) {
        const auto mine = e.clip->samples();
        const auto same = again.find(e.name)->samples();
        const auto different = other.find(e.name)->samples();
        EXPECT_TRUE(std::equal(mine.begin(), mine.end(), same.begin(), same.end())) << e.name;
        EXPECT_FALSE(std::equal(mine.begin(), mine.end(), different.begin(), different.end())) << e.name;
    }
}

}  // namespace
}  // namespace precinct::testing
