/*
 * Keeps an emitter active for as long as its clip lasts: creation caches the owning object, and
 * the routine waits, then switches that object off.
 */
#include "world/temp_audio_timer.h"

#include "platform/audio/audio_clip.h"
#include "platform/fields.h"
#include "platform/scene_object.h"

namespace precinct {

void TempAudioTimer::onCreate() {
    obj = object();
}

Routine TempAudioTimer::DeactivateTimer() {
    const AudioSource* source = aSource.get();
    const float length = source && source->clip() ? source->clip()->length() : 0.0f;
    if (length > 0.0f) {
        co_await waitSeconds(length);
    } else {
        co_await nextFrame();
    }
    // The handle is read after the wait, so an emitter gone by then is skipped.
    if (SceneObject* emitter = obj.get()) emitter->setActive(false);
}

void TempAudioTimer::listFields(FieldVisitor& f) const {
    f.field("aSource", aSource);
    f.field("obj", obj);
}

}  // namespace precinct
