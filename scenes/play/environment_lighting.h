#pragma once
// The sky, ambient light and fog of one of the city's environments. Whenever its object is shown,
// these become the scene's render settings; the environment's sun is a directional Light beside it.
#include "platform/component.h"
#include "platform/render/render_settings.h"

namespace precinct {

class EnvironmentLighting : public Component {
public:
    RenderSettings settings;

    void onEnable() override;
};

}  // namespace precinct
