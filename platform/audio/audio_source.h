#pragma once
// A sound emitter on a scene object. Its fields are read live by the voices it plays, so a pitch or
// volume change affects sounds already playing.
//
// Voices: `play` and `playScheduled` drive the one main voice (a new play replaces it; `stop` and a
// change of clip cut it); `playOneShot` adds overlapping voices that a clip change leaves alone and
// `stop` cuts. A sound ends after its clip length / pitch of real time (the audio clock); a looping
// main voice never ends. Deactivating the object or disabling the source stops every voice. Each
// start of a sound is recorded as a "sound" event named after the clip, with the object's name as
// detail (a scheduled sound when it starts, not when it is scheduled).
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice_id.h"
#include "platform/component.h"

namespace precinct {

enum class AudioRolloff : std::uint8_t { Logarithmic, Linear };

class AudioSource : public Component {
public:
    float volume = 1;         // 0..1 (the mixer clamps)
    float pitch = 1;          // playback rate; 0 freezes every voice (silent); below 0 counts as 0
    float spatialBlend = 0;   // 0 heard flat wherever the listener is, 1 fully positional
    float minDistance = 1;    // full volume up to here (metres)
    float maxDistance = 500;  // attenuation stops here
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float dopplerLevel = 1;    // 0 turns the Doppler shift off
    bool loop = false;         // the main voice wraps instead of ending; read live
    bool playOnEnable = true;  // plays the clip at every activation (a source with no clip yet plays nothing)
    bool mute = false;         // voices run on, unheard

    const ClipRef& clip() const { return clip_; }
    // A different clip (or none) cuts the main voice; the same clip again changes nothing.
    void setClip(ClipRef clip);

    // Starts the clip from its beginning on the main voice, replacing whatever it was playing. After
    // `pause` it resumes instead. Without a clip it only cuts the main voice. A source that is not
    // active and enabled plays nothing (logged).
    void play();
    // An extra voice for `clip` at volume × volumeScale; null clips are ignored (logged).
    void playOneShot(const ClipRef& clip, float volumeScale = 1);
    // The main voice starts when the audio clock reaches `audioClockTime` (a time already passed
    // starts at the next audio advance). Replaces a pending or playing main voice; clears a pause.
    void playScheduled(double audioClockTime);
    // Cuts every voice and clears a pause.
    void stop();
    // Holds every voice where it is until `unPause` (or `play`).
    void pause();
    void unPause();

    // A voice of this source is playing or waiting for its scheduled time; false while paused.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position of the main voice in its clip, seconds; 0 without one (or before a scheduled start).
    double time() const;

    void onEnable() override;
    void onDisable() override;

private:
    ClipRef clip_;
    VoiceId main_;
    bool paused_ = false;
};

}  // namespace precinct
