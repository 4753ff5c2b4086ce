/*
 * Turns a source's calls into voices of the audio engine. The source itself holds just the clip,
 * the id of its main voice and a pause flag; its one-shots are reached through the engine by
 * owner. The main id may outlive its voice, since the engine frees finished ones without telling
 * the source, so it is used through a lookup that then finds nothing.
 */
#include "platform/audio/audio_source.h"

#include <string>

#include "platform/engine.h"
#include "platform/log.h"

namespace precinct {

void AudioSource::setClip(ClipRef clip) {
    if (clip.get() == clip_.get()) return;
    engine().audio().release(main_);
    main_ = {};
    clip_ = std::move(clip);
}

void AudioSource::play() {
    AudioEngine& audio = engine().audio();
    // Resumes only if the main voice still exists; after a clip change, or a pause without a main
    // voice, play falls through and starts afresh.
    if (paused_ && audio.find(main_)) {
        unPause();
        return;
    }
    audio.release(main_);
    main_ = {};
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        logWarning("cannot play a disabled audio source on " + object().name);
        return;
    }
    // Unpausing comes before the new voice and also lets held one-shots run on.
    if (paused_) unPause();
    main_ = audio.startNow(*this, clip_, VoiceKind::Main, 1);
}

void AudioSource::playOneShot(const ClipRef& clip, float volumeScale) {
    if (!clip) {
        logWarning("playOneShot without a clip on " + object().name);
        return;
    }
    if (!isActiveAndEnabled()) {
        logWarning("cannot play a disabled audio source on " + object().name);
        return;
    }
    // The id was just issued, so the lookup below cannot come back null.
    const VoiceId id = engine().audio().startNow(*this, clip, VoiceKind::OneShot, volumeScale);
    // A paused source holds its new one-shot too, like the rest of its voices.
    if (paused_) engine().audio().find(id)->paused = true;
}

void AudioSource::playScheduled(double audioClockTime) {
    AudioEngine& audio = engine().audio();
    audio.release(main_);
    main_ = {};
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        logWarning("cannot play a disabled audio source on " + object().name);
        return;
    }
    if (paused_) unPause();
    main_ = audio.schedule(*this, clip_, audioClockTime);
}

void AudioSource::stop() {
    engine().audio().releaseAll(*this);
    main_ = {};
    paused_ = false;
}

void AudioSource::pause() {
    paused_ = true;
    engine().audio().setPaused(*this, true);
}

void AudioSource::unPause() {
    paused_ = false;
    engine().audio().setPaused(*this, false);
}

bool AudioSource::isPlaying() const {
    return !paused_ && engine().audio().anySounding(*this);
}

double AudioSource::time() const {
    const Voice* v = engine().audio().find(main_);
    return v && v->state == VoiceState::Playing ? v->position : 0.0;
}

void AudioSource::onEnable() {
    if (playOnEnable && clip_) play();
}

void AudioSource::onDisable() {
    // Clears the pause as well, so the next enable does not begin paused.
    stop();
}

}  // namespace precinct
