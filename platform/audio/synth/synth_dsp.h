#pragma once
// The few building blocks the sound recipes are made of: seeded noise, simple filters, decaying
// resonances and level helpers. Everything runs at kSynthRate and depends only on its seed, so a
// recipe gives the same samples on every run.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "common/random.h"

namespace precinct::synth {

inline constexpr int kSynthRate = 48000;
inline constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

using Samples = std::vector<float>;

// Silence of `seconds` (at least one frame).
Samples silence(float seconds);

inline float timeOf(std::size_t frame) {
    return static_cast<float>(frame) / kSynthRate;
}

// e^(-t / tau): the fall of a struck or released sound; 0 before t = 0.
inline float decay(float t, float tau) {
    return t < 0 ? 0.0f : std::exp(-t / tau);
}

// White noise in [-1, 1), from the game's generator so a seed means the same on every machine.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : random_(seed) {}
    float next() { return random_.value() * 2 - 1; }
    // Uniform in [a, b], for the small variations between takes of one sound.
    float range(float a, float b) { return random_.range(a, b); }

private:
    Random random_;
};

class LowPass {
public:
    explicit LowPass(float hz) { setCutoff(hz); }
    void setCutoff(float hz) { a_ = 1 - std::exp(-kTwoPi * hz / kSynthRate); }
    float run(float x) { return z_ += a_ * (x - z_); }

private:
    float a_ = 1;
    float z_ = 0;
};

class HighPass {
public:
    explicit HighPass(float hz) : low_(hz) {}
    float run(float x) { return x - low_.run(x); }

private:
    LowPass low_;
};

// A two-pole band-pass with unit gain at its centre.
class BandPass {
public:
    BandPass(float hz, float q) { tune(hz, q); }
    // May be called every frame for a sweep.
    void tune(float hz, float q);
    float run(float x) {
        const float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    float b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A ringing partial: a sine at `hz` falling by e every `tau` seconds. Gain 0 or tau 0 adds nothing.
struct Mode {
    float hz;
    float tau;
    float gain;
};

// Adds the modes, struck at `onset` seconds, scaled by `gain`.
void addModes(Samples& out, float onset, std::span<const Mode> modes, float gain = 1);
// Adds band-passed noise struck at `onset` and falling with `tau`.
void addBurst(Samples& out, Noise& noise, float onset, float hz, float q, float tau, float gain);

// Scales so the loudest sample is `peak` (silence stays silence).
void normalise(Samples& out, float peak);
// Linear fades at both ends so a clip never starts or stops on a step.
void fadeEdges(Samples& out, float inSeconds, float outSeconds);

}  // namespace precinct::synth
