#pragma once
// The scene's register of non-player characters, on the object named "NPC Manager": the list the
// level manager counts, the one place kills are counted, the target search the characters use and
// the player's group move order.
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

inline constexpr const char* kNpcManagerName = "NPC Manager";

class AI;
class FPSRigidBodyWalker;

class NPCRegistry : public Component {
public:
    // The behaviour component (AI) of every character that has started and not yet died, in start
    // order.
    std::vector<Handle<Component>> Npcs;

    // Found at start from the main camera's view component; scene-set until then.
    ObjectHandle playerObj;
    ObjectHandle playerTransform;
    Handle<FPSRigidBodyWalker> FPSWalker;

    // Working values of the last target search.
    float nearestNpcDist = 0.0f;
    float NpcDist = 0.0f;
    float playerDist = 0.0f;
    float playerDistMod = 0.0f;

    void onStart() override;

    // A starting character lists itself; a second call for the same one is ignored.
    void RegisterNPC(AI& npc);
    // A dying character leaves the list. Each entry that is `NpcAI` is removed and counted as one
    // kill (Level_Manager.deathCount, then Level_Manager.OnDeath); one not listed counts nothing.
    void UnregisterNPC(AI& NpcAI);

    // Points `NpcAIcomponent` at the nearest hostile character within `distance`, or at the player
    // (faction permitting, within the stance-shortened distance and nearer than any such character;
    // always for a hunter). Characters whose object is inactive or whose AI is disabled (dead, or not
    // yet going) are passed over. `NPC` is the searcher's object and is not read.
    void FindClosestTarget(SceneObject* NPC, AI& NpcAIcomponent, glm::vec3 myPos, float distance,
                           int myFaction);

    // The player's move order to the point `point`: every listed friendly character (faction 1)
    // that follows the player or already has an ordered move, and does not lead the player, runs
    // there and stops following. The spoken acknowledgement comes with the characters' voice source.
    void MoveFolowingNpcs(glm::vec3 point);

private:
    void targetPlayer(AI& npc) const;
};

}  // namespace precinct
