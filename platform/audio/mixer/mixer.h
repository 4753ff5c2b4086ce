#pragma once
// The audio-thread half of sound output: applies the game's commands and mixes the voices into
// float32 stereo at 48 kHz.
//
// Timeline. The mixer numbers its output frames and knows the audio-clock time of the next one
// (`mixClock`). Each Clock command moves that mapping towards "clock − output delay": by a small
// fraction each time (the game's frames and the device's callbacks tick independently, and their
// rates drift apart a little), or at once when it is more than kResyncSeconds off (a hitch, a
// device that ran on while the game stood still). The mapping moves only where scheduled sounds
// land; sounds already playing are never stretched. A sound starts on the output frame its start
// time maps to, rounded to the nearest frame, or at the next mixed frame once that time has passed.
//
// Clip data: every sound the mixer takes on comes with a pin, and the mixer hands that pin back
// through the pin queue once no voice reads the sound's samples any more (it ended, was cut and
// faded, or played out). Until then the game thread keeps the clip alive.
//
// Threads: `mix` runs on one consumer thread at a time (SDL's audio thread, or the caller of the
// null device); the statistics may be read from any thread. Nothing here allocates, locks or logs.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/audio_engine.h"
#include "platform/audio/mixer/mixer_command.h"
#include "platform/audio/mixer/spsc_queue.h"

namespace precinct {

class Mixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // Commands in flight between the game and audio threads. A frame sends one per changed voice (two
    // when a slot's sound ends and the next begins) and one clock: room for several frames of every
    // voice changing, and for dozens of usual ones.
    static constexpr std::size_t kQueueCapacity = 1024;
    static constexpr std::size_t kVoiceSlots = AudioEngine::kVoiceCapacity;
    // Voices cut while sounding fade out over kRampFrames, and voices ended by the game just before
    // their clip ran out play out, on one of these, freeing the slot for its next sound; with none
    // free they stop dead.
    static constexpr std::size_t kSpareSlots = 16;
    // Pins: at most one per voice, spare voice, queued start and sound waiting to be sent.
    static constexpr std::size_t kPinCapacity = 2048;
    static constexpr std::uint32_t kNoPin = UINT32_MAX;
    // Volume changes glide over this many frames (2.7 ms) so they do not click; new sounds start at
    // their volume at once.
    static constexpr int kRampFrames = 128;
    // Beyond a game frame of arrival jitter even at 10 frames per second; a hitch of the game (its
    // frames are cut to 0.25 s while the device runs on) is further off and resyncs.
    static constexpr double kResyncSeconds = 0.1;
    static constexpr double kSlewFraction = 1.0 / 32;
    // Fastest playback: clip frames per output frame (pitch 16 on a 48 kHz clip).
    static constexpr float kMaxStep = 16;

    using Queue = SpscQueue<MixerCommand, kQueueCapacity>;
    // Pins handed back, mixer to game thread. It holds every pin there is, so it never overflows.
    using PinQueue = SpscQueue<std::uint32_t, kPinCapacity>;

    // `outputDelay` (seconds, 0 or more) is how far the mix runs behind the game's audio clock; it
    // must cover the time between a game frame and the callback that hears it.
    Mixer(Queue& commands, PinQueue& returnedPins, double outputDelay);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Consumer thread only. Applies every queued command, then writes the next out.size() / 2 frames
    // (interleaved left, right; an odd last float is zeroed), each sample clamped to [-1, 1].
    void mix(std::span<float> out);

    // Audio-clock time of the next frame `mix` writes; meaningless before the first Clock command.
    double mixClock() const { return publishedClock_.load(std::memory_order_acquire); }
    std::uint64_t framesMixed() const { return publishedFrames_.load(std::memory_order_relaxed); }
    // Scheduled sounds that reached the mixer after their start frame had gone (started late).
    std::uint64_t lateStarts() const { return lateStarts_.load(std::memory_order_relaxed); }
    // Times the timeline jumped to the game's clock instead of gliding.
    std::uint64_t resyncs() const { return resyncs_.load(std::memory_order_relaxed); }

private:
    enum class VoiceState : std::uint8_t { Idle, Waiting, Playing };
    enum class Ending : std::uint8_t {
        None,
        Fade,     // gliding to silence, then idle
        PlayOut,  // to the end of the clip, never looping
    };

    struct Voice {
        MixClipData clip;
        double position = 0;  // clip frames
        double startTime = 0;
        float step = 1;
        MixGains gains;   // applied now
        MixGains target;  // reached after `ramp` more frames
        int ramp = 0;
        std::uint32_t generation = 0;
        std::uint32_t pin = kNoPin;
        VoiceState state = VoiceState::Idle;
        Ending ending = Ending::None;
        bool paused = false;
        bool loop = false;
        bool scheduled = false;
    };

    void apply(const MixerCommand& command);
    void applyClock(double clock);
    // Ends the voice in its slot: moved to a spare to fade or play out, or stopped at once.
    void end(Voice& voice, Ending how);
    void release(Voice& voice);  // idle, its pin handed back
    void render(Voice& voice, std::span<float> out, std::size_t frames);
    // Mixes out.size() / 2 frames from `pos` on, none of them near the clip's end; returns the new
    // position.
    template <bool Stereo>
    static double mixRun(const Voice& voice, const float* data, double pos, double step,
                         std::span<float> out);

    Queue& commands_;
    PinQueue& returnedPins_;
    double outputDelay_;
    std::array<Voice, kVoiceSlots + kSpareSlots> voices_{};
    std::int64_t frame_ = 0;  // index of the next output frame
    double mixClock_ = 0;     // audio-clock time of frame_
    bool anchored_ = false;   // a Clock command has set the timeline

    static_assert(std::atomic<double>::is_always_lock_free, "the audio thread never takes a lock");
    std::atomic<double> publishedClock_{0};
    std::atomic<std::uint64_t> publishedFrames_{0};
    std::atomic<std::uint64_t> lateStarts_{0};
    std::atomic<std::uint64_t> resyncs_{0};
};

}  // namespace precinct
