/*
 * Replaces the scene's whole render settings on enable; disabling restores nothing.
 */
#include "scenes/play/environment_lighting.h"

#include "platform/render/scene_render_settings.h"

namespace precinct {

void EnvironmentLighting::onEnable() {
    renderSettings(scene()) = settings;
}

}  // namespace precinct
