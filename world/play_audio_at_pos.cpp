#include "world/play_audio_at_pos.h"

#include <array>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/handle.h"
#include "platform/scene.h"

namespace precinct {
namespace {

constexpr const char* kEmitterName = "OneShotAudio";

// Class-wide, like every value that outlives a scene: the handles read empty once the scene that
// held the emitters is gone, and the next call builds a new set.
struct EmitterSet {
    ObjectHandle root;
    std::array<Handle<AudioSource>, PlayAudioAtPos::kEmitterCapacity> sources;
    std::array<std::uint64_t, PlayAudioAtPos::kEmitterCapacity> lastStart{};  // 0: never used
    std::uint64_t starts = 0;
    std::uint64_t takenOver = 0;
};

EmitterSet& emitters() {
    static EmitterSet set;
    return set;
}

AudioSource& makeEmitter(Scene& scene, SceneObject& root) {
    AudioSource& source = scene.create(kEmitterName, &root).add<AudioSource>();
    source.playOnEnable = false;
    return source;
}

// The emitters of `scene`, made on first use; an emitter destroyed since is made again.
void ensureEmitters(Scene& scene, EmitterSet& set) {
    SceneObject* root = set.root.get();
    if (!root || &root->scene() != &scene) {
        root = &scene.create(PlayAudioAtPos::kEmittersName);
        set.root = root;
        set.sources = {};
        set.lastStart = {};
    }
    for (std::size_t i = 0; i < set.sources.size(); ++i)
        if (!set.sources[i]) {
            set.sources[i] = makeEmitter(scene, *root);
            set.lastStart[i] = 0;
        }
}

// A free emitter before a busy one; among equals, the one started longest ago.
std::size_t pickEmitter(const EmitterSet& set) {
    std::size_t best = 0;
    bool bestBusy = true;
    for (std::size_t i = 0; i < set.sources.size(); ++i) {
        const bool busy = set.sources[i]->isPlaying();
        if ((bestBusy && !busy) || (busy == bestBusy && set.lastStart[i] < set.lastStart[best])) {
            best = i;
            bestBusy = busy;
        }
    }
    return best;
}

}  // namespace

AudioSource& PlayAudioAtPos::PlayClipAt(Scene& scene, ClipRef clip, glm::vec3 position, float volume,
                                        float spatialBlend, float pitch, float minDistance,
                                        float maxDistance) {
    EmitterSet& set = emitters();
    ensureEmitters(scene, set);
    const std::size_t index = pickEmitter(set);
    AudioSource& source = *set.sources[index];
    if (source.isPlaying()) ++set.takenOver;
    set.lastStart[index] = ++set.starts;

    source.object().transform.setPositionAndRotation(position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    source.setClip(std::move(clip));
    source.spatialBlend = spatialBlend;
    source.minDistance = minDistance;
    source.maxDistance = maxDistance;
    source.volume = volume;
    source.pitch = pitch;
    source.play();
    return source;
}

std::uint64_t PlayAudioAtPos::takenOverCount() {
    return emitters().takenOver;
}

}  // namespace precinct
