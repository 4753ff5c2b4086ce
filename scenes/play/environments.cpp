/*
 * Builds three lighting setups as separate scene objects. Each look function returns plain data,
 * and buildEnvironment turns it into an object with an EnvironmentLighting component and a child
 * holding the sun. Activating such an object is what applies its settings, so showing a second one
 * replaces the first one's fog, ambient light and sky.
 */
#include "scenes/play/environments.h"

#include <string>

#include "platform/render/light.h"
#include "platform/scene.h"
#include "scenes/play/environment_lighting.h"

namespace precinct {
namespace {

struct Look {
    glm::vec3 sunAngles;  // pitch, yaw, roll in degrees: the sun shines along the object's +Z
    glm::vec4 sunColour;
    float sunIntensity;
    RenderSettings settings;
};

Look dayLook() {
    RenderSettings s;
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = {0.7f, 0.78f, 0.85f, 1.0f};
    // Fog grows evenly between the two distances, so halfway, at 285 m, it covers half.
    s.linearFogStart = 120;
    s.linearFogEnd = 450;
    s.ambientLight = {0.55f, 0.58f, 0.62f, 1.0f};
    s.skyColor = {0.45f, 0.65f, 0.9f, 1.0f};
    return {{50.0f, -30.0f, 0.0f}, {1.0f, 0.96f, 0.88f, 1.0f}, 1.1f, s};
}

Look duskLook() {
    RenderSettings s;
    s.fog = true;
    s.fogMode = FogMode::Exponential;
    s.fogColor = {0.8f, 0.5f, 0.4f, 1.0f};
    // The exponential modes use a density and no start or end distance, so fog begins at the
    // camera.
    s.fogDensity = 0.008f;
    s.ambientLight = {0.35f, 0.28f, 0.3f, 1.0f};
    s.skyColor = {0.85f, 0.5f, 0.35f, 1.0f};
    return {{12.0f, 120.0f, 0.0f}, {1.0f, 0.6f, 0.35f, 1.0f}, 0.8f, s};
}

Look nightLook() {
    RenderSettings s;
    s.fog = true;
    s.fogMode = FogMode::ExponentialSquared;
    s.fogColor = {0.05f, 0.06f, 0.1f, 1.0f};
    s.fogDensity = 0.015f;
    s.ambientLight = {0.08f, 0.09f, 0.14f, 1.0f};
    s.skyColor = {0.02f, 0.03f, 0.08f, 1.0f};
    return {{60.0f, 200.0f, 0.0f}, {0.6f, 0.7f, 1.0f, 1.0f}, 0.25f, s};
}

SceneObject& buildEnvironment(Scene& scene, int n, const Look& look) {
    SceneObject& environment = scene.create("envirnment" + std::to_string(n));
    environment.add<EnvironmentLighting>().settings = look.settings;
    SceneObject& sun = scene.create("Sun", &environment);
    sun.transform.setLocalEulerAngles(look.sunAngles);
    Light& light = sun.add<Light>();
    light.type = LightType::Directional;
    light.color = look.sunColour;
    light.intensity = look.sunIntensity;
    // Built inactive, so no look is chosen here.
    environment.setActive(false);
    return environment;
}

}  // namespace

// The handles keep the order of the numbers: index 0 is envirnment1. Fewer looks than
// kEnvironmentCount would leave empty handles at the end.
std::array<ObjectHandle, kEnvironmentCount> buildEnvironments(Scene& scene) {
    return {buildEnvironment(scene, 1, dayLook()), buildEnvironment(scene, 2, duskLook()),
            buildEnvironment(scene, 3, nightLook())};
}

}  // namespace precinct
