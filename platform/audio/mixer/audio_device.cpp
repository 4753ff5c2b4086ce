#include "platform/audio/mixer/audio_device.h"

#include <memory>
#include <span>
#include <string>

#include <SDL2/SDL.h>

#include "platform/audio/mixer/mixer_output.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace precinct {

namespace {

// Frames per callback: 10.7 ms, short enough for gunshots to follow the trigger closely.
constexpr Uint16 kCallbackFrames = 512;
// How far the mix runs behind the audio clock: a game frame reaches the device up to one frame (and
// one callback) after it was sent, so the timeline is kept a little more than a 60 Hz frame behind.
constexpr double kDeviceOutputDelay = 0.02;

struct OpenDevice {
    SDL_AudioDeviceID id = 0;
    Engine* engine = nullptr;  // the engine the output is attached to; only compared and detached from
    std::unique_ptr<MixerOutput> output;
    bool initialisedSdlAudio = false;

    ~OpenDevice() {
        // A program that never stopped the device: silence the callback before the output goes.
        if (id != 0) SDL_CloseAudioDevice(id);
    }
};

OpenDevice& device() {
    static OpenDevice d;
    return d;
}

// SDL's audio thread. SDL asked for exactly float32 stereo and converts for the hardware itself.
void SDLCALL fill(void* userdata, Uint8* stream, int length) {
    auto* output = static_cast<MixerOutput*>(userdata);
    output->mixInto(
        std::span<float>(reinterpret_cast<float*>(stream), static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace

bool startAudioDevice(Engine& engine) {
    OpenDevice& d = device();
    if (d.id != 0) return true;
    d.initialisedSdlAudio = SDL_WasInit(SDL_INIT_AUDIO) == 0;
    if (d.initialisedSdlAudio && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        d.initialisedSdlAudio = false;
        return false;
    }
    d.output = std::make_unique<MixerOutput>(kDeviceOutputDelay);
    SDL_AudioSpec want{};
    want.freq = MixerOutput::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::kChannels;
    want.samples = kCallbackFrames;
    want.callback = fill;
    want.userdata = d.output.get();
    SDL_AudioSpec have{};
    d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (d.id == 0) {
        logWarning(std::string("no sound: ") + SDL_GetError());
        d.output.reset();
        if (d.initialisedSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.initialisedSdlAudio = false;
        return false;
    }
    d.engine = &engine;
    engine.addSystem(*d.output);
    SDL_PauseAudioDevice(d.id, 0);
    logInfo(std::string("sound on ") + SDL_GetCurrentAudioDriver() + ", 48 kHz stereo");
    return true;
}

void stopAudioDevice(Engine& engine) {
    OpenDevice& d = device();
    if (d.id == 0 || d.engine != &engine) return;
    // Closing waits for a running callback to return; after it nothing reads the output.
    SDL_CloseAudioDevice(d.id);
    d.id = 0;
    engine.removeSystem(*d.output);
    d.output.reset();
    d.engine = nullptr;
    if (d.initialisedSdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.initialisedSdlAudio = false;
}

}  // namespace precinct
