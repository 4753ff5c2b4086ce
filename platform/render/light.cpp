/*
 * Searches the scene's objects for a directional light, skipping those being destroyed.
 */
#include "platform/render/light.h"

#include "platform/scene.h"

namespace precinct {

Light* firstActiveDirectionalLight(Scene& scene) {
    Light* found = nullptr;
    scene.forEachObject([&](SceneObject& o) {
        // A return here ends only this object's visit, so `found` keeps later lights from
        // replacing the first.
        if (found || !o.activeInHierarchy() || o.pendingDestroy()) return;
        for (const auto& c : o.components()) {
            auto* light = dynamic_cast<Light*>(c.get());
            if (light && !light->pendingDestroy() && light->type == LightType::Directional) {
                found = light;
                return;
            }
        }
    });
    return found;
}

}  // namespace precinct
