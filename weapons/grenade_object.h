#pragma once
// The fuse of a thrown grenade, on each pooled grenade copy beside its ExplosiveObject. The weapon
// arms it at the throw; when the fuse runs out it deals the explosive its remaining hit points and
// one more, which detonates it where it lies; the explosive shows and sounds the blast and puts the
// copy back in the pool once its sound has ended.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class ExplosiveObject;
class WeaponBehavior;

class GrenadeObject : public Component {
public:
    float fuseTimeAmt = 0.0f;                          // fuse length, seconds, set by the weapon at the throw
    float startTime = 0.0f;                            // when the copy was last taken from the pool or armed
    Handle<ExplosiveObject> ExplosiveObjectComponent;  // on its own object, found when created
    Handle<WeaponBehavior> WeaponBehaviorComponent;    // not set by code

    void listFields(FieldVisitor& f) const override;
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    // Called by the weapon at every throw: a fresh fuse of `fuseSeconds` from now and an intact
    // explosive, even when the ring hands out a copy that was still live or still sounding.
    void Arm(float fuseSeconds);

private:
    bool spent_ = false;  // gone off since it was last taken or armed
};

}  // namespace precinct
