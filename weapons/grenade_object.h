#pragma once
// The fuse of a thrown grenade, on each pooled grenade copy. The weapon arms it at the throw; when
// the fuse runs out the grenade goes off where it lies and goes back to the pool.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class WeaponBehavior;

class GrenadeObject : public Component {
public:
    float fuseTimeAmt = 0.0f;  // fuse length, seconds, set by the weapon at the throw
    float startTime = 0.0f;    // when the copy was last taken from the pool or armed
    Handle<WeaponBehavior> WeaponBehaviorComponent;  // not set by code

    void listFields(FieldVisitor& f) const override;
    void onEnable() override;
    void onFrame() override;

    // Called by the weapon at every throw: a fresh fuse of `fuseSeconds` from now, and no blast
    // pending, even when the ring hands out a copy that was still live.
    void Arm(float fuseSeconds);
};

}  // namespace precinct
