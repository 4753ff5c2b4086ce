/*
 * Keeps a character's hit points and turns the hit that empties them into a death. ApplyDamage()
 * subtracts the damage, stores the hit's origin, direction and kind in members, then picks the
 * death by the number of rigid bodies. With more than one, RagDollDie() shuts the behaviour down
 * and raises a flag, and onFrame() later makes the physical switch from the stored hit. Otherwise
 * Die() does its whole work at once, swapping in a dead model if one is set. onEnable() must run
 * before the first hit, since it gathers the bodies that decide the path.
 */
#include "npc/character_damage.h"

#include <algorithm>

#include "common/angles.h"
#include "flow/level_manager.h"
#include "npc/ai.h"
#include "npc/npc_attack.h"
#include "npc/npc_registry.h"
#include "npc/remove_body.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/character/character_body.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/kits/health_bar.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/weapon_pickup.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/play_audio_at_pos.h"

namespace precinct {
namespace {

constexpr float kRetaliationShare = 0.65f;  // below this share of full health a hit turns the character
constexpr float kPlayerAimShare = 0.25f;    // the player's aim point: this share of the capsule's height
constexpr float kBackstabFactor = 32.0f;
constexpr float kDieSoundMaxDistance = 500.0f;
constexpr float kGunDropForward = 0.45f;  // the dropped weapon starts this far ahead of the body
constexpr float kBlastDepth = 2.5f;       // blasts push from this far below their centre
constexpr float kRagdollBlastMin = 2.5f;  // impulse range per limb at a ragdoll's blast death
constexpr float kRagdollBlastMax = 4.5f;
constexpr float kDeadBlastMin = 4.5f;  // the same for a dead-body model
constexpr float kDeadBlastMax = 7.5f;
constexpr float kDeadPush = 10.0f;        // the dead-body model's push from the shot
constexpr float kDeathCastRadius = 0.2f;  // the shot's line, followed into the dead-body model
constexpr float kDeathCastLength = 750.0f;
constexpr const char* kChestName = "Chest";

// The behaviour's own animator wins; the root's is the fallback and may be null, so callers test
// the result.
Animator* animatorOf(const AI* ai, const SceneObject& root) {
    if (ai)
        if (Animator* a = ai->AnimatorComponent.get()) return a;
    return root.get<Animator>();
}

const CapsuleCollider* playerCapsule(const AI* ai) {
    const FPSRigidBodyWalker* walker = ai ? ai->FPSWalker.get() : nullptr;
    return walker ? walker->capsule.get() : nullptr;
}

// Measuring from a point 2.5 below the blast tilts the push upwards: a body level with the blast
// and 2.5 away is pushed at 45 degrees. Distance changes the direction only, not the strength. A
// body exactly on the lowered point has no direction and gets no push, which avoids dividing by
// zero.
glm::vec3 blastPush(glm::vec3 at, glm::vec3 blast, float strength) {
    const glm::vec3 away = at - (blast + glm::vec3(0.0f, -kBlastDepth, 0.0f));
    const float length = glm::length(away);
    return length > 0.0f ? away / length * strength : glm::vec3(0.0f);
}

void setShown(const ObjectHandle& handle, bool shown) {
    if (SceneObject* o = handle.get()) o->setActive(shown);
}

}  // namespace

void CharacterDamage::onEnable() {
    myTransform = object();
    RemoveBodyComponent = object().get<RemoveBody>();
    sloMoDeathChance = std::clamp(sloMoDeathChance, 0.0f, 1.0f);
    // A living character is never cleared away, whatever `removeBody` says: its death arms the timer.
    if (RemoveBody* removal = RemoveBodyComponent.get()) removal->setEnabled(false);
    if (!AIComponent) AIComponent = object().get<AI>();
    if (AI* ai = AIComponent.get()) {
        // Body parts reach this component through the behaviour's handle, so an empty one is
        // filled here and one already set is left alone.
        if (!ai->CharacterDamageComponent) ai->CharacterDamageComponent = this;
        // A list that already has entries is kept, so enabling again adds no duplicates. The death
        // code uses it to stop the corpse colliding with the player and with its own dropped gun.
        if (ai->colliders.empty()) {
            std::vector<Collider*> found;
            object().getAllInChildren(found);
            for (Collider* c : found) ai->colliders.emplace_back(c);
        }
    }
    // Whatever points the character has now count as full health, on a later enable too.
    initialHitPoints = hitPoints;
    std::vector<RigidBody*> found;
    object().getAllInChildren(found);
    bodies.clear();
    for (RigidBody* b : found) bodies.emplace_back(b);
    healthBar = object().get<HealthBar>();
    // The living set-up is in place from the start, so a death before the first frame still ragdolls.
    if (bodies.size() > 1 && !ragdollActive && !ragdollState) livingSetUp(object().get<CharacterBody>());
}

void CharacterDamage::listFields(FieldVisitor& f) const {
    f.field("hitPoints", hitPoints);
    f.field("initialHitPoints", initialHitPoints);
    f.field("ragdollActive", ragdollActive);
    f.field("removeBody", removeBody);
    f.field("bodyStayTime", bodyStayTime);
    f.field("gunObj", gunObj);
    f.field("gunInst", gunInst);
    f.field("dead", dead);
}

void CharacterDamage::ApplyDamage(const DamageInfo& hit) {
    // A dead character takes no more hits, so the death runs once and the killing hit's stored
    // data stays intact until the ragdoll switch reads it.
    if (hitPoints <= 0.0f) return;
    AI* ai = AIComponent.get();
    // The share is taken before this hit is subtracted. With 100 as full health, a hit from 100 to
    // 60 does not turn the character; the next one finds 0.6 and does. Testing that full health is
    // above 0 guards the division.
    if (ai && !ai->damaged && !ai->huntPlayer && initialHitPoints > 0.0f &&
        hitPoints / initialHitPoints < kRetaliationShare && hit.attacker && !hit.isExplosion)
        retaliate(hit, *ai);

    // A hit that kills by itself is settled first, so it never starts the backstab's slow motion.
    // Below that the factor of 32 applies: from 100 points, a backstab of 3 takes 96 and leaves 4,
    // while one of 4 leaves -28, which counts as dead further down.
    if (hitPoints - hit.damage <= 0.0f) {
        hitPoints = 0.0f;
    } else if (ai && backstab(*ai)) {
        hitPoints -= kBackstabFactor * hit.damage;
        if (sloMoBackstab) bulletTime(sloMoBackstabTime);
    } else {
        hitPoints -= hit.damage;
    }

    // The cast drops the fraction, so a living character with 0.6 points left shows 0.
    if (HealthBar* bar = healthBar.get()) bar->SetValue(static_cast<int>(hitPoints));
    // Stored ahead of the listeners and the death code, which works from these members rather than
    // from the hit.
    attackerPos2 = hit.attackerPos;
    attackDir2 = hit.attackDir;
    explosionCheck = hit.isExplosion;
    if (ai) ai->attackedTime = static_cast<float>(time().now());
    if (hitPoints > 0.0f) return;

    // Listeners run while the character is still registered and its behaviour not yet shut down.
    // They must not add to or remove from `onDie`, as that could invalidate this loop.
    for (const std::function<void()>& listener : onDie)
        if (listener) listener();
    if (ai)
        if (AudioSource* voice = ai->vocalFx.get()) voice->stop();
    if (hit.isPlayer && engine().random().value() <= sloMoDeathChance) bulletTime(sloMoDeathTime);

    if (bodies.size() > 1) {
        if (!ragdollActive) RagDollDie(hit.hitBody, hit.bodyForce);
    } else {
        Die();
    }
}

// Sets `damaged` only when a new target is taken. An ignored hit leaves it clear, so a later hit
// from someone else can still turn the character.
void CharacterDamage::retaliate(const DamageInfo& hit, AI& ai) {
    if (hit.isPlayer) {
        if (ai.ignoreFriendlyFire) return;
        const FPSRigidBodyWalker* walker = ai.FPSWalker.get();
        const NPCRegistry* registry = ai.NPCRegistryComponent.get();
        // The walker's object is preferred, then the registry's player; the hit's attacker serves
        // only when both are absent.
        ai.target = walker     ? ObjectHandle(walker->object())
                    : registry ? registry->playerTransform
                               : hit.attacker;
        const CapsuleCollider* capsule = playerCapsule(&ai);
        // A capsule 2 units high gives an aim height of 0.5.
        ai.targetEyeHeight = capsule ? kPlayerAimShare * capsule->height() : 0.0f;
        ai.playerAttacked = true;
        // Cleared so that a former opponent's behaviour does not stay paired with the player as
        // target.
        ai.TargetAIComponent = Handle<AI>();
        ai.damaged = true;
        return;
    }
    SceneObject* attacker = hit.attacker.get();
    AI* other = attacker ? attacker->get<AI>() : nullptr;
    if (!other || other->factionNum == ai.factionNum) return;
    ai.target = hit.attacker;
    ai.TargetAIComponent = other;
    ai.targetEyeHeight = other->eyeHeight;
    ai.damaged = true;
}

// Needs the player behind and the current weapon either with a swing delay above 0 or with its
// melee active. A missing weapon means no backstab.
bool CharacterDamage::backstab(const AI& ai) const {
    if (!ai.playerIsBehind) return false;
    const PlayerWeapons* arsenal = ai.PlayerWeaponsComponent.get();
    const WeaponBehavior* weapon = arsenal ? arsenal->CurrentWeaponBehaviorComponent.get() : nullptr;
    return weapon && (weapon->meleeSwingDelay > 0.0f || weapon->meleeActive);
}

// The routine is started on the player, not here, because Die() may destroy this object. If a link
// on the way to the player is missing, there is no slow motion.
void CharacterDamage::bulletTime(float duration) const {
    const AI* ai = AIComponent.get();
    const PlayerWeapons* arsenal = ai ? ai->PlayerWeaponsComponent.get() : nullptr;
    FPSPlayer* hub = arsenal ? arsenal->FPSPlayerComponent.get() : nullptr;
    if (hub) hub->startRoutine("ActivateBulletTime", hub->ActivateBulletTime(duration));
}

void CharacterDamage::playDieSound() const {
    if (dieSound)
        PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1.0f, 1.0f, 1.0f, 1.0f,
                                   kDieSoundMaxDistance);
}

