/*
 * Each recipe seeds a noise generator, layers filtered noise, sines and decaying partials in a
 * buffer of fixed length, and passes it to finish() for the fades and the final peak. Guns and
 * footsteps read their numbers from tables indexed by enum value; the other sounds hold theirs
 * inline. Because the peak is set last, gains inside a recipe only balance its layers. Draws come
 * from one sequence per sound, so reordering the steps that use noise changes the result for a
 * given seed.
 */
#include "platform/audio/synth/sound_recipes.h"

#include <algorithm>
#include <array>

namespace precinct::synth {

namespace {

// A gunshot is a sharp crack, the noisy body of the blast, a low thump whose pitch drops, and a
// darker tail that stands in for the echo. Bigger guns: lower thump, darker and longer tail.
struct GunRecipe {
    // Lengths and taus are in seconds, cutoffs in Hz. Crack and body have no gain of their own:
    // they enter at 1, and the thump and tail are set against them.
    float length;
    float crackTau, crackHighpass;
    float bodyTau, bodyLowpass;
    float thumpHz, thumpTau, thumpGain;
    float tailTau, tailLowpass, tailGain;
};

// Rows follow GunSound. The sniper's tail has a tau of 0.45 s in a 1.4 s clip, so about 4 % of it
// remains at the end for the closing fade to remove.
constexpr std::array<GunRecipe, kGunSoundCount> kGuns{{
    {0.45f, 0.004f, 2000, 0.035f, 4000, 160, 0.03f, 0.7f, 0.12f, 1200, 0.25f},  // Pistol
    {0.35f, 0.003f, 2500, 0.025f, 5000, 190, 0.02f, 0.55f, 0.08f, 1500, 0.2f},  // Smg
    {0.7f, 0.005f, 1800, 0.05f, 3500, 120, 0.04f, 0.9f, 0.2f, 1000, 0.35f},     // Rifle
    {0.9f, 0.006f, 1200, 0.08f, 2200, 85, 0.06f, 1.0f, 0.3f, 700, 0.45f},       // Shotgun
    {1.4f, 0.006f, 1500, 0.06f, 3000, 70, 0.07f, 1.0f, 0.45f, 600, 0.5f},       // Sniper
}};

// A footstep is a heel strike and a lighter toe strike of filtered noise, with the surface's own
// ringing (wood, metal) or crunching grains (dirt, grass); water is a splash with bubbles instead.
struct StepRecipe {
    float length;
    float heelTau;
    // The delay is counted from the heel strike, and the gain is relative to the heel's 1.
    float toeDelay, toeGain;
    float lowpass, highpass;
    // Struck twice by footstep(), once for the heel and once for the toe.
    std::array<Mode, 3> modes;  // gain 0: unused
    int grains;                 // short crunches scattered after the strike
    float grainHz;
};

// Rows follow StepSurface. Only the length is read from the Water row.
constexpr std::array<StepRecipe, kStepSurfaceCount> kSteps{{
    {0.18f, 0.012f, 0.05f, 0.5f, 3000, 300, {}, 0, 0},     // Concrete
    {0.22f, 0.02f, 0.06f, 0.6f, 1400, 100, {}, 14, 1800},  // Dirt
    {0.25f,
     0.01f,
     0.05f,
     0.6f,
     2500,
     150,  // Wood
     {{{190, 0.05f, 0.8f}, {420, 0.03f, 0.4f}, {870, 0.02f, 0.2f}}},
     0,
     0},
    {0.4f,
     0.006f,
     0.06f,
     0.5f,
     6000,
     500,  // Metal
     {{{520, 0.15f, 0.35f}, {1310, 0.12f, 0.3f}, {2470, 0.08f, 0.2f}}},
     0,
     0},
    {0.28f, 0.05f, 0.07f, 0.7f, 7000, 2000, {}, 30, 5000},  // Grass
    {0.45f, 0, 0, 0, 0, 0, {}, 0, 0},                       // Water: see splash()
}};

// Each strike has fresh filters, so nothing of the heel's filter state leaks into the toe. It
// draws noise up to the end of the clip, even once the strike has died away, so the number of
// draws depends on the onset and the clip's length but not on tau.
void addStrike(Samples& out, Noise& noise, float onset, float tau, float gain, float lowpass,
               float highpass) {
    LowPass low(lowpass);
    HighPass high(highpass);
    const auto first = static_cast<std::size_t>(onset * kSynthRate);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float t = timeOf(i - first);
        // A 1 ms rise keeps the strike from being a bare click.
        const float level = std::min(t / 0.001f, 1.0f) * decay(t, tau);
        out[i] += gain * level * high.run(low.run(noise.next()));
    }
}

Samples splash(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(kSteps[static_cast<int>(StepSurface::Water)].length);
    BandPass sweep(500, 1.5f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        // The centre climbs from 500 to 1500 Hz over 150 ms and then stays there.
        sweep.tune(500 + 1000 * std::min(t / 0.15f, 1.0f), 1.5f);
        const float level = std::min(t / 0.01f, 1.0f) * decay(t, 0.08f);
        out[i] += level * sweep.run(noise.next());
    }
    // Bubbles: short rising sine chirps after the splash.
    const int bubbles = 3 + static_cast<int>(noise.range(0, 2.99f));
    for (int b = 0; b < bubbles; ++b) {
        const float onset = noise.range(0.03f, 0.25f);
        const float hz = noise.range(400, 900);
        const auto first = static_cast<std::size_t>(onset * kSynthRate);
        float phase = 0;
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = timeOf(i - first);
            const float level = decay(t, 0.03f);
            if (level < 1e-4f) break;
            // Summing the phase keeps the sine continuous while its pitch rises. A 600 Hz bubble
            // is at 1200 Hz after 25 ms.
            phase += kTwoPi * hz * (1 + 2 * t / 0.05f) / kSynthRate;
            out[i] += 0.25f * level * std::sin(phase);
        }
    }
    return out;
}

