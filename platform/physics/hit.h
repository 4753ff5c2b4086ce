#pragma once
// One result of a cast. Safe to keep across frames: the collider and body are handles.
#include <glm/glm.hpp>

#include "platform/handle.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace precinct {

struct Hit {
    glm::vec3 point{0.0f};   // world position on the surface that was hit
    glm::vec3 normal{0.0f};  // unit surface normal, facing the caster
    float distance = 0.0f;   // metres along the cast from its origin to where it stopped
    Handle<Collider> collider;
    Handle<RigidBody> body;  // the collider's body at the time of the cast; empty for a static collider

    // The collider's object, or null once the collider has been freed.
    SceneObject* object() const;
};

}  // namespace precinct