void CharacterDamage::countHeadShot() const {
    if (!headShotHit) return;
    Level_Manager::IsHeadshot = true;
    ++Level_Manager::headSots;
}

void CharacterDamage::unregister(AI& ai) const {
    if (!ai.NPCRegistryComponent)
        if (SceneObject* manager = scene().findByName(kNpcManagerName))
            ai.NPCRegistryComponent = manager->get<NPCRegistry>();
    // The kill icon reads the head-shot flag when the kill is counted, so it is raised first.
    countHeadShot();
    if (NPCRegistry* registry = ai.NPCRegistryComponent.get()) registry->UnregisterNPC(ai);
}

// Sets the stay time and the starting moment before enabling, so the countdown begins at the death
// and not at an older time.
void CharacterDamage::armRemoval(RemoveBody* removal) const {
    if (!removal) return;
    if (!removeBody) {
        removal->setEnabled(false);
        return;
    }
    removal->bodyStayTime = bodyStayTime;
    removal->startTime = static_cast<float>(time().now());
    removal->setEnabled(true);
}

void CharacterDamage::RagDollDie(const Handle<RigidBody>& hitBody, float /*bodyForce*/) {
    playDieSound();
    AI* ai = AIComponent.get();
    if (ai) unregister(*ai);
    if (Animator* animator = animatorOf(ai, object())) animator->setEnabled(false);
    // With `ragdollState` still true from the living set-up, this makes onFrame() call
    // ragdollSwitch().
    ragdollActive = true;
    if (ai) {
        if (Component* attack = ai->NPCAttackComponent.get()) attack->setEnabled(false);
        ai->stopAllRoutines();
        if (NavAgent* agent = ai->agent.get()) agent->setEnabled(false);
        // LocationDamage tells a corpse from a living character by this disabled behaviour.
        ai->setEnabled(false);
    }
    // The push rides the switch to the ragdoll in the next frame, on the struck limb.
    killingBody = hitBody;
    armRemoval(RemoveBodyComponent.get());
}

