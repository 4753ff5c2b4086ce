#pragma once
// The game's one-shot positional sound: plays a clip once at a point on a sound emitter taken from the
// scene's object pool (registry index 0), which switches itself off when the clip has played.
//
// With no pool in the scene (the menu scene has none) nothing plays: PlayClipAt returns null, and the
// first such call after a pool was last seen is logged, so a scene without a pool logs once.
#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"

namespace precinct {

class AudioSource;

class PlayAudioAtPos {
public:
    // The pool's registry index of the sound emitters.
    static constexpr int kEmitterPoolIndex = 0;

    // Plays `clip` once at `pos` with volume `vol` (0..1), spatial blend `blend` (0 flat, 1 fully
    // positional), `pitch` and minimum and maximum distances (metres). The emitter is the pool's next in
    // its ring (one still playing is taken over, its sound cut). Returns the source that plays the
    // clip, or null when the scene has no pool or the pool no emitters.
    static AudioSource* PlayClipAt(const ClipRef& clip, glm::vec3 pos, float vol, float blend, float pitch,
                                   float minDist, float maxDist);
};

}  // namespace precinct
