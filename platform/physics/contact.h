#pragma once
// What a contact callback receives. Valid only during the callback: keep handles, not these pointers.
#include <span>

#include <glm/glm.hpp>

namespace precinct {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    glm::vec3 point{0.0f};    // world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   // unit, pointing from the other collider towards this one
    float separation = 0.0f;  // metres; negative while the shapes overlap
};

struct Contact {
    Collider* collider = nullptr;      // the other collider; never null in a callback
    Collider* thisCollider = nullptr;  // the receiving side's collider
    RigidBody* body = nullptr;         // the other collider's body, or null when it is static
    // Velocity of the other side relative to this one before the step (other − this), m/s.
    glm::vec3 relativeVelocity{0.0f};
    std::span<const ContactPoint> points;  // up to four; empty for an exit

    SceneObject& object() const;  // the other collider's object
};

}  // namespace precinct
