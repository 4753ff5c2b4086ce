#include "weapons/grenade_object.h"

#include "platform/fields.h"
#include "platform/time.h"

namespace precinct {

void GrenadeObject::onEnable() { startTime = static_cast<float>(time().now()); }

void GrenadeObject::onFrame() {}

void GrenadeObject::Arm(float fuseSeconds) {
    fuseTimeAmt = fuseSeconds;
    startTime = static_cast<float>(time().now());
}

void GrenadeObject::listFields(FieldVisitor& f) const {
    f.field("fuseTimeAmt", fuseTimeAmt);
    f.field("startTime", startTime);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
}

}  // namespace precinct
