// The walker's contacts: riding ridable platforms (joining and leaving them with the rig and the
// character) and the steepness of what the body touches.
#include <algorithm>

#include "common/angles.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/contact.h"
#include "platform/scene_object.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct {

RidablePlatform* FPSRigidBodyWalker::ridableOf(const Contact& contact) {
    return contact.object().getInParent<RidablePlatform>();
}

void FPSRigidBodyWalker::onContactEnter(const Contact& contact) {
    const CapsuleCollider* col = capsule.get();
    RidablePlatform* platform = ridableOf(contact);
    if (!col || !platform) return;
    const float underfoot = col->bounds().min.y + capsuleCheckRadius;
    bool standingOn = false;
    for (const ContactPoint& point : contact.points)
        if (point.point.y < underfoot && angleBetween(point.normal, upVec) < 70.0f) standingOn = true;
    if (!standingOn) return;

    SceneObject& carrier = platform->object();
    object().setParent(&carrier);
    // A rig or third-person body already under the player moves with it; separate ones join it.
    if (SceneObject* rig = CameraObj.get(); rig && !rig->isChildOf(object())) {
        rig->setParent(&carrier);
        rig->transform.setLocalScale(glm::vec3(1.0f));
        rigParented_ = true;
    }
    if (SceneObject* character = PlayerCharacterObj.get(); character && !character->isChildOf(object())) {
        character->setParent(&carrier);
        characterParented_ = true;
    }
    playerParented = true;
    parentState = true;
}

void FPSRigidBodyWalker::onContactStay(const Contact& contact) {
    const CapsuleCollider* col = capsule.get();
    if (!col) return;
    const float bottom = col->bounds().min.y;
    bool steep = false;
    for (const ContactPoint& point : contact.points) {
        lowpos = std::min(lowpos, point.point.y);
        steep = steep || angleBetween(point.normal, upVec) > static_cast<float>(slopeLimit);
    }
    capsuleTooSteep = steep && !inWater && lowpos < bottom - 0.2f;
}

void FPSRigidBodyWalker::onContactExit(const Contact&) {
    // Any contact ending ends the ride, whatever was touched: the next landing on a platform starts it
    // again.
    if (playerParented) {
        const FPSPlayer* hub = FPSPlayerComponent.get();
        object().setParent(hub && hub->removeTemplateRoot ? nullptr : mainObj.get());
        if (SceneObject* rig = CameraObj.get(); rig && rigParented_) {
            rig->setParent(nullptr);
            rig->transform.setLocalScale(glm::vec3(1.0f));
        }
        if (SceneObject* character = PlayerCharacterObj.get(); character && characterParented_) {
            character->setParent(nullptr);
            character->transform.setLocalScale(glm::vec3(1.0f));
        }
        rigParented_ = false;
        characterParented_ = false;
        playerParented = false;
    }
    parentState = false;
    inWater = false;
    capsuleTooSteep = false;
    lowpos = transform().position().y;
}

}  // namespace precinct
