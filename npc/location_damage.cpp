/*
 * Relays a hit on one body part to the character's health, putting in the part's own body and push
 * and, for the player, scaled damage. The death runs inside that call, so the code after it can
 * read the remaining hit points and add the head-shot sound and slow motion.
 */
#include "npc/location_damage.h"

#include <algorithm>

#include "npc/ai.h"
#include "npc/character_damage.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "player/fps_player.h"
#include "weapons/player_weapons.h"
#include "world/play_audio_at_pos.h"

namespace precinct {
namespace {

constexpr float kHeadShotRange = 15.0f;  // a head-shot sound is heard only for kills from nearer
constexpr float kHeadShotVolume = 0.6f;
constexpr float kHeadShotMaxDistance = 500.0f;

}  // namespace

void LocationDamage::onEnable() {
    myTransform = object();
    headShotState = false;
    thisRigidBody = object().get<RigidBody>();
    sloMoKillChance = std::clamp(sloMoKillChance, 0.0f, 1.0f);
}

void LocationDamage::ApplyDamage(const DamageInfo& hit) {
    AI* ai = AIComponent.get();
    CharacterDamage* health = ai ? ai->CharacterDamageComponent.get() : nullptr;
    if (!health) {
        logWarning("body part " + object().name + " has no reference to its NPC; hit ignored");
        return;
    }
    DamageInfo relay = hit;
    // The part's own body replaces the one in the hit, so a ragdoll's push lands on this limb.
    relay.hitBody = thisRigidBody;
    relay.bodyForce = damageForce;
    if (!hit.isPlayer) {
        health->ApplyDamage(relay);
        return;
    }
    // A player's hit of 20 with a multiplier of 3 arrives as 60.
    relay.damage = hit.damage * damageMultiplier;
    const bool head = static_cast<bool>(headShot) && !hit.isExplosion;
    // Raised only around the call, because the kill is counted inside it; left up, it would mark a
    // later body shot.
    health->headShotHit = head;
    health->ApplyDamage(relay);
    health->headShotHit = false;

    if (!headShot || headShotState || health->hitPoints > 0.0f) return;
    // Range limits only the sound and slow motion: a head-shot kill from 40 away is still counted.
    if (glm::distance(transform().position(), hit.attackerPos) >= kHeadShotRange || hit.isExplosion) return;
    PlayAudioAtPos::PlayClipAt(headShot, transform().position(), kHeadShotVolume, 0.0f, 1.0f, 1.0f,
                               kHeadShotMaxDistance);
    if (engine().random().value() <= sloMoKillChance) {
        const PlayerWeapons* arsenal = ai->PlayerWeaponsComponent.get();
        if (FPSPlayer* hub = arsenal ? arsenal->FPSPlayerComponent.get() : nullptr)
            hub->startRoutine("ActivateBulletTime", hub->ActivateBulletTime(sloMoTime));
    }
    headShotState = true;
}

void LocationDamage::onContactEnter(const Contact& contact) {
    const AI* mine = AIComponent.get();
    // Only a living character's part acts here, and only against a part whose behaviour is
    // disabled.
    if (!mine || !mine->enabled() || !contact.collider || !contact.thisCollider) return;
    const LocationDamage* other = contact.collider->object().get<LocationDamage>();
    const AI* theirs = other ? other->AIComponent.get() : nullptr;
    if (!theirs || theirs->enabled()) return;
    // A living character walks through a corpse rather than tripping on it.
    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        physics->ignoreCollision(*contact.thisCollider, *contact.collider);
}

}  // namespace precinct
