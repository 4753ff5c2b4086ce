/*
 * Reaches the other side's object through its collider, which must not be null.
 */
#include "platform/physics/contact.h"

#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace precinct {

SceneObject& Contact::object() const {
    return collider->object();
}

}  // namespace precinct