// The fade must precede the scaling: it can shrink the loudest sample, and the peak would then
// fall short.
void finish(Samples& out, float peak) {
    fadeEdges(out, 0.0005f, 0.01f);
    normalise(out, peak);
}

}  // namespace

Samples gunshot(GunSound kind, std::uint64_t seed) {
    const GunRecipe& r = kGuns[static_cast<std::size_t>(kind)];
    Noise noise(seed);
    Samples out = silence(r.length);
    HighPass crackFilter(r.crackHighpass);
    LowPass bodyFilter(r.bodyLowpass);
    // Two equal low-passes in series cut the highs twice as steeply as one.
    LowPass tailFilter1(r.tailLowpass), tailFilter2(r.tailLowpass);
    // Accumulated because the thump's pitch glides: the rifle's starts at 300 Hz, 2.5 times its
    // 120 Hz, and is near 121 Hz after 50 ms.
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        // One draw per frame feeds the crack, body and tail, so they are three filterings of the
        // same noise.
        const float n = noise.next();
        const float crack = crackFilter.run(n) * decay(t, r.crackTau);
        const float body = bodyFilter.run(n) * decay(t, r.bodyTau);
        // The thump starts high and settles on its pitch within the first 10 ms.
        phase += kTwoPi * r.thumpHz * (1 + 1.5f * decay(t, 0.01f)) / kSynthRate;
        const float thump = r.thumpGain * std::sin(phase) * decay(t, r.thumpTau);
        // The 10 ms rise holds the tail back while the crack sounds.
        const float tail = r.tailGain * tailFilter2.run(tailFilter1.run(n)) * std::min(t / 0.01f, 1.0f) *
                           decay(t, r.tailTau);
        // The double low-pass leaves little of the noise's level, so the tail is raised by 4: the
        // pistol's gain of 0.25 enters the mix as 1.
        out[i] = crack + body + thump + 4 * tail;
    }
    finish(out, 0.95f);
    return out;
}

