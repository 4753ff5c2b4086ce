#pragma once
// One live particle of a particle system, in world space.
#include <glm/glm.hpp>

namespace precinct {

struct Particle {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};     // metres per second
    glm::vec4 color{1.0f};        // at emission; the system's colour curve multiplies it over the life
    float size = 1;               // metres across at emission; the size curve multiplies it
    float startLifetime = 1;      // seconds it was given at emission
    float remainingLifetime = 1;  // seconds of game time left; it dies at 0 or below
};

}  // namespace precinct
