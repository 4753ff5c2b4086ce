// The one place the behaviour reaches into the attack component.
#include "npc/ai.h"

#if __has_include("npc/npc_attack.h")
#include "npc/npc_attack.h"
#define PRECINCT_HAS_NPC_ATTACK 1
#endif

namespace precinct {

void AI::fireAttack() {
#ifdef PRECINCT_HAS_NPC_ATTACK
    if (!NPCAttackComponent) NPCAttackComponent = object().get<NPCAttack>();
    if (NPCAttack* attack = NPCAttackComponent.get()) attack->Fire();
#endif
}

}  // namespace precinct
