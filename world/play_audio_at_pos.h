#pragma once
// The game's one-shot positional sound: plays a clip once at a point through a reused emitter. For
// now the emitters are a small fixed set of audio-source objects of their own, made on the first
// call in each scene; they move into the scene's object pool when it exists.
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"

namespace precinct {

class AudioSource;
class Scene;

class PlayAudioAtPos {
public:
    // Emitters per scene, so at most this many one-shot sounds overlap.
    static constexpr std::size_t kEmitterCapacity = 16;
    // The root object that holds the emitters, one per scene.
    static constexpr const char* kEmittersName = "One-shot sounds";

    // Places an emitter at `position` and plays `clip` on it once with the given volume (0..1),
    // spatial blend (0 flat, 1 fully positional), pitch and minimum and maximum distance (metres).
    // The emitter is the free one (no sound playing) used longest ago; when all are busy, the one
    // started longest ago is taken over and its sound cut, which is counted. After the emitters of
    // the scene exist, a call allocates nothing. Returns the source that plays the clip.
    static AudioSource& PlayClipAt(Scene& scene, ClipRef clip, glm::vec3 position, float volume,
                                   float spatialBlend, float pitch, float minDistance, float maxDistance);

    // Sounds cut short because every emitter was busy, since the program started.
    static std::uint64_t takenOverCount();
};

}  // namespace precinct
