/*
 * Builds immutable clips through two factories that correct their numbers before the shared
 * constructor stores them unchecked.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>

namespace precinct {

AudioClip::AudioClip(Key, std::string name, float length, int channels, int sampleRate,
                     std::vector<float> samples)
    : name_(std::move(name)),
      length_(length),
      channels_(channels),
      sampleRate_(sampleRate),
      samples_(std::move(samples)) {}

ClipRef AudioClip::make(std::string name, float lengthSeconds) {
    return std::make_shared<const AudioClip>(Key{}, std::move(name), std::max(lengthSeconds, 0.0f), 1,
                                             kDefaultSampleRate, std::vector<float>{});
}

ClipRef AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels, int sampleRate) {
    // Both values are divisors below, so neither may be zero.
    channels = std::max(channels, 1);
    if (sampleRate < 1) sampleRate = kDefaultSampleRate;
    // Integer division drops the partial frame: 7 samples in 2 channels make 3 frames, and the
    // resize keeps 6.
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    samples.resize(frames * static_cast<std::size_t>(channels));
    // Divided in double, so rounding to float happens once, at the end; 22050 frames at 44100 give
    // 0.5 seconds.
    const float length = static_cast<float>(static_cast<double>(frames) / sampleRate);
    return std::make_shared<const AudioClip>(Key{}, std::move(name), length, channels, sampleRate,
                                             std::move(samples));
}

}  // namespace precinct
