#include "platform/audio/synth/weapon_recipes.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/audio/synth/sound_recipes.h"

namespace precinct::synth {
namespace {

void finish(Samples& out, float peak) {
    fadeEdges(out, 0.0005f, 0.01f);
    normalise(out, peak);
}

// Adds `part` into `out` from `onset` seconds on, cut at the end of `out`.
void mixIn(Samples& out, const Samples& part, float onset) {
    const auto first = static_cast<std::size_t>(std::max(onset, 0.0f) * kSynthRate);
    for (std::size_t i = 0; i < part.size() && first + i < out.size(); ++i) out[first + i] += part[i];
}

}  // namespace

Samples meleeSwing(std::uint64_t seed) {
    Noise noise(seed);
    const float length = noise.range(0.26f, 0.32f);
    Samples out = silence(length);
    // The air's pitch follows the blade's speed: up to the middle of the swing and down again.
    BandPass air(600, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float phase = timeOf(i) / length;
        const float speed = std::sin(std::numbers::pi_v<float> * phase);
        air.tune(400 + 1600 * speed, 1.2f);
        out[i] = speed * speed * air.run(noise.next());
    }
    finish(out, 0.6f);
    return out;
}

Samples grenadePin(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.4f);
    // The ring scraping through the hole, then the pin's small bright ring as it comes free.
    BandPass scrape(3000, 3);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        const float level = t < 0.08f ? std::sin(std::numbers::pi_v<float> * t / 0.08f) : 0.0f;
        out[i] += 0.25f * level * scrape.run(noise.next());
    }
    const std::array<Mode, 3> ring{{{2900, 0.08f, 0.5f}, {4700, 0.05f, 0.3f}, {7100, 0.03f, 0.15f}}};
    addModes(out, 0.09f, ring);
    addBurst(out, noise, 0.09f, 5000, 4, 0.002f, 0.6f);
    finish(out, 0.5f);
    return out;
}

Samples weaponChange(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.45f);
    // Two soft rustles of cloth with a strap buckle's tick between them.
    for (float onset : {0.0f, 0.22f}) {
        BandPass cloth(900 * noise.range(0.9f, 1.1f), 0.8f);
        const auto first = static_cast<std::size_t>(onset * kSynthRate);
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = timeOf(i - first);
            if (t > 0.18f) break;
            const float level = std::sin(std::numbers::pi_v<float> * t / 0.18f);
            out[i] += 0.4f * level * cloth.run(noise.next());
        }
    }
    const std::array<Mode, 2> buckle{{{1900, 0.012f, 0.4f}, {3200, 0.008f, 0.25f}}};
    addModes(out, 0.17f, buckle);
    finish(out, 0.45f);
    return out;
}

Samples weaponReady(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.3f);
    // Pulled back against its spring (a short scrape and a click), then let go to slam home.
    BandPass slide(2400, 2);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        const float level = t < 0.07f ? std::sin(std::numbers::pi_v<float> * t / 0.07f) : 0.0f;
        out[i] += 0.2f * level * slide.run(noise.next());
    }
    const std::array<Mode, 2> back{{{1500, 0.01f, 0.4f}, {2800, 0.007f, 0.3f}}};
    addModes(out, 0.07f, back);
    addBurst(out, noise, 0.07f, 3000, 3, 0.002f, 0.5f);
    const std::array<Mode, 2> home{{{800, 0.02f, 0.6f}, {2100, 0.012f, 0.4f}}};
    addModes(out, 0.15f, home);
    addBurst(out, noise, 0.15f, 2000, 2, 0.004f, 0.9f);
    finish(out, 0.6f);
    return out;
}

namespace {

// A rustle of cloth of `length` seconds centred on `centre` Hz, then a knock made of `knock`'s modes.
Samples handling(std::uint64_t seed, float length, float centre, float rustleLevel,
                 std::span<const Mode> knock, float peak) {
    Noise noise(seed);
    Samples out = silence(length + 0.08f);
    BandPass cloth(centre * noise.range(0.9f, 1.1f), 0.9f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        if (t > length) break;
        const float level = std::sin(std::numbers::pi_v<float> * t / length);
        out[i] += rustleLevel * level * cloth.run(noise.next());
    }
    addModes(out, length * 0.85f, knock);
    addBurst(out, noise, length * 0.85f, 1200, 2, 0.003f, 0.5f);
    finish(out, peak);
    return out;
}

}  // namespace

Samples sightsUp(std::uint64_t seed) {
    const std::array<Mode, 2> stock{{{420, 0.03f, 0.7f}, {1100, 0.015f, 0.35f}}};
    return handling(seed, 0.12f, 1400, 0.35f, stock, 0.55f);
}

Samples sightsDown(std::uint64_t seed) {
    const std::array<Mode, 2> sling{{{1700, 0.01f, 0.35f}, {2600, 0.007f, 0.2f}}};
    return handling(seed, 0.16f, 800, 0.4f, sling, 0.45f);
}

Samples magazineChange(std::uint64_t seed, float gapSeconds) {
    const Samples out1 = reload(ReloadSound::MagazineOut, Random::mix(seed, 1));
    const Samples in = reload(ReloadSound::MagazineIn, Random::mix(seed, 2));
    const float gap = std::max(gapSeconds, timeOf(out1.size()));
    Samples out = silence(gap + timeOf(in.size()));
    mixIn(out, out1, 0);
    mixIn(out, in, gap);
    finish(out, 0.6f);
    return out;
}

}  // namespace precinct::synth
