/*
 * Runs a character's attack. An outside call to Fire makes the first shot and opens a burst;
 * onFrame then keeps calling Fire until the burst is used up or its target stops being valid, and
 * onAfterFrame switches the flash. A shot goes through FireOneShot, which picks an aim point,
 * casts one ray to it, takes the nearest hit that is not part of the shooter and hands the struck
 * object to deliver. The methods share shootStartTime, which paces the shots and times the flash,
 * and shotsFired, which counts the burst. onEnable has to come first, as it finds the AI without
 * which no shot is made.
 */
#include "npc/npc_attack.h"

#include <span>

#include "common/angles.h"
#include "common/damage.h"
#include "common/layers.h"
#include "npc/ai.h"
#include "platform/audio/audio_source.h"
#include "platform/damage_receivers.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/weapon_effects.h"

namespace precinct {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr float kExactAimDistance = 2.5f;  // nearer than this a character never misses its aim point
constexpr float kTracerDist = -3.0f;       // tracers start a little behind the muzzle
constexpr float kTracerDistSwim = 0.0f;
constexpr float kPushScale = 100.0f;
constexpr float kShotVolume = 0.8f;   // what every shot sounds at, whatever the source's volume
// With the default fireRate of 0.097 s the flash lasts 0.33 × 0.097, about 0.032 s.
constexpr float kFlashShare = 0.33f;  // of fireRate the flash stays up after a shot

}  // namespace

void NPCAttack::onEnable() {
    myTransform = object();
    if (const MeshRenderer* flash = muzzleFlash.get()) muzzleFlashTransform = flash->object();
    AIComponent = object().get<AI>();
    aSource = object().get<AudioSource>();
    // The player is reached through the main camera: camera, view, player body, then its walker
    // and weapon root. A missing link leaves the handles behind it as they were, so their users
    // test them before use.
    if (Camera* camera = mainCamera(scene()))
        if (const CameraControl* view = camera->object().get<CameraControl>()) {
            playerObj = view->playerObj;
            // The hub takes its weapon root from the view at start, which may not have run yet.
            ObjectHandle weaponRoot = view->weaponObj;
            if (const SceneObject* player = playerObj.get()) {
                FPSWalker = player->get<FPSRigidBodyWalker>();
                if (const FPSPlayer* hub = player->get<FPSPlayer>(); hub && hub->weaponObj)
                    weaponRoot = hub->weaponObj;
            }
            if (const SceneObject* root = weaponRoot.get())
                WeaponEffectsComponent = root->get<WeaponEffects>();
        }
    // Puts the last shot far enough back that, even at time 0, neither the fireRate wait nor the
    // flash window is still running.
    shootStartTime = -2.0f * fireRate;
    hits.reserve(kMaxHits);
}

// When the wait has run out this call only clears `shooting` and returns; the shot comes with the
// next call. onFrame clears the flag before it calls Fire, so a burst loses no frame to this.
void NPCAttack::Fire() {
    const double now = time().now();
    if (shooting) {
        if (now > static_cast<double>(shootStartTime + fireRate)) shooting = false;
        return;
    }
    FireOneShot();
    shootStartTime = static_cast<float>(now);
    shooting = true;
    doneShooting = false;
}

void NPCAttack::onFrame() {
    // Runs before the doneShooting test so that the flag also clears after the last shot of a
    // burst. Shots fall on the first frame past fireRate: at 60 frames a second, 0.097 s becomes 6
    // frames, or 0.1 s.
    if (shooting && time().now() > static_cast<double>(shootStartTime + fireRate)) shooting = false;
    if (doneShooting) return;
    // The first shot has already been counted by FireOneShot. With burstShots 3, two more follow
    // here and the next frame ends the burst; with 0 or 1, the test fails at once and only the
    // counter is reset.
    if (shotsFired < burstShots && burstTargetValid()) {
        Fire();
    } else {
        shotsFired = 0;
        doneShooting = true;
    }
}

