/*
 * Keeps the list of living characters and chooses targets from it. Characters enter through
 * RegisterNPC and leave through UnregisterNPC, which also counts the kill. FindClosestTarget scans
 * the list for the nearest hostile character, weighs it against the player found in onStart, and
 * writes its choice straight into the searcher's AI. MoveFolowingNpcs walks the same list to pass
 * on a move order.
 */
#include "npc/npc_registry.h"

#include <algorithm>

#include "flow/level_manager.h"
#include "npc/ai.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct {
namespace {

constexpr int kPlayersFaction = 1;
constexpr float kPlayerAimShare = 0.25f;  // the player's aim point: this share of the capsule's height
constexpr float kProneShare = 0.75f;      // a prone player is found this much nearer than a crouching one

// Whether a searcher of faction `mine` may pick a character of faction `theirs`.
bool hostile(int mine, int theirs) {
    // Factions 1 and 2 fight each other and faction 3. Faction 3 picks everyone but its own,
    // unknown numbers included. A searcher with any other number picks no character, though it may
    // still go for the player.
    switch (mine) {
        case 1:
            return theirs == 2 || theirs == 3;
        case 2:
            return theirs == 1 || theirs == 3;
        case 3:
            return theirs != 3;
        default:
            return false;
    }
}

}  // namespace

void NPCRegistry::onStart() {
    // A player object or walker that is already set is kept; the camera is asked only when
    // playerObj is empty.
    if (!playerObj)
        if (Camera* camera = mainCamera(scene()))
            if (const CameraControl* view = camera->object().get<CameraControl>())
                playerObj = view->playerObj;
    if (SceneObject* player = playerObj.get()) {
        playerTransform = *player;
        if (!FPSWalker) FPSWalker = player->get<FPSRigidBodyWalker>();
    }
}

void NPCRegistry::RegisterNPC(AI& npc) {
    const Handle<Component> entry(&npc);
    if (std::find(Npcs.begin(), Npcs.end(), entry) != Npcs.end()) return;
    Npcs.push_back(entry);
}

void NPCRegistry::UnregisterNPC(AI& NpcAI) {
    const Handle<Component> entry(&NpcAI);
    for (auto it = Npcs.begin(); it != Npcs.end();) {
        if (*it != entry) {
            ++it;
            continue;
        }
        // Erased before the kill is counted, so OnDeath finds the character already off the list.
        // OnDeath must not add to or remove from Npcs, because that would invalidate `it` in the
        // middle of the loop.
        it = Npcs.erase(it);
        ++Level_Manager::deathCount;
        Level_Manager::OnDeath();
    }
}

// Clearing TargetAIComponent is what marks the target as the player; NPCAttack::aim reads it that
// way. A capsule 2 high gives an aim height of 0.25 × 2 = 0.5, and no capsule gives 0.
void NPCRegistry::targetPlayer(AI& npc) const {
    npc.target = playerTransform;
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr;
    npc.targetEyeHeight = capsule ? kPlayerAimShare * capsule->height() : 0.0f;
    npc.TargetAIComponent = Handle<AI>();
}

void NPCRegistry::FindClosestTarget(SceneObject* /*NPC*/, AI& NpcAIcomponent, glm::vec3 myPos, float distance,
                                    int myFaction) {
    // Starting both distances at the search limit makes the strict comparisons below reject
    // anything at or past it, and a missing player as well.
    nearestNpcDist = distance;
    const SceneObject* player = playerTransform.get();
    playerDist = player ? glm::distance(myPos, player->transform.position()) : distance;
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    playerDistMod = distance;
    // Stance shortens the range only while the player has not been heard. With distance 40 and
    // sneakRangeMod 0.4, a crouching player is found within 16 and a prone one within 0.4 × 0.75 ×
    // 40 = 12.
    if (!NpcAIcomponent.heardPlayer && walker) {
        if (walker->crouched)
            playerDistMod = NpcAIcomponent.sneakRangeMod * distance;
        else if (walker->prone)
            playerDistMod = NpcAIcomponent.sneakRangeMod * kProneShare * distance;
    }

    AI* nearest = nullptr;
    for (const Handle<Component>& entry : Npcs) {
        AI* other = dynamic_cast<AI*>(entry.get());
        if (!other || other == &NpcAIcomponent) continue;
        // Only a character that is about in the scene and still going may be picked.
        if (!other->object().activeInHierarchy() || !other->enabled()) continue;
        NpcDist = glm::distance(myPos, other->transform().position());
        if (NpcDist < distance && NpcDist < nearestNpcDist && hostile(myFaction, other->factionNum)) {
            nearest = other;
            nearestNpcDist = NpcDist;
        }
    }

    // The player must be strictly nearer than the nearest hostile character; at equal distance the
    // character is chosen.
    if (myFaction != kPlayersFaction && player && playerDist < playerDistMod && playerDist < nearestNpcDist) {
        targetPlayer(NpcAIcomponent);
        return;
    }
    // A hunter that did not qualify above still gets the player, whatever the distance, the
    // faction or a nearer hostile character.
    if (NpcAIcomponent.huntPlayer) {
        targetPlayer(NpcAIcomponent);
        return;
    }
    // With nobody in range the searcher's earlier target is left untouched.
    if (!nearest) return;
    NpcAIcomponent.TargetAIComponent = nearest;
    NpcAIcomponent.targetEyeHeight = nearest->eyeHeight;
    NpcAIcomponent.target = nearest->object();
    const Transform& t = nearest->transform();
    NpcAIcomponent.lastVisibleTargetPosition = t.position() + t.up() * nearest->eyeHeight;
}

void NPCRegistry::MoveFolowingNpcs(glm::vec3 point) {
    for (const Handle<Component>& entry : Npcs) {
        AI* npc = dynamic_cast<AI*>(entry.get());
        if (!npc || npc->leadPlayer || npc->factionNum != kPlayersFaction) continue;
        // followPlayer is cleared once the order is given, so a character already sent off can be
        // redirected only while its orderedMove is set.
        if (!npc->followPlayer && !npc->orderedMove) continue;
        npc->GoToPosition(point, true);
        npc->followPlayer = false;
    }
}

}  // namespace precinct