void CharacterDamage::Die() {
    playDieSound();
    AI* ai = AIComponent.get();
    if (ai) {
        unregister(*ai);
        if (NavAgent* agent = ai->agent.get()) agent->isStopped = true;
        ai->stopAllRoutines();
    }
    if (!deadReplacement) {
        // It stays standing, but nothing of it acts any more.
        if (ai) {
            if (Component* attack = ai->NPCAttackComponent.get()) attack->setEnabled(false);
            ai->setEnabled(false);
        }
        return;
    }

    SceneObject& body = *scene().spawn(deadReplacement, transform().position(), transform().rotation()).get();
    dead = body;
    // From here on the handle means the dead model's timer, so the armRemoval() at the end acts on
    // the new body and not on the one destroyed below.
    RemoveBodyComponent = body.get<RemoveBody>();
    CopyTransformsRecurse(object(), body);

    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (const CapsuleCollider* capsule = playerCapsule(ai); capsule && physics) {
        std::vector<Collider*> parts;
        body.getAllInChildren(parts);
        for (const Collider* c : parts) physics->ignoreCollision(*c, *capsule);
    }

    // The living character goes first, so the shot's line below meets the dead model, not it.
    SceneObject* gone = notParent ? object().parent() : &object();
    // Null when the parent should go but there is none; nothing is destroyed then.
    if (gone) scene().destroy(*gone);

    Hit struck;
    RigidBody* inLine = nullptr;
    if (physics &&
        physics->sphereCast(attackerPos2, kDeathCastRadius, attackDir2, struck, kDeathCastLength, raymask))
        inLine = struck.body.get();
    if (inLine && attackDir2.x != 0.0f) {
        inLine->addForce(attackDir2 * kDeadPush, ForceMode::Impulse);
    } else {
        // Without a push along the shot's line, a blast pushes each piece with its own random
        // strength, while a shot pushes only a piece named "Chest", straight away from the
        // attacker.
        std::vector<RigidBody*> pieces;
        body.getAllInChildren(pieces);
        Random& random = engine().random();
        const glm::vec3 position = transform().position();
        for (RigidBody* piece : pieces) {
            if (explosionCheck) {
                piece->addForce(blastPush(position, attackerPos2, random.range(kDeadBlastMin, kDeadBlastMax)),
                                ForceMode::Impulse);
            } else if (piece->object().name == kChestName) {
                const glm::vec3 away = position - attackerPos2;
                if (glm::length(away) > 0.0f)
                    piece->addForce(glm::normalize(away) * kDeadPush, ForceMode::Impulse);
            }
        }
    }
    armRemoval(RemoveBodyComponent.get());
}

