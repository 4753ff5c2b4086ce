#pragma once
// Where a ray walked along the navigation mesh stopped (Navigation::raycast), in world space.
#include <glm/glm.hpp>

namespace precinct {

struct NavRayHit {
    // True when the mesh's edge (a wall, a drop, a hole) stopped the ray before its end.
    bool hit = false;
    // On the mesh surface: where the edge stopped the ray, or below or above its end when nothing did.
    glm::vec3 point{0.0f};
    // The edge's horizontal unit normal, facing back along the ray; zero when nothing stopped it.
    glm::vec3 normal{0.0f};
    // Horizontal metres from the start's mesh point to `point`.
    float distance = 0.0f;
};

}  // namespace precinct
