/*
 * Resolves the collider handle on each call, so a freed collider gives null.
 */
#include "platform/physics/hit.h"

#include "platform/scene_object.h"

namespace precinct {

SceneObject* Hit::object() const {
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

}  // namespace precinct
