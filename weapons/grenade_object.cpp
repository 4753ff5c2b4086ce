/*
 * Counts a fuse from the last enable or Arm call and, once it has run out, damages the explosive
 * on the same object a single time.
 */
#include "weapons/grenade_object.h"

#include "platform/fields.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "world/explosive_object.h"

namespace precinct {

void GrenadeObject::onCreate() {
    ExplosiveObjectComponent = object().get<ExplosiveObject>();
}

void GrenadeObject::onEnable() {
    // Runs on the fuse length already stored until Arm sets a new one.
    startTime = static_cast<float>(time().now());
    spent_ = false;
}

void GrenadeObject::onFrame() {
    if (spent_ || static_cast<float>(time().now()) <= startTime + fuseTimeAmt) return;
    // Set before the damage call, so later frames cannot deal it again.
    spent_ = true;
    if (ExplosiveObject* explosive = ExplosiveObjectComponent.get())
        explosive->ApplyDamage(explosive->hitPoints + 1.0f);
}

void GrenadeObject::Arm(float fuseSeconds) {
    fuseTimeAmt = fuseSeconds;
    startTime = static_cast<float>(time().now());
    spent_ = false;
    if (ExplosiveObject* explosive = ExplosiveObjectComponent.get()) {
        // Both routines are stopped before the reset, so neither goes on acting on the restored
        // explosive.
        explosive->stopRoutine("Detonate");
        explosive->stopRoutine("DetectDestroyed");
        explosive->ResetExplosiveObject();
    }
}

void GrenadeObject::listFields(FieldVisitor& f) const {
    f.field("fuseTimeAmt", fuseTimeAmt);
    f.field("startTime", startTime);
    f.field("ExplosiveObjectComponent", ExplosiveObjectComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
}

}  // namespace precinct
