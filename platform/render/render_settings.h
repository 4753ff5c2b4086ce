#pragma once
// How a scene is lit and fogged as a whole. A plain value: the game copies it to save it and
// assigns it back to restore it.
#include <cstdint>

#include <glm/glm.hpp>

namespace precinct {

enum class FogMode : std::uint8_t { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    bool fog = false;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;  // exponential modes
    float linearFogStart = 0;  // metres; linear mode
    float linearFogEnd = 300;
    glm::vec4 ambientLight{0.212f, 0.227f, 0.259f, 1.0f};
    glm::vec4 skyColor{0.19f, 0.3f, 0.47f, 1.0f};

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

}  // namespace precinct
