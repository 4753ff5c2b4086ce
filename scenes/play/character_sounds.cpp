/*
 * Synthesises the characters' clips and hands out one shared set. A builder runs the synth recipes
 * in a fixed order, drawing a new seed from a counter for each clip, and a function-local static
 * keeps the result. The first call pays for the synthesis; later calls return the same reference.
 */
#include "scenes/play/character_sounds.h"

#include <cmath>
#include <string>

#include "common/random.h"
#include "platform/audio/synth/impact_recipes.h"
#include "platform/audio/synth/sound_recipes.h"

namespace precinct {
namespace {

constexpr std::uint64_t kCharacterSeed = 0x6e7063736e6473ULL;
constexpr int kTakes = 3;
constexpr int kStepTakes = 4;
// A zombie's groan is a grunt played this much slower, so it is longer and lower.
constexpr float kGroanStretch = 1.8f;

ClipRef clip(std::string name, synth::Samples samples) {
    return AudioClip::fromSamples(std::move(name), std::move(samples), 1, synth::kSynthRate);
}

// Linear resampling: `stretch` times as many samples, so the pitch drops by as much.
synth::Samples slowed(const synth::Samples& in, float stretch) {
    synth::Samples out;
    if (in.empty()) return out;
    const auto n = static_cast<std::size_t>(static_cast<float>(in.size()) * stretch);
    out.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Output sample 3 at a stretch of 1.8 reads position 1.67, two thirds of the way from
        // input sample 1 to sample 2.
        const float at = static_cast<float>(i) / stretch;
        const auto k = static_cast<std::size_t>(at);
        const float t = at - static_cast<float>(k);
        const float a = in[k];
        // Past the last input sample the blend runs towards silence instead of reading beyond the
        // end.
        const float b = k + 1 < in.size() ? in[k + 1] : 0.0f;
        out[i] = a + (b - a) * t;
    }
    return out;
}

CharacterSounds make() {
    CharacterSounds sounds;
    std::uint64_t next = 0;
    // Seeds follow call order: steps take counts 1 to 4, then cries and groans alternate from 5 to
    // 10. Adding a take or moving a line reseeds every clip made after it.
    auto seedFor = [&] { return Random::mix(kCharacterSeed, ++next); };
    for (int t = 0; t < kStepTakes; ++t)
        sounds.footsteps.push_back(
            clip("npc.step." + std::to_string(t), synth::footstep(StepSurface::Concrete, seedFor())));
    for (int t = 0; t < kTakes; ++t) {
        sounds.dying.push_back(clip("npc.die." + std::to_string(t), synth::painGrunt(seedFor())));
        sounds.groans.push_back(
            clip("zombie.groan." + std::to_string(t), slowed(synth::painGrunt(seedFor()), kGroanStretch)));
    }
    sounds.headShot = clip("npc.headshot", synth::bulletImpact(ImpactSurface::Flesh, seedFor()));
    sounds.acknowledge = clip("soldier.ack", synth::uiClick(seedFor()));
    return sounds;
}

}  // namespace

const CharacterSounds& characterSounds() {
    static const CharacterSounds sounds = make();
    return sounds;
}

}  // namespace precinct
