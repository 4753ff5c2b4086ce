#pragma once
// Something that blows up when it has taken enough damage: a barrel in the streets, or a thrown
// grenade (the grenade's fuse deals it its remaining hit points). After `damageDelay` the blast shows
// (the weapon effects' explosion, the blast sound on `aSource`) and hurts every collider on
// `blastMask` within `radius` that it can see from its centre (see world/blast.h); bodies are pushed.
// The damage falls off linearly from `explosionDamage` at the centre to 0 at `radius`, measured to
// each collider's origin, so a character is hurt once per body part in range and explosives in range
// chain. When the sound has ended a scene explosive is destroyed and a pooled one goes back, reset.
#include <array>

#include "common/damage.h"
#include "common/layers.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class AudioSource;
class Collider;
class RigidBody;
class WeaponEffects;

class ExplosiveObject : public Component, public DamageReceiver {
public:
    // Colliders one blast can reach; any beyond are left out (counted in `blastOverflows`).
    static constexpr int kMaxBlastColliders = 128;
    // Seconds between looks at whether the blast sound has ended.
    static constexpr float kDestroyCheckInterval = 0.2f;
    // What every blast searches: world objects, the player's damage collider, characters.
    static constexpr LayerMask kBlastLayers =
        layerBit(layer::kWorld) | layerBit(layer::kPlayer) | layerBit(layer::kNpc);

    // The explosion particles; found at start through the player's hub when not set.
    Handle<WeaponEffects> WeaponEffectsComponent;
    float hitPoints = 100.0f;         // remaining durability
    float initialHitPoints = 100.0f;  // copied from hitPoints when created; restored on reuse
    float explosionDamage = 200.0f;   // damage at the centre
    float damageDelay = 0.2f;         // seconds from detonation to the blast
    float explosionDamageAmt = 0.0f;  // damage for the current victim
    float blastForce = 15.0f;         // push per kilogram of the victim
    float radius = 7.0f;              // metres
    LayerMask blastMask = kBlastLayers;
    ObjectHandle myTransform;  // its own object, cached when created
    bool detonated = false;    // the detonation has started
    bool audioPlayed = false;  // the blast sound has been started
    // 0: a scene object, destroyed after use; otherwise its QorObjectPool registry index, recycled.
    int objectPoolIndex = 0;
    Handle<AudioSource> aSource;  // the blast sound; found on its own object when created
    Handle<Collider> hitCollider;
    Handle<RigidBody> hitRigidbody;
    // Blasts that found more colliders than kMaxBlastColliders.
    int blastOverflows = 0;

    void onCreate() override;
    // A pooled explosive is intact at every activation, whatever happened to its last use.
    void onEnable() override;
    void onStart() override;
    void listFields(FieldVisitor& f) const override;

    // Takes `damage` off hitPoints and starts the detonation when they reach 0 or less, once.
    void ApplyDamage(float damage);
    void ApplyDamage(const DamageInfo& hit) override;

    Routine Detonate();
    Routine DetectDestroyed();
    // Intact again: not detonated, sound not played, full hit points, shown.
    void ResetExplosiveObject();

private:
    void blast();
    std::array<Collider*, kMaxBlastColliders> found_{};
};

}  // namespace precinct
