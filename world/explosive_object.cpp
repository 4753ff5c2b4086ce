/*
 * Runs a one-way chain from damage to removal: ApplyDamage starts Detonate, which waits, shows the
 * explosion, runs blast() and then starts DetectDestroyed. `detonated` lets the chain start once,
 * and `audioPlayed` tells the last step that the sound has had its start. `objectPoolIndex`
 * decides the end: 0 destroys the object, another value resets it and hands it to the pool.
 * onCreate must have saved the hit points before a reset puts them back.
 */
#include "world/explosive_object.h"

#include <algorithm>
#include <span>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "weapons/weapon_effects.h"
#include "world/blast.h"
#include "world/qor_object_pool.h"

namespace precinct {
namespace {

// Closer than this to the blast's centre, a victim's origin is at the centre.
constexpr float kSameSpot = 1.0e-4f;

void showMesh(SceneObject& object, bool on) {
    if (MeshRenderer* mesh = object.get<MeshRenderer>()) mesh->setEnabled(on);
}

}  // namespace

void ExplosiveObject::onCreate() {
    myTransform = object();
    if (!aSource) aSource = object().get<AudioSource>();
    if (!WeaponEffectsComponent) WeaponEffectsComponent = blastEffects(scene());
    // Taken when created rather than at start: a pooled copy can be hurt before its first start.
    initialHitPoints = hitPoints;
}

void ExplosiveObject::onEnable() {
    if (objectPoolIndex != 0) ResetExplosiveObject();
}

void ExplosiveObject::onStart() {
    if (!WeaponEffectsComponent) WeaponEffectsComponent = blastEffects(scene());
}

void ExplosiveObject::ApplyDamage(const DamageInfo& hit) {
    ApplyDamage(hit.damage);
}

void ExplosiveObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints > 0.0f || detonated) return;
    // Set before the wait in Detonate, so hits during `damageDelay` cannot start a second blast,
    // and two explosives in each other's range do not set each other off over and over.
    detonated = true;
    startRoutine("Detonate", Detonate());
}

Routine ExplosiveObject::Detonate() {
    co_await waitSeconds(damageDelay);
    const glm::vec3 centre = transform().position();
    if (WeaponEffects* effects = WeaponEffectsComponent.get()) effects->ExplosionEffect(centre);
    showMesh(object(), false);
    if (AudioSource* source = aSource.get()) playBlastSound(*source);
    audioPlayed = true;
    blast();
    startRoutine("DetectDestroyed", DetectDestroyed());
}

void ExplosiveObject::blast() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    const glm::vec3 centre = transform().position();
    const int total = physics->overlapSphere(centre, radius, std::span<Collider*>(found_), blastMask,
                                             QueryTriggers::Ignore);
    // The total can exceed what the array holds: 130 found means 128 handled and one overflow
    // counted.
    if (total > kMaxBlastColliders) ++blastOverflows;
    const int count = std::min(total, kMaxBlastColliders);
    for (int i = 0; i < count; ++i) {
        Collider& victim = *found_[static_cast<std::size_t>(i)];
        if (&victim.object() == &object()) continue;
        // Set before the sight and damage tests, so after a blast these two tell of the last
        // collider looked at, not the last one hurt.
        hitCollider = victim;
        hitRigidbody = victim.object().get<RigidBody>();
        const glm::vec3 origin = victim.object().transform.position();
        const float d = glm::distance(centre, origin);
        // A victim centred on the blast has nothing in between; a ray could not even be aimed at it.
        Hit sight;
        const bool atCentre = d < kSameSpot;
        // The ray uses kDefaultQueryMask rather than `blastMask`, so that mask settles what can
        // shield a victim.
        if (!atCentre && !physics->raycast(centre, origin - centre, sight, 2.0f * radius, kDefaultQueryMask,
                                           QueryTriggers::Ignore))
            continue;
        // With 200 damage and a 7 m radius, an origin 3.5 m away gives 200 * 0.5 = 100. A collider
        // can reach into the sphere with its origin outside it; the factor is then negative and
        // clamped to 0.
        explosionDamageAmt = explosionDamage * std::clamp(1.0f - d / radius, 0.0f, 1.0f);
        // Under 1 point the victim gets neither damage nor push; with the default values that
        // begins about 6.97 m out.
        if (explosionDamageAmt < 1.0f) continue;
        // Whatever stands in between shields the victim from both the damage and the push.
        if (!atCentre && sight.collider.get() != &victim) continue;
        deliverBlast(victim, explosionDamageAmt, centre, myTransform, BlastOrder::Explosive);
        pushFromBlast(victim, blastForce, centre, radius);
    }
    // ResetExplosiveObject does not switch the collider back on, so a pooled explosive has to keep
    // it.
    if (objectPoolIndex == 0)
        if (Collider* own = object().get<Collider>()) own->setEnabled(false);
}

Routine ExplosiveObject::DetectDestroyed() {
    for (;;) {
        co_await waitSeconds(kDestroyCheckInterval);
        const AudioSource* source = aSource.get();
        // A missing source counts as a sound that has ended, so the object goes at the first look.
        if (audioPlayed && !(source && source->isPlaying())) break;
    }
    if (objectPoolIndex == 0) {
        scene().destroy(object());
        co_return;
    }
    // Reset comes first, so the pool gets back an intact explosive.
    ResetExplosiveObject();
    if (QorObjectPool* pool = QorObjectPool::instance.get())
        pool->RecyclePooledObj(objectPoolIndex, object());
}

void ExplosiveObject::ResetExplosiveObject() {
    detonated = false;
    audioPlayed = false;
    hitPoints = initialHitPoints;
    showMesh(object(), true);
}

void ExplosiveObject::listFields(FieldVisitor& f) const {
    f.field("WeaponEffectsComponent", WeaponEffectsComponent);
    f.field("hitPoints", hitPoints);
    f.field("initialHitPoints", initialHitPoints);
    f.field("explosionDamage", explosionDamage);
    f.field("damageDelay", damageDelay);
    f.field("explosionDamageAmt", explosionDamageAmt);
    f.field("blastForce", blastForce);
    f.field("radius", radius);
    f.field("myTransform", myTransform);
    f.field("detonated", detonated);
    f.field("audioPlayed", audioPlayed);
    f.field("objectPoolIndex", objectPoolIndex);
    f.field("aSource", aSource);
    f.field("hitCollider", hitCollider);
    f.field("hitRigidbody", hitRigidbody);
    f.field("blastOverflows", blastOverflows);
}

}  // namespace precinct
