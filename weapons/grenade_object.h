#pragma once
// The fuse of a thrown grenade, on each pooled grenade copy. The weapon arms it at the throw; when
// the fuse runs out the grenade goes off where it lies (its blast sound and the weapon effects'
// explosion) and goes back to the pool.
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class WeaponBehavior;
class WeaponEffects;

class GrenadeObject : public Component {
public:
    float fuseTimeAmt = 0.0f;                        // fuse length, seconds, set by the weapon at the throw
    float startTime = 0.0f;                          // when the copy was last taken from the pool or armed
    Handle<WeaponBehavior> WeaponBehaviorComponent;  // not set by code
    // Scene-set: the blast heard where the grenade goes off.
    ClipRef blastSound;
    // The effects that show the blast: the scene's one WeaponEffects, found when created.
    Handle<WeaponEffects> WeaponEffectsComponent;

    void listFields(FieldVisitor& f) const override;
    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

    // Called by the weapon at every throw: a fresh fuse of `fuseSeconds` from now, and no blast
    // pending, even when the ring hands out a copy that was still live.
    void Arm(float fuseSeconds);

private:
    void GoOff();
    bool spent_ = false;  // gone off since it was last taken or armed
};

}  // namespace precinct
