/*
 * Moves a fixed pool of voices along the audio clock. Sources start or schedule voices here and
 * keep a VoiceId, an index plus a generation; releasing a slot changes its generation, so an old
 * id finds nothing instead of a later sound. Each advance moves the clock first, then starts due
 * voices, moves the playing ones and frees those that ended or lost their source. Pitch and loop
 * are read from the source at that moment.
 */
#include "platform/audio/audio_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/event_log.h"
#include "platform/scene_object.h"

namespace precinct {

std::size_t AudioEngine::activeVoiceCount() const {
    return static_cast<std::size_t>(std::count_if(
        voices_.begin(), voices_.end(), [](const Voice& v) { return v.state != VoiceState::Free; }));
}

// Returns a free slot, or else takes the one with the lowest order. The release changes the
// generation before reuse, so the cut sound's id no longer matches. Position and volume keep their
// old values, so callers set them.
Voice& AudioEngine::acquire() {
    Voice* oldest = &voices_[0];
    for (Voice& v : voices_) {
        if (v.state == VoiceState::Free) return v;
        if (v.order < oldest->order) oldest = &v;
    }
    ++stolen_;
    release(*oldest);
    return *oldest;
}

void AudioEngine::release(Voice& voice) {
    if (voice.state == VoiceState::Free) return;
    voice.state = VoiceState::Free;
    voice.source.reset();
    voice.clip.reset();
    voice.paused = false;
    // Skip 0 on wrap-around: 0 never names a voice.
    if (++voice.generation == 0) voice.generation = 1;
}

VoiceId AudioEngine::idOf(const Voice& voice) const {
    return {static_cast<std::uint32_t>(&voice - voices_.data()), voice.generation};
}

Voice* AudioEngine::find(VoiceId id) {
    if (id.index >= voices_.size()) return nullptr;
    Voice& v = voices_[id.index];
    return v.state != VoiceState::Free && v.generation == id.generation ? &v : nullptr;
}

const Voice* AudioEngine::find(VoiceId id) const {
    return const_cast<AudioEngine*>(this)->find(id);
}

void AudioEngine::release(VoiceId id) {
    if (Voice* v = find(id)) release(*v);
}

// The clip must not be null, since recordStart reads its name.
VoiceId AudioEngine::startNow(AudioSource& source, ClipRef clip, VoiceKind kind, float volumeScale) {
    Voice& v = acquire();
    v.source = Handle<AudioSource>(source);
    v.clip = std::move(clip);
    v.position = 0;
    v.startTime = clock_;
    v.volumeScale = volumeScale;
    v.order = nextOrder_++;
    v.kind = kind;
    v.state = VoiceState::Playing;
    v.paused = false;
    recordStart(v, source);
    return idOf(v);
}

VoiceId AudioEngine::schedule(AudioSource& source, ClipRef clip, double startTime) {
    Voice& v = acquire();
    v.source = Handle<AudioSource>(source);
    v.clip = std::move(clip);
    v.position = 0;
    v.startTime = startTime;
    v.volumeScale = 1;
    // Order counts from scheduling, so a voice that waits long can be taken before it ever sounds.
    v.order = nextOrder_++;
    v.kind = VoiceKind::Main;
    v.state = VoiceState::Scheduled;
    v.paused = false;
    return idOf(v);
}

void AudioEngine::releaseAll(const AudioSource& source) {
    const HandleId owner = source.handleId();
    for (Voice& v : voices_)
        if (v.state != VoiceState::Free && v.source.id() == owner) release(v);
}

void AudioEngine::setPaused(const AudioSource& source, bool paused) {
    const HandleId owner = source.handleId();
    for (Voice& v : voices_)
        if (v.state != VoiceState::Free && v.source.id() == owner) v.paused = paused;
}

bool AudioEngine::anySounding(const AudioSource& source) const {
    const HandleId owner = source.handleId();
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) {
        return v.state != VoiceState::Free && !v.paused && v.source.id() == owner;
    });
}

void AudioEngine::recordStart(const Voice& voice, const AudioSource& source) {
    events_.record("sound", voice.clip->name(), source.object().name);
}

void AudioEngine::advance(float unscaledDt, float /*timeScale*/) {
    const double before = clock_;
    const double dt = std::max(unscaledDt, 0.0f);
    clock_ += dt;
    for (Voice& v : voices_) {
        if (v.state == VoiceState::Free) continue;
        AudioSource* source = v.source.get();
        if (!source) {
            release(v);  // its source was freed without being disabled first
            continue;
        }
        // Comes ahead of the scheduled check, so a held voice stays pending even when its start
        // time passes.
        if (v.paused) continue;
        double played = dt;
        if (v.state == VoiceState::Scheduled) {
            // For an advance from 10.0 to 10.5, a start at 10.2 plays 0.3 seconds, while a start
            // at 9.0 is raised to 10.0 and plays 0.5.
            if (v.startTime > clock_) continue;
            // Only the part of this advance after the start time has been heard.
            played = clock_ - std::max(v.startTime, before);
            v.state = VoiceState::Playing;
            recordStart(v, *source);
        }
        const double length = v.clip->length();
        v.position += played * std::max(source->pitch, 0.0f);
        if (v.position < length) continue;
        // Wrapping keeps the overshoot: 4.5 in a 2-second clip becomes 0.5. A zero length gives
        // fmod nothing to wrap by, so such a voice ends even when looping. One-shots ignore loop.
        if (v.kind == VoiceKind::Main && source->loop && length > 0) {
            v.position = std::fmod(v.position, length);
        } else {
            release(v);
        }
    }
}

}  // namespace precinct
