// Sound output: the audio thread's cost of mixing 10 ms with 32 voices sounding, and the game
// thread's cost of sending a frame's voice changes when every voice moves, both with the heap
// allocations they make (none once warm); and the start-up cost of synthesising every sound.
#include <array>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer/mixer_output.h"
#include "platform/audio/synth/sound_bank.h"
#include "platform/engine.h"

namespace precinct {
namespace {

constexpr int kVoices = 32;
constexpr std::size_t kFramesPer10ms = MixerOutput::kSampleRate / 100;

// 32 looping sources around the listener, half flat and half positional, most at pitches that need
// resampling, playing the bank's longer sounds.
struct LoudScene {
    LoudScene() {
        engine.registerScene("Loud", [this](Scene& scene) {
            scene.create("Ears").add<AudioListener>();
            const std::array<ClipRef, 4> clips{bank.gunshot(GunSound::Sniper), bank.explosion(),
                                               bank.gunshot(GunSound::Shotgun), bank.painGrunts()[0]};
            for (int i = 0; i < kVoices; ++i) {
                SceneObject& o = scene.create("Speaker");
                o.transform.setPosition({static_cast<float>(i % 8) - 4, 0, static_cast<float>(i / 8) + 2});
                AudioSource& s = o.add<AudioSource>();
                s.setClip(clips[static_cast<std::size_t>(i) % clips.size()]);
                s.loop = true;
                s.spatialBlend = i % 2 == 0 ? 0.0f : 1.0f;
                s.pitch = 0.8f + 0.05f * static_cast<float>(i % 9);
                s.volume = 0.05f;
                speakers.push_back(o.handle());
            }
        });
        engine.addSystem(output);
        engine.loadSceneNow(0);
        engine.frame(0.01f);
    }
    ~LoudScene() { engine.removeSystem(output); }

    SoundBank bank;
    Engine engine;
    MixerOutput output;
    std::vector<Handle<SceneObject>> speakers;
};

void BM_Mix10msWith32Voices(benchmark::State& state) {
    LoudScene scene;
    std::vector<float> block(2 * kFramesPer10ms);
    scene.output.mixInto(block);  // takes the scene's voices on
    std::uint64_t allocations = 0;
    std::int64_t blocks = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        scene.output.mixInto(block);
        allocations += scope.count();
        ++blocks;
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["voices"] = static_cast<double>(scene.engine.audio().activeVoiceCount());
    state.counters["allocs_per_block"] = static_cast<double>(allocations) / static_cast<double>(blocks);
}
BENCHMARK(BM_Mix10msWith32Voices)->Unit(benchmark::kMicrosecond);

void BM_SendFrameWith32MovingVoices(benchmark::State& state) {
    LoudScene scene;
    std::vector<float> block(2 * kFramesPer10ms);
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    float x = 0;
    for (auto _ : state) {
        // Every source moves, so every voice's gains change and each sends a command.
        x = x > 4 ? -4.0f : x + 0.01f;
        for (const Handle<SceneObject>& o : scene.speakers)
            o->transform.setPosition(o->transform.position() + glm::vec3(x, 0, 0) * 0.001f);
        bench::AllocationScope scope;
        scene.engine.frame(0.01f);
        allocations += scope.count();
        ++frames;
        state.PauseTiming();
        scene.output.mixInto(block);  // keeps the queue from filling
        state.ResumeTiming();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["dropped"] = static_cast<double>(scene.output.droppedCommands());
}
BENCHMARK(BM_SendFrameWith32MovingVoices)->Unit(benchmark::kMicrosecond);

void BM_SynthesiseSoundBank(benchmark::State& state) {
    for (auto _ : state) {
        SoundBank bank;
        benchmark::DoNotOptimize(bank.entries().data());
    }
}
BENCHMARK(BM_SynthesiseSoundBank)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace precinct
