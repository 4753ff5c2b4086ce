// What a character notices: the player's shots, the player's lean, targets in sight, and the
// closest hostile when nothing is in sight.
#include <cmath>

#include "npc/ai.h"
#include "npc/npc_registry.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

// Decides in one pass whether the current target is heard, seen or lost, and leaves the answer in
// members that the behaviour routines read afterwards. A pass first drops a dead target, then lets
// the player's gunfire or lean choose the target, and only then tests range, field of view and the
// sight ray. Most stages can end the pass early, so their order matters: hearing a shot, for
// instance, skips the sight test. Choosing a new hostile is a separate step, handed to the
// registry.
constexpr float kBlindAfterSpawn = 1.0f;  // seconds
constexpr float kSearchTime = 6.0f;       // seconds a lost or heard target is searched for
constexpr float kBehindDot = -0.45f;      // facing · direction to the player below this: behind
constexpr float kLeanDistance = 2.0f;

bool isPartOf(const SceneObject* object, const SceneObject& whole) {
    return object && (object == &whole || object->isChildOf(whole));
}

}  // namespace

// Updates `target`, `targetVisible`, `heardPlayer`, `heardTarget` and `timeout` in place; callers
// read those, as nothing is returned.
void AI::CanSeeTarget() {
    const float now = static_cast<float>(time().now());
    if (now < spawnTime + kBlindAfterSpawn) return;

    const bool goneObject = target && !target->activeInHierarchy();
    if (goneObject || targetNpcGone()) {
        target.reset();
        TargetAIComponent.reset();
        targetVisible = false;
        heardTarget = false;
        return;
    }

    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const SceneObject* player = playerObj.get();
    const float capsuleHeight = playerCapsuleHeight();
    if ((factionNum != 1 || playerAttacked) && player && capsuleHeight > 0.0f) {
        const glm::vec3 chest = player->transform.position() + upVec * (0.25f * capsuleHeight);
        const float d = glm::length(eyePosition() - chest);
        // A character busy with another NPC is not drawn away by the player's gunfire.
        const bool targetFree = !target || targetIsPlayer() || targetIsLeanObject();
        if (!PlayerWeaponsComponent.get())
            WeaponBehaviorComponent.reset();
        else
            WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
        const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
        const float dropTime = walker ? walker->dropTime : 0.0f;
        // A shot stays audible for 2 s after `shootStartTime`: fired at 10.0, it can be noticed
        // until 12.0. Hearing is off until 2.5 s after the walker's `dropTime`, and `heardPlayer`
        // keeps one alarm from being raised twice.
        if (!heardPlayer && !huntPlayer && dropTime + 2.5f < now && d < listenRange && targetFree && weapon &&
            weapon->shootStartTime + 2.0f > now && !weapon->silentShots) {
            if (targetIsLeanObject()) {
                targetEyeHeight = 0.0f;
                pursueTarget = true;
            } else {
                targetThePlayer();
            }
            timeout = now + kSearchTime;
            heardPlayer = true;
            return;
        }
        if (huntPlayer) targetThePlayer();
        if (d < attackRangeAmt && walker) {
            const float lean = std::abs(walker->leanAmt);
            // Beyond 2 m an alerted character aims at the lean object instead of the body; the
            // check below switches back once the player is close or upright.
            if (d > kLeanDistance && lean > 0.1f && targetIsPlayer() && (hitRecently() || heardPlayer) &&
                walker->leanObj) {
                target = walker->leanObj;
                targetEyeHeight = 0.0f;
            }
            if ((d < kLeanDistance || lean < 0.1f) && targetIsLeanObject()) targetThePlayer();
        }
    }

    if (!targetIsPlayer() && !targetIsLeanObject()) {
        if (!target || !TargetAIComponent || !TargetAIComponent->isActiveAndEnabled()) {
            targetVisible = false;
            return;
        }
    }

    const SceneObject& seen = *target;
    const glm::vec3 eye = eyePosition();
    targetPos = seen.transform.position() + seen.transform.up() * targetEyeHeight;
    targetDistance = glm::length(targetPos - eye);
    // A target exactly at the eye has no direction, so facing stands in and the division by zero
    // is avoided.
    targetDirection = targetDistance > 0.0f ? (targetPos - eye) / targetDistance : transform().forward();
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }

    hitCount = 0;
    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        hitCount = physics->raycastAll(eye, targetDirection, hits, targetDistance, searchMask);
    sightBlocked = false;

    // The blind spot behind applies only to an unalerted character and a player who is not
    // sprinting. A recent hit, a heard shot or search time still running lifts it.
    if (!huntPlayer && timeout < now && !hitRecently() && !heardPlayer && targetIsPlayer() &&
        !(walker && walker->sprintActive)) {
        // -0.45 is about 117° off the facing: a player at 120° (dot -0.5) goes unnoticed, one at
        // 110° (-0.34) goes on to the ray result.
        if (glm::dot(targetDirection, transform().forward()) < kBehindDot) {
            sightBlocked = true;
            playerIsBehind = true;
            targetVisible = false;
            return;
        }
    }
    playerIsBehind = false;

    // Hits come nearest first, so the first one that is not the character's own body decides: own
    // collider, wall, target means blocked at the wall. With no such hit, sight counts as clear.
    for (int i = 0; i < hitCount; ++i) {
        const SceneObject* struck = hits[i].object();
        if (!struck) continue;
        if (isPartOf(struck, seen)) {
            attackHit = hits[i];
            break;
        }
        if (!isPartOf(struck, object())) {
            sightBlocked = true;
            break;
        }
    }

    if (!sightBlocked) {
        targetVisible = true;
        pursueTarget = targetIsLeanObject();
        return;
    }
    targetVisible = false;
    // A hidden NPC target still gives itself away while its `attackTime` is ahead of the clock and
    // it is within `listenRange`.
    if (const AI* other = TargetAIComponent.get();
        other && !huntPlayer && other->attackTime > now &&
        glm::length(other->transform().position() - transform().position()) < listenRange) {
        timeout = now + kSearchTime;
        heardTarget = true;
    }
}

void AI::findClosestTarget(float distance) {
    if (NPCRegistry* registry = NPCRegistryComponent.get())
        registry->FindClosestTarget(&object(), *this, transform().position(), distance, factionNum);
}

}  // namespace precinct