void NPCAttack::onAfterFrame() {
    MeshRenderer* flash = muzzleFlash.get();
    if (!flash) return;
    if (time().now() - static_cast<double>(shootStartTime) < static_cast<double>(kFlashShare * fireRate)) {
        // mFlashState is raised once per shot and lowered here, so the renderer is switched on
        // once for each flash.
        if (mFlashState) {
            flash->setEnabled(true);
            mFlashState = false;
        }
    } else if (flash->enabled()) {
        flash->setEnabled(false);
    }
}

// A burst goes on against the player's body, the walker's leanObj, or a character whose AI is
// still enabled. Losing the target, or the AI beside this component, ends it.
bool NPCAttack::burstTargetValid() const {
    const AI* ai = AIComponent.get();
    const SceneObject* target = ai ? ai->target.get() : nullptr;
    if (!target) return false;
    if (target == playerObj.get()) return true;
    if (const FPSRigidBodyWalker* walker = FPSWalker.get(); walker && target == walker->leanObj.get())
        return true;
    const AI* targetAI = ai->TargetAIComponent.get();
    return targetAI && targetAI->enabled();
}

bool NPCAttack::playerCrouched() const {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    return walker && (walker->crouched || walker->prone);
}

void NPCAttack::aim() {
    const AI& ai = *AIComponent;
    const glm::vec3 seen = ai.lastVisibleTargetPosition;
    if (glm::distance(transform().position(), seen) < kExactAimDistance) {
        targetPos = seen;
        return;
    }
    Random& random = engine().random();
    const float x = random.range(-inaccuracy, inaccuracy);
    const float y = random.range(-inaccuracy, inaccuracy);
    const float z = random.range(-inaccuracy, inaccuracy);
    targetPos = seen + glm::vec3(x, y, z);
    // A standing player is aimed at higher than a crouching one or a character.
    if (!ai.TargetAIComponent && !playerCrouched()) {
        const SceneObject* player = playerObj.get();
        const glm::vec3 up = player ? player->transform.up() : kWorldUp;
        targetPos += up * ai.targetEyeHeight;
    }
}

void NPCAttack::FireOneShot() {
    const AI* ai = AIComponent.get();
    if (!ai) return;
    aim();
    // The ray starts at the character's eye height, while the tracer starts at the muzzle flash;
    // both use targetDir.
    rayOrigin = transform().position() + kWorldUp * ai->eyeHeight;
    const glm::vec3 toAim = targetPos - rayOrigin;
    targetDir = safeNormalize(toAim);

    WeaponEffects* effects = WeaponEffectsComponent.get();
    if (const SceneObject* flash = muzzleFlashTransform.get(); flash && muzzleFlash && effects)
        effects->BulletTracers(targetDir, flash->transform.position(), kTracerDist, kTracerDistSwim, false);

    // Triggers are volumes, not things a bullet stops at: a pickup's or a damage zone's box would
    // otherwise take the shot meant for the player standing in it.
    hitObject = false;
    // Gives the ray query kMaxHits slots to write into; the second resize cuts the list to what
    // was found. The reserve in onEnable keeps this from allocating for each shot.
    hits.resize(kMaxHits);
    int count = 0;
    // The ray is only as long as the way to the aim point, so nothing beyond that point is struck.
    // Without a physics world the count stays 0 and the shot hits nothing.
    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        count = physics->raycastAll(rayOrigin, targetDir, std::span<Hit>(hits), glm::length(toAim),
                                    ai->searchMask, QueryTriggers::Ignore);
    hits.resize(static_cast<std::size_t>(count));
    const Hit* struck = nullptr;
    for (const Hit& hit : hits) {
        const SceneObject* o = hit.object();
        // The ray starts within the character itself, so its own object and children are passed
        // over, as are hits whose object is gone. The hits run nearest first, so the first one
        // left is the one struck.
        if (!o || o == &object() || o->isChildOf(object())) continue;
        struck = &hit;
        break;
    }
    if (struck) {
        hitObject = true;
        SceneObject& struckObject = *struck->object();
        // Dividing by the fixed step makes a force that acts for one step give the same push at
        // any step length. At a step of 0.02 s, the default 20 becomes 20 / (0.02 × 100) = 10.
        if (RigidBody* body = struck->body.get(); body && !body->isKinematic())
            body->addForceAtPosition(force * targetDir / (time().fixedStep() * kPushScale), struck->point);
        const int layerNumber = struckObject.layer();
        const bool player = layerNumber == layer::kPlayer || layerNumber == layer::kPlayerExtra;
        if (!player && effects)
            effects->ImpactEffects(struck->collider.get(), struck->point, true, isMeleeAttack,
                                   struck->normal);
        damageAmt = engine().random().range(damage, 2.0f * damage);
        deliver(struckObject);
    }
    playShotSound();
    // Counted whether or not anything was struck; otherwise a burst that kept missing would not
    // end while its target stayed valid.
    ++shotsFired;
    mFlashState = true;
    // The frame callbacks carry on the burst and put out the flash, so the component must be on
    // after a shot.
    setEnabled(true);
}

