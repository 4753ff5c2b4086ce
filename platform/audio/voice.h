#pragma once
// One sound being played: a clip, where it has got to, and the source it plays through. The audio
// engine owns a fixed pool of these; the mixer reads them.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/handle.h"

namespace precinct {

enum class VoiceKind : std::uint8_t {
    Main,     // the source's clip, started by play or playScheduled; one per source
    OneShot,  // playOneShot: any number per source, never looping
};

enum class VoiceState : std::uint8_t {
    Free,
    Scheduled,  // waits for the audio clock to reach `startTime`
    Playing,
};

struct Voice {
    Handle<AudioSource> source;  // what it plays through: position, volume, pitch, spatial settings
    ClipRef clip;
    double position = 0;      // seconds into the clip, in [0, clip length)
    double startTime = 0;     // audio-clock time a scheduled voice starts
    float volumeScale = 1;    // one-shot scale on the source volume; may exceed 1
    std::uint64_t order = 0;  // start order; when the pool is full the lowest is taken
    std::uint32_t generation = 1;
    VoiceKind kind = VoiceKind::Main;
    VoiceState state = VoiceState::Free;
    bool paused = false;  // neither advances nor starts while set
};

}  // namespace precinct
