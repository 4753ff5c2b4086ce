// The one place the behaviour reaches into the attack component.
#include "npc/ai.h"

#include "npc/npc_attack.h"
#include "platform/scene_object.h"

namespace precinct {

void AI::fireAttack() {
    if (!NPCAttackComponent) NPCAttackComponent = object().get<NPCAttack>();
    if (NPCAttack* attack = NPCAttackComponent.get()) attack->Fire();
}

}  // namespace precinct
