// The fields the console's `print` and `expect field` see on a character's behaviour.
#include "npc/ai.h"
#include "platform/fields.h"

namespace precinct {

// Passes selected members to the visitor one at a time, under strings equal to the member names,
// going from role and route through movement and ranges to the live target, perception and attack
// state. Nothing is computed here, so the visitor gets the values as they stand at the call.
// Members left out, such as `spawnTime` and `attackHit`, are not reported, and renaming a member
// does not change its string.
void AI::listFields(FieldVisitor& f) const {
    f.field("factionNum", factionNum);
    f.field("huntPlayer", huntPlayer);
    f.field("standWatch", standWatch);
    f.field("patrolOnce", patrolOnce);
    f.field("walkOnPatrol", walkOnPatrol);
    f.field("waypointGroup", waypointGroup);
    f.field("firstWaypoint", firstWaypoint);
    f.field("curWayPoint", curWayPoint);
    f.field("countBackwards", countBackwards);
    f.field("followOnUse", followOnUse);
    f.field("followPlayer", followPlayer);
    f.field("leadPlayer", leadPlayer);
    f.field("orderedMove", orderedMove);
    f.field("startPosition", startPosition);
    f.field("runSpeed", runSpeed);
    f.field("walkSpeed", walkSpeed);
    f.field("speedAmt", speedAmt);
    f.field("pickNextDestDist", pickNextDestDist);
    f.field("stepInterval", stepInterval);
    f.field("randomSpawnChance", randomSpawnChance);
    f.field("spawned", spawned);
    f.field("shootRange", shootRange);
    f.field("attackRange", attackRange);
    f.field("attackRangeAmt", attackRangeAmt);
    f.field("listenRange", listenRange);
    f.field("sneakRangeMod", sneakRangeMod);
    f.field("shootAngle", shootAngle);
    f.field("eyeHeight", eyeHeight);
    f.field("target", target);
    f.field("TargetAIComponent", TargetAIComponent);
    f.field("targetVisible", targetVisible);
    f.field("targetEyeHeight", targetEyeHeight);
    f.field("targetDistance", targetDistance);
    f.field("lastVisibleTargetPosition", lastVisibleTargetPosition);
    f.field("pursueTarget", pursueTarget);
    f.field("sightBlocked", sightBlocked);
    f.field("playerIsBehind", playerIsBehind);
    f.field("heardPlayer", heardPlayer);
    f.field("heardTarget", heardTarget);
    f.field("timeout", timeout);
    f.field("damaged", damaged);
    f.field("playerAttacked", playerAttacked);
    f.field("attackedTime", attackedTime);
    // Lies ahead of the clock after an attack: `Shoot` sets it 2 s past the shot, so one fired at
    // 10.0 shows 12.0.
    f.field("attackTime", attackTime);
    f.field("attackFinished", attackFinished);
    // Both turn flags are cleared when `RotateTowards` ends.
    f.field("turning", turning);
    f.field("cancelRotate", cancelRotate);
}

}  // namespace precinct
