#pragma once
// Where a scene keeps its render settings: a component on an object of that scene, so every scene
// load starts again from the defaults (or from what that scene's builder sets).
#include "platform/component.h"
#include "platform/render/render_settings.h"

namespace precinct {

class Scene;

inline constexpr const char* kRenderSettingsObjectName = "Render Settings";

class SceneRenderSettings : public Component {
public:
    RenderSettings settings;
};

// The scene's render settings. The first call in a scene (normally its builder's) creates the
// object "Render Settings" holding them at their defaults; later calls find it (a scan of the
// scene: a caller that needs it every frame keeps a Handle<SceneRenderSettings>). Not to be called
// from onDisable or onDestroy while a scene is being unloaded: the object made then would outlive
// the old scene.
RenderSettings& renderSettings(Scene& scene);

}  // namespace precinct
