#pragma once
// An engine with a MixerOutput on the null device, stepped one 10 ms frame at a time with exactly
// that much audio pulled after each frame, as a device callback would.
#include <cstddef>
#include <string>
#include <vector>

#include "../engine_fixture.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer/mixer_output.h"

namespace precinct::testing {

inline constexpr float kStepSeconds = 0.01f;
inline constexpr std::size_t kStepFrames = 480;  // 10 ms at 48 kHz
inline constexpr std::size_t kNoSound = static_cast<std::size_t>(-1);

class MixerOutputTest : public EngineTest {
protected:
    MixerOutputTest() { engine.addSystem(output); }
    ~MixerOutputTest() override { engine.removeSystem(output); }

    // One game frame, then the audio of its length: interleaved stereo.
    std::vector<float> step() {
        engine.frame(kStepSeconds);
        std::vector<float> out(2 * kStepFrames);
        output.mixInto(out);
        return out;
    }
    std::vector<float> steps(int n) {
        std::vector<float> all;
        for (int i = 0; i < n; ++i) {
            const std::vector<float> one = step();
            all.insert(all.end(), one.begin(), one.end());
        }
        return all;
    }

    SceneObject& listenerAt(glm::vec3 position) {
        SceneObject& o = scene().create("Ears");
        o.transform.setPosition(position);
        o.add<AudioListener>();
        return o;
    }
    AudioSource& speaker(ClipRef clip, glm::vec3 position = {}, float spatialBlend = 0) {
        SceneObject& o = scene().create("Speaker " + std::to_string(++speakers_));
        o.transform.setPosition(position);
        AudioSource& s = o.add<AudioSource>();
        s.playOnEnable = false;
        s.spatialBlend = spatialBlend;
        s.setClip(std::move(clip));
        return s;
    }

    // Every frame at `value`: the output shows the gain directly.
    static ClipRef constant(std::size_t frames, float value = 1, int rate = MixerOutput::kSampleRate) {
        return AudioClip::fromSamples("constant", std::vector<float>(frames, value), 1, rate);
    }
    // Frame i holds (i + 1) / frames: the output shows which frame of the clip is playing.
    static ClipRef ramp(std::size_t frames) {
        std::vector<float> s(frames);
        for (std::size_t i = 0; i < frames; ++i) s[i] = rampValue(i, frames);
        return AudioClip::fromSamples("ramp", std::move(s), 1, MixerOutput::kSampleRate);
    }
    static float rampValue(std::size_t i, std::size_t frames) {
        return static_cast<float>(i + 1) / static_cast<float>(frames);
    }

    static std::vector<float> left(const std::vector<float>& stereo) {
        std::vector<float> l(stereo.size() / 2);
        for (std::size_t i = 0; i < l.size(); ++i) l[i] = stereo[2 * i];
        return l;
    }
    static std::size_t firstSound(const std::vector<float>& mono) {
        for (std::size_t i = 0; i < mono.size(); ++i)
            if (mono[i] != 0) return i;
        return kNoSound;
    }
    static std::size_t soundingFrames(const std::vector<float>& mono) {
        std::size_t n = 0;
        for (float s : mono) n += s != 0;
        return n;
    }

    MixerOutput output;

private:
    int speakers_ = 0;
};

}  // namespace precinct::testing
