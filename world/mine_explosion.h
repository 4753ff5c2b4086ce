#pragma once
// A land mine. One class in two roles: the mine body (a box collider, its renderer and sound), and
// its trigger volume, a child with a sphere trigger and `isRadiusCollider` set. Stepping into the
// volume (the player, a character, any body) beeps and blows the mine `damageDelay` later; a hit on
// the body blows it at once and hurts `damageDelay` after. The blast deals the full
// `explosionDamage` to every collider on `blastMask` within 1.5 × `radius` that has a clear line to
// the mine, with no fall-off (see world/blast.h), and pushes bodies. Either way the mine is removed
// once its sound has ended.
#include <array>

#include "common/damage.h"
#include "common/layers.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"
#include "platform/routine.h"

namespace precinct {

class AudioSource;
class SphereCollider;
class WeaponEffects;

class MineExplosion : public Component, public DamageReceiver {
public:
    static constexpr int kMaxBlastColliders = 128;
    // Seconds between looks at whether the blast sound has ended.
    static constexpr float kDestroyCheckInterval = 0.5f;
    // The blast reaches this many trigger radii.
    static constexpr float kBlastReach = 1.5f;

    // The explosion particles; found at start through the player's hub when not set.
    Handle<WeaponEffects> WeaponEffectsComponent;
    float explosionDamage = 200.0f;  // damage to every victim
    // Seconds between the beep and the blast when stepped on, or between the blast effect and the
    // damage when shot.
    float damageDelay = 0.2f;
    float blastForce = 15.0f;  // push per kilogram of the victim
    ClipRef explosionFX, beepFx;
    // The trigger radius, metres; the body reads it from its child's sphere at start.
    float radius = 0.0f;
    bool isRadiusCollider = false;  // this component is the trigger volume child
    LayerMask blastMask = layerBit(layer::kWorld) | layerBit(layer::kPlayer) | layerBit(layer::kNpc);
    LayerMask initPosMask = layerBit(layer::kWorld);  // the ground the mine settles on
    ObjectHandle myTransform;
    bool audioPlayed = false;
    bool triggered = false;  // set off by being stepped on (on the child: it has fired)
    bool detonated = false;
    Hit hit, hitInit;                // last line test; the ground under the mine at start
    float randomSpawnChance = 1.0f;  // 0..1: chance the mine stays in the scene at start
    // Blasts that found more colliders than kMaxBlastColliders.
    int blastOverflows = 0;

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void listFields(FieldVisitor& f) const override;

    // On the body: any damage sets it off, once.
    void ApplyDamage(const DamageInfo& hit) override;

    Routine Detonate();
    Routine DetectDestroyed();
    void AlignToGround();

private:
    void showExplosion();
    void blast();
    SphereCollider* radiusCollider() const;
    MineExplosion* body() const;
    Handle<AudioSource> aSource_;
    std::array<Collider*, kMaxBlastColliders> found_{};
};

}  // namespace precinct