// A destination child with no namesake keeps its own pose, and so does everything below it. Among
// source children sharing a name, the first one is used.
void CharacterDamage::CopyTransformsRecurse(const SceneObject& source, SceneObject& destination) {
    destination.transform.setPosition(source.transform.position());
    destination.transform.setRotation(source.transform.rotation());
    for (SceneObject* child : destination.children()) {
        for (const SceneObject* match : source.children()) {
            if (match->name != child->name) continue;
            CopyTransformsRecurse(*match, *child);
            break;
        }
    }
}

// The two flags differ once a set-up is in place: active false with state true is living, the
// reverse is a fallen ragdoll. Equal flags mean a change is due, both false for the living set-up
// and both true for the switch, so each runs once per change.
void CharacterDamage::onFrame() {
    if (bodies.size() <= 1) return;
    CharacterBody* body = object().get<CharacterBody>();
    if (!ragdollActive && !ragdollState)
        livingSetUp(body);
    else if (ragdollActive && ragdollState)
        ragdollSwitch(body);
}

// Kinematic bodies leave the pose to the animator, which is why they are set before it is enabled.
void CharacterDamage::livingSetUp(CharacterBody* body) {
    if (body) {
        if (body->isRagdoll()) body->becomeKinematic();
    } else {
        for (const Handle<RigidBody>& b : bodies)
            if (RigidBody* rb = b.get()) rb->setKinematic(true);
    }
    if (Animator* animator = animatorOf(AIComponent.get(), object())) animator->setEnabled(true);
    if (gunObj) {
        setShown(gunObj, true);
        // The hand shows its weapon again, so the dropped copy goes.
        if (SceneObject* dropped = gunInst.get()) scene().destroy(*dropped);
        gunInst = ObjectHandle();
    }
    ragdollState = true;
}

