/*
 * Creates buffers, tunes the band-pass, mixes struck sounds into a buffer and sets its final
 * level. addModes() and addBurst() add to what is there and stop at the buffer's end, so it must
 * have its full length first.
 */
#include "platform/audio/synth/synth_dsp.h"

#include <algorithm>

namespace precinct::synth {

Samples silence(float seconds) {
    const auto frames = static_cast<std::size_t>(std::max(seconds, 0.0f) * kSynthRate);
    return Samples(std::max<std::size_t>(frames, 1), 0.0f);
}

// The centre is held between 10 Hz and 21.6 kHz, below half the sample rate. Past samples are left
// alone, which allows retuning in mid-sound.
void BandPass::tune(float hz, float q) {
    // The band-pass of the audio-EQ cookbook (constant 0 dB peak gain).
    const float w = kTwoPi * std::clamp(hz, 10.0f, kSynthRate * 0.45f) / kSynthRate;
    const float alpha = std::sin(w) / (2 * std::max(q, 0.1f));
    const float a0 = 1 + alpha;
    // Dividing by a0 here spares run() the division. The middle input coefficient is zero in this
    // filter, so none is stored.
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2 * std::cos(w) / a0;
    a2_ = (1 - alpha) / a0;
}

void addModes(Samples& out, float onset, std::span<const Mode> modes, float gain) {
    const auto first = static_cast<std::size_t>(std::max(onset, 0.0f) * kSynthRate);
    for (const Mode& m : modes) {
        if (m.gain == 0 || !(m.tau > 0)) continue;
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = timeOf(i - first);
            const float level = decay(t, m.tau);
            // 1e-4 is -80 dB, reached after about 9.2 tau.
            if (level < 1e-4f) break;
            out[i] += gain * m.gain * level * std::sin(kTwoPi * m.hz * t);
        }
    }
}

void addBurst(Samples& out, Noise& noise, float onset, float hz, float q, float tau, float gain) {
    const auto first = static_cast<std::size_t>(std::max(onset, 0.0f) * kSynthRate);
    BandPass filter(hz, q);
    for (std::size_t i = first; i < out.size(); ++i) {
        const float level = decay(timeOf(i - first), tau);
        // Stopping also ends the draws, so a different tau shifts the noise that later layers
        // receive.
        if (level < 1e-4f) break;
        out[i] += gain * level * filter.run(noise.next());
    }
}

void normalise(Samples& out, float peak) {
    float loudest = 0;
    for (float s : out) loudest = std::max(loudest, std::abs(s));
    // Silence has no peak to divide by.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& s : out) s *= k;
}

void fadeEdges(Samples& out, float inSeconds, float outSeconds) {
    const std::size_t n = out.size();
    // Capped at the clip's length, so a short clip is faded over all of it. A fade of 0 runs no
    // loop and divides by nothing.
    const auto in = std::min(n, static_cast<std::size_t>(inSeconds * kSynthRate));
    const auto tail = std::min(n, static_cast<std::size_t>(outSeconds * kSynthRate));
    for (std::size_t i = 0; i < in; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < tail; ++i) out[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
}

}  // namespace precinct::synth
