/*
 * Finds the scene's listener by visiting objects and keeping the first match; once one is found,
 * the callback ignores later objects.
 */
#include "platform/audio/audio_listener.h"

#include "platform/scene.h"

namespace precinct {

AudioListener* activeListener(Scene& scene) {
    AudioListener* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        if (found || !o.activeInHierarchy() || o.pendingDestroy()) return;
        if (AudioListener* l = o.get<AudioListener>(); l && l->enabled()) found = l;
    });
    return found;
}

}  // namespace precinct
