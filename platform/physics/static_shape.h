#pragma once
// A read-only, world-space view of one static collider (or a piece of one), for building navigation
// meshes and other baked data from the world's static geometry.
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/bounds.h"

namespace precinct {

class Collider;
class SceneObject;

struct StaticShape {
    enum class Kind { Box, Sphere, Capsule, Triangles };

    Kind kind = Kind::Box;
    const Collider* collider = nullptr;  // valid during the visit only
    const SceneObject* object = nullptr;
    int layer = 0;
    Bounds bounds;  // world box around this piece

    // Box: `center`, `rotation` and `halfExtents` (scale applied).
    // Sphere: `center`, `radius`.
    // Capsule: `p0` and `p1`, the centres of the two cap spheres, and `radius`.
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 halfExtents{0.0f};
    float radius = 0.0f;
    glm::vec3 p0{0.0f};
    glm::vec3 p1{0.0f};

    // Triangles (mesh colliders and terrain cells): world-space corners, three per triangle, wound so
    // that cross(b - a, c - a) is the front-face normal (terrain faces up). A mesh or terrain may arrive
    // in several pieces; the span is valid during the visit only.
    std::span<const glm::vec3> triangles;
};

}  // namespace precinct