Samples footstep(StepSurface surface, std::uint64_t seed) {
    // Water leaves before a generator is made here, because splash() seeds its own.
    if (surface == StepSurface::Water) {
        Samples out = splash(seed);
        finish(out, 0.6f);
        return out;
    }
    const StepRecipe& r = kSteps[static_cast<std::size_t>(surface)];
    Noise noise(seed);
    // Each take is a slightly different foot: pitch, timing and weight vary a little.
    const float pitch = noise.range(0.92f, 1.08f);
    // On concrete the toe lands 42.5 to 57.5 ms after the heel. The varied delay and gain serve
    // both the toe's noise and its ringing, which keeps the two together.
    const float toeDelay = r.toeDelay * noise.range(0.85f, 1.15f);
    const float toeGain = r.toeGain * noise.range(0.8f, 1.2f);
    Samples out = silence(r.length);
    addStrike(out, noise, 0, r.heelTau, 1, r.lowpass * pitch, r.highpass * pitch);
    addStrike(out, noise, toeDelay, r.heelTau, toeGain, r.lowpass * pitch, r.highpass * pitch);
    // A copy, since the table is constant and the partials must be shifted by this take's pitch.
    std::array<Mode, 3> modes = r.modes;
    for (Mode& m : modes) m.hz *= pitch;
    addModes(out, 0, modes, 1);
    // Added on top of the heel's ringing, which carries on underneath.
    addModes(out, toeDelay, modes, toeGain);
    for (int g = 0; g < r.grains; ++g) {
        const float onset = noise.range(0.005f, r.length * 0.6f);
        addBurst(out, noise, onset, r.grainHz * noise.range(0.7f, 1.3f), 2, 0.003f, noise.range(0.3f, 0.8f));
    }
    finish(out, 0.6f);
    return out;
}

Samples explosion(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(2.8f);
    LowPass blastFilter(2500);
    // In series, these pass little but the lowest part of the noise, hence the factor of 6 on the
    // rumble below.
    LowPass rumble1(150), rumble2(150);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        const float n = noise.next();
        // The blast darkens as it dies away.
        blastFilter.setCutoff(300 + 2200 * decay(t, 0.3f));
        // The cutoff set just above falls from 2500 Hz towards 300 Hz and is near 1100 Hz after
        // 0.3 s.
        const float blast = blastFilter.run(n) * decay(t, 0.25f);
        const float rumble = 6 * rumble2.run(rumble1.run(n)) * std::min(t / 0.03f, 1.0f) * decay(t, 1.0f);
        // The boom sinks from 55 Hz towards 30 Hz.
        phase += kTwoPi * (30 + 25 * decay(t, 0.2f)) / kSynthRate;
        const float boom = std::sin(phase) * decay(t, 0.5f);
        out[i] = blast + rumble + boom;
    }
    // Debris: short bursts scattered over the first 1.2 s, laid over the finished blast.
    for (int g = 0; g < 40; ++g) {
        const float onset = noise.range(0.02f, 1.2f);
        addBurst(out, noise, onset, noise.range(1500, 4000), 1.5f, 0.004f, noise.range(0.1f, 0.4f));
    }
    finish(out, 0.95f);
    // The rumble is still at about 6 % of its level after 2.8 s, too much for the 10 ms fade in
    // finish() to end gently. This longer one touches only the last 0.3 s, and an opening fade of
    // 0 leaves the start alone.
    fadeEdges(out, 0, 0.3f);
    return out;
}

Samples painGrunt(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.45f);
    const float startHz = noise.range(135, 165);
    // The voice falls to roughly two thirds of its pitch: 150 Hz with a factor of 0.67 ends near
    // 100 Hz.
    const float endHz = startHz * noise.range(0.62f, 0.72f);
    // The vowel "uh": three formants over a buzzing voice, with a little breath.
    const float shift = noise.range(0.9f, 1.1f);
    // One shift moves the three formants together, keeping their ratios and so the vowel.
    BandPass f1(650 * shift, 5), f2(1100 * shift, 6), f3(2400 * shift, 8);
    HighPass breath(1500);
    LowPass chest(400);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        const float glide = std::min(t / 0.35f, 1.0f);
        // Slides to the end pitch in 350 ms, with a 6 Hz wobble of 2 % either way.
        const float hz = (startHz + (endHz - startHz) * glide) * (1 + 0.02f * std::sin(kTwoPi * 6 * t));
        // This phase counts cycles, not radians. Dropping the whole part keeps it below 1, and the
        // next line turns it into a sawtooth from -1 to 1.
        phase += hz / kSynthRate;
        phase -= std::floor(phase);
        const float voice = 2 * phase - 1;
        // Rises for 25 ms, holds until 80 ms, then decays. The decay is measured from 80 ms, so it
        // starts at 1 and joins the hold without a step.
        const float envelope = std::min(t / 0.025f, 1.0f) * (t < 0.08f ? 1.0f : decay(t - 0.08f, 0.15f));
        // The chest carries the low buzz; the formants colour it; the breath is barely there.
        const float vowel =
            0.5f * chest.run(voice) + f1.run(voice) + 0.6f * f2.run(voice) + 0.2f * f3.run(voice);
        out[i] = envelope * (vowel + 0.015f * breath.run(noise.next()));
    }
    finish(out, 0.8f);
    return out;
}

