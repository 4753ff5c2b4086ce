#pragma once
// A light on its object: directional along the object's +Z, or a point or spot light at its
// position (a spot shines along +Z). Switched on and off with the component's enabled flag.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class Scene;

enum class LightType : std::uint8_t { Directional, Point, Spot };

class Light : public Component {
public:
    LightType type = LightType::Point;
    glm::vec4 color{1.0f};
    float intensity = 1;
    float range = 10;      // metres; point and spot lights
    float spotAngle = 30;  // full cone angle in degrees; spot lights
    // Name of the texture the light projects (its cookie); empty for none. Caustics cycle it
    // through a list of frames; assigning a name no longer than the longest before reuses the
    // string's storage, so cycling allocates nothing once warm.
    std::string cookie;
};

// The first directional light on an object active in the hierarchy, in creation order, enabled or
// not; null when there is none.
Light* firstActiveDirectionalLight(Scene& scene);

}  // namespace precinct
