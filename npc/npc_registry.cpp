#include "npc/npc_registry.h"

#include "npc/ai.h"

namespace precinct {

void NPCRegistry::MoveFolowingNpcs(glm::vec3 point) {
    for (const Handle<Component>& entry : Npcs) {
        AI* npc = dynamic_cast<AI*>(entry.get());
        if (!npc || npc->leadPlayer || npc->factionNum != 1) continue;
        if (!npc->followPlayer && !npc->orderedMove) continue;
        npc->GoToPosition(point, true);
        npc->followPlayer = false;
    }
}

}  // namespace precinct