// Fills in the damage record by the struck object's layer. Only the player's layers learn whether
// it was a melee blow, and world objects get the bare damage amount.
void NPCAttack::deliver(SceneObject& struck) {
    DamageInfo hit;
    hit.damage = damageAmt;
    switch (struck.layer()) {
        case layer::kPlayer:
        case layer::kPlayerExtra:
            hit.attacker = myTransform;
            hit.isMeleeAttack = isMeleeAttack;
            break;
        case layer::kNpc:
            // No attack direction: a character killed by another falls away from the shooter.
            hit.attackerPos = transform().position();
            hit.attacker = myTransform;
            break;
        case layer::kWorld:
            break;
        // Objects on other layers take no damage, though FireOneShot has already pushed them and
        // shown the impact.
        default:
            return;
    }
    applyDamage(struck, hit);
}

void NPCAttack::playShotSound() {
    AudioSource* source = aSource.get();
    if (!source || !firesnd) return;
    source->setClip(firesnd);
    source->pitch = engine().random().range(fireFxRandPitch, 1.0f);
    // The source's own volume scales the clip, so dividing by it cancels out: at volume 0.5 the
    // factor is 1.6, and 0.5 × 1.6 = 0.8. A volume of 0 is left out to avoid dividing by zero.
    if (source->volume > 0.0f && source->isActiveAndEnabled())
        source->playOneShot(firesnd, kShotVolume / source->volume);
}

// aSource, myTransform, muzzleFlashTransform and hits are not listed: onEnable finds the first
// three, and each shot refills hits.
void NPCAttack::listFields(FieldVisitor& f) const {
    f.field("AIComponent", AIComponent);
    f.field("WeaponEffectsComponent", WeaponEffectsComponent);
    f.field("FPSWalker", FPSWalker);
    f.field("playerObj", playerObj);
    f.field("targetPos", targetPos);
    f.field("inaccuracy", inaccuracy);
    f.field("fireRate", fireRate);
    f.field("burstShots", burstShots);
    f.field("force", force);
    f.field("damage", damage);
    f.field("isMeleeAttack", isMeleeAttack);
    f.field("damageAmt", damageAmt);
    f.field("doneShooting", doneShooting);
    f.field("shotsFired", shotsFired);
    f.field("shooting", shooting);
    f.field("mFlashState", mFlashState);
    f.field("rayOrigin", rayOrigin);
    f.field("targetDir", targetDir);
    f.field("hitObject", hitObject);
    f.field("muzzleFlash", muzzleFlash);
    f.field("fireFxRandPitch", fireFxRandPitch);
    f.field("shootStartTime", shootStartTime);
}

}  // namespace precinct
