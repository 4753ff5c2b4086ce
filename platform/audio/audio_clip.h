#pragma once
// Sound data, immutable once made and shared by every source and voice that plays it.
//
// Clips are made by code (the game has no sound files to load): from a name and a length when only
// the timing matters, or from samples for the mixer. Sources and voices hold a `ClipRef`; handing
// one around copies a shared pointer and never allocates.
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace precinct {

class AudioClip;
using ClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
    struct Key {};  // lets make_shared reach the constructor while keeping it out of game code

public:
    static constexpr int kDefaultSampleRate = 44100;

    // A clip of `lengthSeconds` (negative counts as 0) without samples: it times like any clip and
    // the mixer plays it as silence.
    static ClipRef make(std::string name, float lengthSeconds);
    // A clip from interleaved samples in [-1, 1]; its length is the frame count over the rate.
    // Channels below 1 count as 1 and rates below 1 as kDefaultSampleRate; a trailing partial frame
    // is dropped.
    static ClipRef fromSamples(std::string name, std::vector<float> samples, int channels = 1,
                               int sampleRate = kDefaultSampleRate);

    AudioClip(Key, std::string name, float length, int channels, int sampleRate, std::vector<float> samples);

    const std::string& name() const { return name_; }
    float length() const { return length_; }  // seconds at pitch 1
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Interleaved frames; empty for a clip made from a length.
    std::span<const float> samples() const { return samples_; }

private:
    std::string name_;
    float length_;
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace precinct
