/*
 * Renders one hit on a surface from two table rows, a recipe and a set of ringing partials, both
 * picked by the surface's value. make() adds the layers into a single buffer, then fades the edges
 * and sets the peak, so gains in the tables matter only relative to each other. Water takes its
 * own path through splash(). One noise generator serves the layers in turn, so adding, dropping or
 * moving a draw changes whatever is drawn after it for the same seed.
 */
#include "platform/audio/synth/impact_recipes.h"

#include <algorithm>
#include <array>

namespace precinct::synth {

namespace {

// An impact is a crack of high-passed noise, a body of low-passed noise, the surface's own ringing
// (its modes, below), and what falls or flies after it: grains (grit, chips) and chimes (glass
// shards) scattered over the tail.
struct ImpactRecipe {
    // Seconds, as are the taus. It also limits the scatter: grains start within the first 70 % of
    // it and chimes within the first 60 %.
    float length;
    float crackGain, crackTau, crackHighpass;
    float bodyGain, bodyTau, bodyLowpass;
    int grains;
    float grainHz, grainGain;
    int chimes;
    float chimeLowHz, chimeHighHz;
};
using Modes = std::array<Mode, 4>;  // gain 0: unused

// Bullet impacts by surface; Water is made by splash(). Metal pings, wood knocks, flesh thuds.
constexpr std::array<ImpactRecipe, kImpactSurfaceCount> kBullets{{
    {0.3f, 1.0f, 0.004f, 2500, 0.5f, 0.02f, 2000, 10, 3000, 0.35f, 0, 0, 0},    // Default
    {0.6f, 0.8f, 0.002f, 4000, 0.2f, 0.01f, 3000, 0, 0, 0, 0, 0, 0},            // Metal
    {0.35f, 0.7f, 0.003f, 2000, 0.6f, 0.03f, 1500, 6, 2200, 0.3f, 0, 0, 0},     // Wood
    {0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                 // Water
    {0.7f, 1.0f, 0.003f, 3500, 0.3f, 0.01f, 5000, 0, 0, 0, 14, 3000, 7500},     // Glass
    {0.3f, 0.15f, 0.003f, 1500, 1.0f, 0.05f, 500, 0, 0, 0, 0, 0, 0},            // Flesh
    {0.45f, 1.0f, 0.003f, 3000, 0.5f, 0.015f, 2500, 18, 3800, 0.45f, 0, 0, 0},  // Stone
}};
// Rows follow the order of ImpactSurface. An empty row or entry has gain 0, which addModes()
// skips.
constexpr std::array<Modes, kImpactSurfaceCount> kBulletModes{{
    {},                                                                                        // Default
    {{{2650, 0.12f, 0.5f}, {3970, 0.08f, 0.35f}, {5830, 0.05f, 0.25f}, {1420, 0.18f, 0.2f}}},  // Metal
    {{{330, 0.04f, 0.6f}, {740, 0.025f, 0.35f}, {1450, 0.015f, 0.2f}, {}}},                    // Wood
    {},
    {},
    {{{95, 0.05f, 0.8f}, {}, {}, {}}},  // Flesh
    {},
}};

// Melee strikes: the blade or butt lands with more weight and less crack; metal clangs, wood chops.
constexpr std::array<ImpactRecipe, kImpactSurfaceCount> kMelee{{
    {0.35f, 0.4f, 0.006f, 1500, 1.0f, 0.04f, 900, 6, 2000, 0.25f, 0, 0, 0},    // Default
    {0.9f, 0.5f, 0.003f, 3000, 0.4f, 0.02f, 2000, 0, 0, 0, 0, 0, 0},           // Metal
    {0.4f, 0.4f, 0.004f, 1800, 0.9f, 0.04f, 1200, 4, 1800, 0.3f, 0, 0, 0},     // Wood
    {0.5f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},                                // Water
    {0.7f, 1.0f, 0.003f, 3500, 0.3f, 0.01f, 5000, 0, 0, 0, 14, 3000, 7500},    // Glass
    {0.35f, 0.1f, 0.004f, 1200, 1.0f, 0.07f, 400, 0, 0, 0, 0, 0, 0},           // Flesh
    {0.45f, 0.7f, 0.004f, 2500, 0.8f, 0.025f, 1500, 10, 3200, 0.4f, 0, 0, 0},  // Stone
}};
// Lower and longer than the bullet partials. Metal's 880 Hz partial has a tau of 0.3 s, so it is
// still at about 5 % when the 0.9 s clip ends and relies on the closing fade to stop without a
// step.
constexpr std::array<Modes, kImpactSurfaceCount> kMeleeModes{{
    {{{160, 0.04f, 0.5f}, {}, {}, {}}},
    {{{880, 0.3f, 0.6f}, {1870, 0.22f, 0.4f}, {3140, 0.15f, 0.3f}, {520, 0.35f, 0.25f}}},  // Metal
    {{{210, 0.06f, 0.7f}, {480, 0.04f, 0.4f}, {990, 0.025f, 0.2f}, {}}},                   // Wood
    {},
    {},
    {{{75, 0.07f, 0.9f}, {}, {}, {}}},
    {{{240, 0.02f, 0.4f}, {}, {}, {}}},
}};

void addNoise(Samples& out, Noise& noise, float tau, float gain, float lowpass, float highpass) {
    // A tau of 0 would divide by zero in decay(). Returning here also draws no noise.
    if (gain == 0 || !(tau > 0)) return;
    LowPass low(lowpass);
    HighPass high(highpass);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        const float level = std::min(t / 0.0005f, 1.0f) * decay(t, tau);
        // The level is 0 on the first frame because of the 0.5 ms rise, so without the time test
        // the loop would stop at once. Later the layer ends about 9.2 tau in: 37 ms for a tau of 4
        // ms.
        if (t > 0.01f && level < 1e-4f) break;
        out[i] += gain * level * high.run(low.run(noise.next()));
    }
}

// A larger weight gives a longer, deeper splash: 1.6 stretches the decay from 60 to 96 ms and
// moves the bubbles from 500-1100 Hz down to about 312-688 Hz.
Samples splash(Noise& noise, float weight) {
    Samples out = silence(0.5f);
    BandPass sweep(400, 1.2f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        // Retuning replaces only the coefficients, so the filter's history carries through the
        // sweep from 400 to 1800 Hz.
        sweep.tune(400 + 1400 * std::min(t / 0.12f, 1.0f), 1.2f);
        const float level = std::min(t / 0.004f, 1.0f) * decay(t, 0.06f * weight);
        out[i] += level * sweep.run(noise.next());
    }
    // Truncation gives 0, 1 or 2 extra bubbles. The bound stays under 3 because range() can return
    // its upper end.
    const int bubbles = 3 + static_cast<int>(noise.range(0, 2.99f));
    for (int b = 0; b < bubbles; ++b) {
        const float onset = noise.range(0.02f, 0.3f);
        const float hz = noise.range(500, 1100) / weight;
        const auto first = static_cast<std::size_t>(onset * kSynthRate);
        float phase = 0;
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = timeOf(i - first);
            const float level = decay(t, 0.025f);
            if (level < 1e-4f) break;
            // The pitch changes on each frame, so the phase is summed step by step. A bubble
            // reaches twice its starting pitch after 20 ms.
            phase += kTwoPi * hz * (1 + 2 * t / 0.04f) / kSynthRate;
            out[i] += 0.3f * level * std::sin(phase);
        }
    }
    return out;
}

Samples make(const ImpactRecipe& r, const Modes& ringing, ImpactSurface surface, std::uint64_t seed,
             float weight) {
    Noise noise(seed);
    if (surface == ImpactSurface::Water) {
        Samples out = splash(noise, weight);
        fadeEdges(out, 0.0005f, 0.02f);
        normalise(out, 0.7f);
        return out;
    }
    // One factor shifts the crack, the body and the ringing together, so the surface keeps its
    // character. Metal's 2650 Hz partial lands between 2438 and 2862 Hz.
    const float pitch = noise.range(0.92f, 1.08f);
    Samples out = silence(r.length);
    addNoise(out, noise, r.crackTau, r.crackGain, 16000, r.crackHighpass * pitch);
    addNoise(out, noise, r.bodyTau, r.bodyGain, r.bodyLowpass * pitch, 40);
    Modes modes = ringing;
    for (Mode& m : modes) m.hz *= pitch;
    addModes(out, 0, modes);
    for (int g = 0; g < r.grains; ++g) {
        const float onset = noise.range(0.01f, r.length * 0.7f);
        addBurst(out, noise, onset, r.grainHz * noise.range(0.7f, 1.3f), 2, 0.002f,
                 r.grainGain * noise.range(0.4f, 1.0f));
    }
    for (int c = 0; c < r.chimes; ++c) {
        const float onset = noise.range(0.005f, r.length * 0.6f);
        // A braced list is evaluated left to right, so pitch, tau and gain are drawn in that
        // order. The latest shard of a 0.7 s clip starts at 0.42 s, leaving seven of its longest
        // taus to ring.
        const std::array<Mode, 1> shard{{{noise.range(r.chimeLowHz, r.chimeHighHz), noise.range(0.01f, 0.04f),
                                          noise.range(0.1f, 0.35f)}}};
        addModes(out, onset, shard);
    }
    // Fading comes first because it can lower the loudest sample; normalising afterwards still
    // brings the peak to its target.
    fadeEdges(out, 0.0005f, 0.02f);
    normalise(out, 0.8f);
    return out;
}

}  // namespace

Samples bulletImpact(ImpactSurface surface, std::uint64_t seed) {
    const auto s = static_cast<std::size_t>(surface);
    return make(kBullets[s], kBulletModes[s], surface, seed, 1.0f);
}

// The weight of 1.6 reaches only the water splash. On other surfaces the heavier sound comes from
// the melee tables.
Samples meleeImpact(ImpactSurface surface, std::uint64_t seed) {
    const auto s = static_cast<std::size_t>(surface);
    return make(kMelee[s], kMeleeModes[s], surface, seed, 1.6f);
}

}  // namespace precinct::synth
