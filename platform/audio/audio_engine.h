#pragma once
// The sound side of the engine: a fixed pool of voices and the audio clock.
//
// The audio clock counts real seconds (the engine's cut frame lengths) since the engine started. It
// advances every frame, also while the time scale is 0, and never goes back; gunshots are scheduled
// on it. Voices advance by the same real time × their source's pitch: the time scale does not slow
// sound by itself, the game follows it by setting pitches. The master volume is the engine's
// listener volume.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/voice.h"

namespace precinct {

class EventLog;

class AudioEngine {
public:
    // Voices sounding at once. A start with every voice busy takes the voice started longest ago
    // (its sound is cut) and counts it in stolenVoiceCount.
    static constexpr std::size_t kVoiceCapacity = 64;

    explicit AudioEngine(EventLog& events) : events_(events) {}
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Called by the engine once per frame, after the frame's game work, with the real frame length.
    // Moves the clock on, starts scheduled voices that are due and ends voices that reach their end.
    // The time scale is not applied (see above).
    void advance(float unscaledDt, float timeScale);

    double clock() const { return clock_; }

    // Every slot of the pool, free ones included, for the mixer.
    std::span<const Voice> voices() const { return voices_; }
    std::size_t activeVoiceCount() const;
    std::uint64_t stolenVoiceCount() const { return stolen_; }

private:
    friend class AudioSource;

    VoiceId startNow(AudioSource& source, ClipRef clip, VoiceKind kind, float volumeScale);
    VoiceId schedule(AudioSource& source, ClipRef clip, double startTime);
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void release(VoiceId id);
    void releaseAll(const AudioSource& source);
    void setPaused(const AudioSource& source, bool paused);
    bool anySounding(const AudioSource& source) const;

    Voice& acquire();
    void release(Voice& voice);
    VoiceId idOf(const Voice& voice) const;
    void recordStart(const Voice& voice, const AudioSource& source);

    EventLog& events_;
    std::array<Voice, kVoiceCapacity> voices_{};
    double clock_ = 0;
    std::uint64_t nextOrder_ = 1;
    std::uint64_t stolen_ = 0;
};

}  // namespace precinct
