#pragma once
// Sound output for an Engine: each frame's voice changes become mixer commands, and the mixer turns
// them into float32 stereo at 48 kHz, for SDL's audio device or, with no device, for whoever pulls
// samples with `mixInto` (tests, headless tools).
//
// Clocks. The clock the game reads is AudioEngine::clock(): real seconds since the engine started,
// advanced by every frame's (cut) real length. So it moves smoothly from frame to frame whatever the
// device's callback size, never stalls while frames run (the stall check of automatic fire holds),
// and equals the unscaled frame clock, never behind the frame's own time. The device follows it, not
// the other way round: every frame sends the clock after its voice changes, and the mixer plays
// audio-clock time t on the output frame for t + output delay (see Mixer for how it tracks the
// game's clock without stretching sound). A sound scheduled for time t starts on that frame, so two
// sounds scheduled 0.1 s apart start 4800 frames apart whatever the frame rate. The null device
// (output delay 0) mixes time [clock, clock + n / 48000) when pulled for n frames right after a frame.

// Per voice slot of the AudioEngine pool the output sends a command only when something the mixer
// hears changed (a start, an end, pause, loop, pitch or gains); gains are worked out here, on the game
// thread, from the source's object, its settings, the listener pose and engine.listenerVolume(). A
// full queue drops the command and counts it; the slot is sent again at the next chance, so an overflow
// delays a change and never loses it. The game thread never waits on the audio thread.
//
// Endings: a voice the AudioEngine ends in the frame its clip runs out is left to play to its end in
// the mixer (the mix starts sounds up to a frame after the game counts them as started); any other
// ending (stop, a steal, a change of clip) is cut with a 2.7 ms fade.
//
// Clip lifetime: a command carries a pointer into its clip's samples, so the output pins each clip it
// sends until the mixer hands the pin back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/audio_listener.h"
#include "platform/audio/mixer/mixer.h"
#include "platform/audio/mixer/spatial_gains.h"
#include "platform/engine_system.h"
#include "platform/handle.h"
#include "platform/render/camera.h"

namespace precinct {

class Engine;

class MixerOutput : public EngineSystem {
public:
    static constexpr int kSampleRate = Mixer::kSampleRate;

    // `outputDelay`: seconds the mix runs behind the audio clock (0 for the null device; a device
    // needs about one game frame).
    explicit MixerOutput(double outputDelay = 0);
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // Game thread. Sounds are sent once the frame's game code has run, just before the audio engine
    // advances (and at the start of a frame for what was played between frames, and after a scene
    // load), so that one shorter than a frame, which the audio engine starts and ends in the same
    // advance, still reaches the mixer; `present`, after the advance, sends the rest and the clock.
    void frameBegin(Engine& engine) override { sync(engine, false); }
    void beforeAudio(Engine& engine) override { sync(engine, false); }
    void sceneLoaded(Engine& engine) override { sync(engine, false); }
    void present(Engine& engine) override;

    // Consumer thread only (SDL's audio thread while a device is open, else the caller): the next
    // out.size() / 2 frames, interleaved left and right. Never allocates or waits.
    void mixInto(std::span<float> out) { mixer_.mix(out); }

    // Commands the full queue refused (game thread).
    std::uint64_t droppedCommands() const { return dropped_; }
    // The mixer's statistics, safe from any thread.
    double mixClock() const { return mixer_.mixClock(); }
    std::uint64_t framesMixed() const { return mixer_.framesMixed(); }
    std::uint64_t lateStarts() const { return mixer_.lateStarts(); }
    std::uint64_t resyncs() const { return mixer_.resyncs(); }

private:
    // What the mixer has been told about one voice slot, and what the natural-end check needs.
    struct Slot {
        MixerCommand sent;                  // the last command that got through
        std::uint32_t pin = Mixer::kNoPin;  // the sound being sent, and its clip's pin
        std::uint32_t generation = 0;
        bool pinSent = false;  // the mixer has the pin and will hand it back
        bool loop = false;
        bool paused = false;
        double position = 0;  // where the game had it at the last frame, seconds
        double length = 0;
        float pitch = 0;
    };

    ListenerPose listenerPose(Engine& engine);
    MixerCommand commandFor(std::size_t slot, const Voice& voice, std::uint32_t pin,
                            const ListenerPose& listener, float listenerVolume) const;
    bool push(const MixerCommand& command);
    // Sends what changed in the voice pool. `afterAdvance`: the audio engine has just advanced, so a
    // sound may have ended by running out of clip rather than being cut.
    void sync(Engine& engine, bool afterAdvance);
    // The sound the slot was sending is gone from the game's pool: end it in the mixer.
    void endSound(Slot& slot, std::size_t index, bool ranOut);
    std::uint32_t pinClip(const ClipRef& clip);
    void unpin(std::uint32_t pin);

    Mixer::Queue queue_;
    Mixer::PinQueue returnedPins_;
    Mixer mixer_;
    std::uint64_t dropped_ = 0;

    std::array<Slot, Mixer::kVoiceSlots> slots_{};
    std::array<ClipRef, Mixer::kPinCapacity> pins_{};
    std::array<std::uint32_t, Mixer::kPinCapacity> freePins_{};
    std::size_t freePinCount_ = 0;

    Handle<AudioListener> listener_;
    Handle<Camera> camera_;
};

}  // namespace precinct
