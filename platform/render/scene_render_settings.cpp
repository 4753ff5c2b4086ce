/*
 * Finds the scene's render settings, creating the object that holds them when the search comes
 * back empty.
 */
#include "platform/render/scene_render_settings.h"

#include "platform/scene.h"

namespace precinct {

RenderSettings& renderSettings(Scene& scene) {
    if (auto* held = scene.findFirst<SceneRenderSettings>(true)) return held->settings;
    return scene.create(kRenderSettingsObjectName).add<SceneRenderSettings>().settings;
}

}  // namespace precinct
