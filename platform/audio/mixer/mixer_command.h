#pragma once
// What the game thread tells the mixer. Every command is a plain value: it crosses to the audio
// thread through the command queue by copy, and the audio thread never touches scene objects,
// handles or shared pointers.
#include <cstdint>

namespace precinct {

// How one voice's clip reaches the two output channels, volume included. A mono clip's sample s
// gives left (ll + lr) × s and right (rl + rr) × s; a stereo clip's (l, r) gives left ll × l + lr × r
// and right rl × l + rr × r.
struct MixGains {
    float ll = 0;
    float lr = 0;
    float rl = 0;
    float rr = 0;
    friend bool operator==(const MixGains&, const MixGains&) = default;
};

// The sample data a voice plays. The pointer is into an AudioClip that the game thread keeps alive
// under `pin` until the mixer hands the pin back (see Mixer).
struct MixClipData {
    const float* samples = nullptr;  // interleaved frames; null for a clip that plays as silence
    std::uint32_t frames = 0;
    std::uint32_t channels = 1;  // 1 or 2; more channels play their first two
    friend bool operator==(const MixClipData&, const MixClipData&) = default;
};

enum class MixCommandKind : std::uint8_t {
    Voice,  // the whole state of one voice slot
    Clock,  // the audio clock at the end of a game frame, sent after that frame's voice commands
};

struct MixerCommand {
    MixCommandKind kind = MixCommandKind::Voice;

    // Voice. A generation the slot has not seen starts a new sound from its beginning; the same
    // generation updates the sound in place; `active` false ends it: cut short with a quick fade, or,
    // with `finish`, left to play to the end of its clip.
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    std::uint32_t pin = 0;  // names the clip's keep-alive on the game thread; returned when done
    bool active = false;
    bool finish = false;
    bool scheduled = false;  // waiting for `startTime` when sent (only used to count late starts)
    bool paused = false;     // held where it is; a waiting voice does not start
    bool loop = false;
    MixClipData clip;
    double startTime = 0;  // audio-clock seconds at which the sound begins
    float step = 1;        // clip frames per output frame: pitch × clip rate ÷ output rate; 0 holds
    MixGains gains;

    // Clock.
    double clock = 0;

    friend bool operator==(const MixerCommand&, const MixerCommand&) = default;
};

}  // namespace precinct
