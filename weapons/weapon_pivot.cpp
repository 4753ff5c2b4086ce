/*
 * Looks up the player's walker and this object's animator and first child once at start, then
 * forwards jump and landing calls as animator triggers through fireTrigger, which reads the
 * walker's flag at every call, so switching it takes effect at once.
 */
#include "weapons/weapon_pivot.h"

#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/scene.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct {

void WeaponPivot::onStart() {
    if (SceneObject* player = scene().findWithTag(tag::kPlayer)) {
        playerObj = player;
        FPSWalkerComponent = player->get<FPSRigidBodyWalker>();
    }
    PivotAnimatorComponent = object().get<Animator>();
    childTransform = object().child(0);
}

void WeaponPivot::PlayJumpAnim() {
    fireTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
    fireTrigger("WeaponLand");
}

void WeaponPivot::fireTrigger(const char* trigger) {
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    Animator* animator = PivotAnimatorComponent.get();
    if (walker && walker->jumpingAnims && animator) animator->setTrigger(trigger);
}

}  // namespace precinct
