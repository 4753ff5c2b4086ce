/*
 * Runs a mine from placement to removal, the child volume only passing the step on to its parent.
 * The child's onTriggerEnter and the body's ApplyDamage are the two ways in; each sets `detonated`
 * on the body, then starts Detonate and DetectDestroyed there, side by side. `triggered` picks the
 * order of show and wait inside Detonate, and DetectDestroyed holds on until showExplosion has set
 * `audioPlayed`. The body's collider must stay on until blast() has tested its lines of sight.
 */
#include "world/mine_explosion.h"

#include <algorithm>
#include <span>

#include "common/angles.h"
#include "common/random.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "weapons/weapon_effects.h"
#include "world/blast.h"

namespace precinct {
namespace {

// How far below itself the mine looks for the ground it settles on.
constexpr float kGroundProbe = 2.0f;

}  // namespace

void MineExplosion::onCreate() {
    myTransform = object();
    aSource_ = object().get<AudioSource>();
}

void MineExplosion::onStart() {
    if (isRadiusCollider) return;
    if (!WeaponEffectsComponent) WeaponEffectsComponent = blastEffects(scene());
    if (const SphereCollider* sphere = radiusCollider()) radius = sphere->radius();
    AlignToGround();
    randomSpawnChance = std::clamp(randomSpawnChance, 0.0f, 1.0f);
    // A chance of 0.25 keeps the mine on a draw of 0.2 and removes it on 0.6.
    if (engine().random().value() > randomSpawnChance) scene().destroy(object());
}

void MineExplosion::AlignToGround() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    // The mine's own down, not the world's, so one placed against a wall settles on the wall.
    const glm::vec3 down = -transform().up();
    if (!physics->raycast(transform().position(), down, hitInit, kGroundProbe, initPosMask,
                          QueryTriggers::Ignore))
        return;
    // The turn from the mine's up to the surface normal is applied on top of its present rotation,
    // so it tilts to the slope without losing the way it was placed.
    transform().setPositionAndRotation(
        hitInit.point, fromToRotation(transform().up(), hitInit.normal) * transform().rotation());
}

SphereCollider* MineExplosion::radiusCollider() const {
    for (SceneObject* child : object().children())
        if (const MineExplosion* part = child->get<MineExplosion>(); part && part->isRadiusCollider)
            return child->get<SphereCollider>();
    return nullptr;
}

MineExplosion* MineExplosion::body() const {
    SceneObject* parent = object().parent();
    return parent ? parent->get<MineExplosion>() : nullptr;
}

void MineExplosion::onTriggerEnter(Collider& other) {
    if (!isRadiusCollider || triggered || other.isTrigger()) return;
    const int on = other.object().layer();
    // Static scenery overlapping the volume must not set the mine off; a world object counts only
    // with a rigid body.
    if (on != layer::kPlayer && on != layer::kNpc && !other.attachedRigidbody()) return;
    MineExplosion* mine = body();
    if (!mine || mine->detonated) return;
    triggered = true;
    // Detonate reads the body's `triggered`, so it has to be set before the routine starts; the
    // child's own copy stops the volume from firing twice.
    mine->triggered = true;
    mine->detonated = true;
    if (Collider* own = object().get<Collider>()) own->setEnabled(false);
    mine->startRoutine("Detonate", mine->Detonate());
    // A stepped-on mine goes away after its sound just as a shot one does.
    mine->startRoutine("DetectDestroyed", mine->DetectDestroyed());
}

void MineExplosion::ApplyDamage(const DamageInfo&) {
    // The volume is of this class too, so damage that reaches it lands here and is ignored.
    if (isRadiusCollider || detonated) return;
    detonated = true;
    if (SphereCollider* sphere = radiusCollider()) sphere->setEnabled(false);
    startRoutine("Detonate", Detonate());
    startRoutine("DetectDestroyed", DetectDestroyed());
}

void MineExplosion::showExplosion() {
    if (WeaponEffects* effects = WeaponEffectsComponent.get())
        effects->ExplosionEffect(transform().position());
    if (MeshRenderer* mesh = object().get<MeshRenderer>()) mesh->setEnabled(false);
    if (AudioSource* source = aSource_.get(); source && explosionFX) {
        source->setClip(explosionFX);
        playBlastSound(*source);
    }
    // Set even without a source or clip, or DetectDestroyed would wait for ever.
    audioPlayed = true;
}

Routine MineExplosion::Detonate() {
    // With a delay of 0.2, a stepped-on mine beeps at 0 s, then shows and hurts at 0.2 s; a shot
    // one shows at 0 s and hurts at 0.2 s.
    if (triggered) {
        if (AudioSource* source = aSource_.get(); source && beepFx) source->playOneShot(beepFx);
        co_await waitSeconds(damageDelay);
        showExplosion();
    } else {
        showExplosion();
        co_await waitSeconds(damageDelay);
    }
    blast();
}

void MineExplosion::blast() {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    const glm::vec3 centre = transform().position();
    const int total = physics->overlapSphere(centre, kBlastReach * radius, std::span<Collider*>(found_),
                                             blastMask, QueryTriggers::Ignore);
    if (total > kMaxBlastColliders) ++blastOverflows;
    const int count = std::min(total, kMaxBlastColliders);
    for (int i = 0; i < count; ++i) {
        Collider& victim = *found_[static_cast<std::size_t>(i)];
        if (&victim.object() == &object()) continue;
        // Only a victim with a clear line to the mine is hurt: the first thing the line meets from
        // the victim is the mine's own body.
        if (!physics->linecast(victim.object().transform.position(), centre, hit, blastMask,
                               QueryTriggers::Ignore))
            continue;
        const Collider* first = hit.collider.get();
        if (!first || &first->object() != &object()) continue;
        deliverBlast(victim, explosionDamage, centre, ObjectHandle(), BlastOrder::Mine);
        // The push is given `radius`, not the 1.5 times wider reach of the search, so it fades out
        // sooner than the damage.
        pushFromBlast(victim, blastForce, centre, radius);
    }
    // Comes last because the line tests in the loop must still be able to meet the mine's body.
    if (BoxCollider* box = object().get<BoxCollider>()) box->setEnabled(false);
}

Routine MineExplosion::DetectDestroyed() {
    for (;;) {
        co_await waitSeconds(kDestroyCheckInterval);
        const AudioSource* source = aSource_.get();
        // Without the `audioPlayed` test, the quiet after the beep could pass for the end of the
        // blast sound.
        if (audioPlayed && !(source && source->isPlaying())) break;
    }
    scene().destroy(object());
}

void MineExplosion::listFields(FieldVisitor& f) const {
    f.field("WeaponEffectsComponent", WeaponEffectsComponent);
    f.field("explosionDamage", explosionDamage);
    f.field("damageDelay", damageDelay);
    f.field("blastForce", blastForce);
    f.field("radius", radius);
    f.field("isRadiusCollider", isRadiusCollider);
    f.field("myTransform", myTransform);
    f.field("audioPlayed", audioPlayed);
    f.field("triggered", triggered);
    f.field("detonated", detonated);
    f.field("randomSpawnChance", randomSpawnChance);
    f.field("blastOverflows", blastOverflows);
}

}  // namespace precinct
