/*
 * Borrows a pooled emitter, sets its source up for one clip, plays it and starts the emitter's own
 * timer to switch it off.
 */
#include "world/play_audio_at_pos.h"

#include "platform/audio/audio_source.h"
#include "platform/log.h"
#include "platform/scene_object.h"
#include "world/qor_object_pool.h"
#include "world/temp_audio_timer.h"

namespace precinct {
namespace {

// Whether a call found no pool since a pool was last seen: the log says so once.
bool reportedNoPool = false;

}  // namespace

AudioSource* PlayAudioAtPos::PlayClipAt(const ClipRef& clip, glm::vec3 pos, float vol, float blend,
                                        float pitch, float minDist, float maxDist) {
    QorObjectPool* pool = QorObjectPool::instance.get();
    if (!pool) {
        if (!reportedNoPool) {
            reportedNoPool = true;
            logWarning("one-shot sound: the scene has no object pool, nothing plays");
        }
        return nullptr;
    }
    // Seeing a pool re-arms the warning, so a later scene without one is logged again.
    reportedNoPool = false;
    SceneObject* emitter = pool->SpawnPooledObj(kEmitterPoolIndex, pos, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    TempAudioTimer* timer = emitter ? emitter->get<TempAudioTimer>() : nullptr;
    AudioSource* source = timer ? timer->aSource.get() : nullptr;
    // An emitter that lacks its timer or source gives null as well.
    if (!source) return nullptr;

    // The settings are all written on each call, as a reused emitter may still hold the last
    // sound's values.
    source->setClip(clip);
    source->spatialBlend = blend;
    source->minDistance = minDist;
    source->maxDistance = maxDist;
    source->volume = vol;
    source->pitch = pitch;
    source->play();
    timer->startRoutine("DeactivateTimer", timer->DeactivateTimer());
    return source;
}

}  // namespace precinct
