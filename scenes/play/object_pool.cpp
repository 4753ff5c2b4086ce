#include "scenes/play/object_pool.h"

#include "platform/audio/audio_source.h"
#include "platform/scene.h"
#include "world/play_audio_at_pos.h"
#include "world/qor_object_pool.h"
#include "world/temp_audio_timer.h"

namespace precinct {
namespace {

SceneObject& buildSoundEmitter(Scene& scene) {
    SceneObject& emitter = scene.create(kSoundEmitterName);
    AudioSource& source = emitter.add<AudioSource>();
    source.playOnEnable = false;  // PlayClipAt plays it once it has set the clip
    emitter.add<TempAudioTimer>().aSource = source;
    return emitter;
}

}  // namespace

QorObjectPool& buildObjectPool(Scene& scene) {
    QorObjectPool& pool = scene.create(kObjectPoolName).add<QorObjectPool>();
    pool.objRegistry.resize(PlayAudioAtPos::kEmitterPoolIndex + 1);
    MultiDimensionalPool& sounds = pool.objRegistry[PlayAudioAtPos::kEmitterPoolIndex];
    sounds.poolTemplate = Template{kSoundEmitterName, buildSoundEmitter};
    sounds.poolSize = kSoundEmitterCount;
    return pool;
}

}  // namespace precinct
