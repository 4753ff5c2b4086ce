/*
 * Checks the body's age on each physics step and destroys the object on the first one past the
 * limit.
 */
#include "npc/remove_body.h"

#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {

void RemoveBody::onStart() {
    startTime = static_cast<float>(time().now());
}

void RemoveBody::onPhysicsStep() {
    if (time().now() <= startTime + bodyStayTime) return;
    // Detached before the destroy, or the pickup would go with its parent.
    if (SceneObject* gun = GunPickup.get()) gun->setParent(nullptr);
    setEnabled(false);
    scene().destroy(object());
}

}  // namespace precinct