void CharacterDamage::ragdollSwitch(CharacterBody* body) {
    AI* ai = AIComponent.get();
    // The animator stops first, or it would keep writing its pose over the physics.
    if (Animator* animator = animatorOf(ai, object())) animator->setEnabled(false);
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    const CapsuleCollider* capsule = playerCapsule(ai);
    if (ai && physics && capsule && capsule->object().activeInHierarchy())
        for (const Handle<Collider>& c : ai->colliders)
            if (const Collider* own = c.get()) physics->ignoreCollision(*own, *capsule);

    RigidBody* struck = killingBody.get();
    if (body) {
        // A struck body that is no limb, or a blast, gives a plain ragdoll without the single-limb
        // push.
        const std::optional<Limb> limb = struck ? body->limbOf(struck->object()) : std::nullopt;
        if (limb && !explosionCheck)
            body->becomeRagdoll(*limb, attackDir2 * attackForce, struck->object().transform.position());
        else
            body->becomeRagdoll();
    } else {
        // Bodies leave the kinematic state before the impulse, since a kinematic body does not
        // respond to forces.
        for (const Handle<RigidBody>& b : bodies)
            if (RigidBody* rb = b.get()) rb->setKinematic(false);
        if (struck && !explosionCheck) struck->addForce(attackDir2 * attackForce, ForceMode::Impulse);
    }
    if (explosionCheck) {
        Random& random = engine().random();
        // Measured from the root, so the limbs share one direction and differ only in strength.
        const glm::vec3 position = transform().position();
        for (const Handle<RigidBody>& b : bodies)
            if (RigidBody* rb = b.get())
                rb->addForce(
                    blastPush(position, attackerPos2, random.range(kRagdollBlastMin, kRagdollBlastMax)),
                    ForceMode::Impulse);
    }
    dropGun(ai);
    ragdollState = false;
}

// The held model is hidden even when there is no pickup to drop; with nothing in the hand, nothing
// is spawned.
void CharacterDamage::dropGun(AI* ai) {
    SceneObject* held = gunObj.get();
    if (!held) return;
    held->setActive(false);
    if (!gunItem) return;
    const glm::vec3 at = held->transform.position();
    const glm::quat turned = held->transform.rotation() * eulerToQuat(gunItemRotation);
    SceneObject* gun = scene().spawn(gunItem, at + transform().forward() * kGunDropForward, turned).get();
    gunInst = gun;
    if (!gun) return;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    // The gun appears close to the body, so their collisions are switched off to keep them from
    // knocking each other away.
    if (const Collider* gunCollider = gun->getInChildren<Collider>(); gunCollider && physics && ai)
        for (const Handle<Collider>& c : ai->colliders)
            if (const Collider* own = c.get()) physics->ignoreCollision(*own, *gunCollider);
    if (gunStayTime > 0.0f)
        if (WeaponPickup* pickup = gun->get<WeaponPickup>())
            pickup->startRoutine("DestroyWeapon", pickup->DestroyWeapon(gunStayTime));
}

}  // namespace precinct