// Two bursts 18 ms apart, the second lower and softer. With a tau of 2 ms the first has all but
// gone when the second starts.
Samples dryFireClick(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.06f);
    addBurst(out, noise, 0, 3500, 4, 0.002f, 1);
    addBurst(out, noise, 0.018f, 2200, 4, 0.002f, 0.6f);
    finish(out, 0.5f);
    return out;
}

Samples typingTick(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.025f);
    addBurst(out, noise, 0, 4500, 3, 0.0012f, 1);
    // At 900 Hz and a tau of 3 ms it falls by e in under three cycles, so it adds body more than a
    // pitch.
    const std::array<Mode, 1> thock{{{900, 0.003f, 0.3f}}};
    addModes(out, 0, thock);
    finish(out, 0.4f);
    return out;
}

Samples uiClick(std::uint64_t seed) {
    Noise noise(seed);
    Samples out = silence(0.06f);
    float phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = timeOf(i);
        // Drops from 1500 to 1200 Hz, most of the way within 20 ms.
        phase += kTwoPi * (1200 + 300 * decay(t, 0.01f)) / kSynthRate;
        out[i] = std::sin(phase) * decay(t, 0.012f);
    }
    addBurst(out, noise, 0, 5000, 2, 0.001f, 0.5f);
    finish(out, 0.5f);
    return out;
}

Samples reload(ReloadSound kind, std::uint64_t seed) {
    Noise noise(seed);
    // Empty until a case sizes it. The helpers only write inside the buffer, so a new kind must
    // call silence() before adding layers.
    Samples out;
    switch (kind) {
        case ReloadSound::MagazineOut: {
            out = silence(0.25f);
            // The slide out: a soft scrape, then the catch letting go.
            BandPass scrape(2000, 2);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const float t = timeOf(i);
                // Half a sine: silent at both ends and loudest at 30 ms. Noise is still drawn in
                // the silent frames after 60 ms, so the burst below gets the same draws whatever
                // the scrape's duration.
                const float level = t < 0.06f ? std::sin(std::numbers::pi_v<float> * t / 0.06f) : 0.0f;
                out[i] += 0.3f * level * scrape.run(noise.next());
            }
            const std::array<Mode, 2> click{{{1800, 0.01f, 0.5f}, {3300, 0.006f, 0.3f}}};
            addModes(out, 0.08f, click);
            addBurst(out, noise, 0.08f, 3000, 3, 0.003f, 0.6f);
            break;
        }
        case ReloadSound::MagazineIn: {
            out = silence(0.2f);
            const std::array<Mode, 2> thock{{{700, 0.015f, 0.6f}, {1600, 0.01f, 0.3f}}};
            addModes(out, 0, thock);
            addBurst(out, noise, 0, 1500, 2, 0.006f, 0.6f);
            // The second contact, 60 ms after the first, is brighter and louder: 3000 Hz at 0.9
            // against 1500 Hz at 0.6.
            addBurst(out, noise, 0.06f, 3000, 4, 0.003f, 0.9f);
            break;
        }
        case ReloadSound::ShellIn: {
            out = silence(0.15f);
            addBurst(out, noise, 0, 1800, 1.5f, 0.015f, 0.3f);
            const std::array<Mode, 2> brass{{{2600, 0.012f, 0.4f}, {4100, 0.008f, 0.25f}}};
            // The ring and the burst share an onset so they fuse into one tap, 30 ms after the
            // softer push begins.
            addModes(out, 0.03f, brass);
            addBurst(out, noise, 0.03f, 3500, 3, 0.002f, 0.5f);
            break;
        }
        case ReloadSound::Pump: {
            out = silence(0.35f);
            const std::array<Mode, 1> thunk{{{300, 0.02f, 0.5f}}};
            // Two strokes 160 ms apart with the same ring but different noise, as the generator
            // runs on between them.
            for (float onset : {0.0f, 0.16f}) {
                addBurst(out, noise, onset, 1500, 2, 0.012f, 0.8f);
                addModes(out, onset, thunk);
            }
            break;
        }
    }
    finish(out, 0.6f);
    return out;
}

}  // namespace precinct::synth
