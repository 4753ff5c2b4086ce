#include "npc/ai.h"

#include "platform/time.h"
#include "platform/transform.h"

namespace precinct {
namespace {

constexpr int kPlayersFaction = 1;
constexpr double kCommandInterval = 0.5;  // seconds between accepted use orders

}  // namespace

void AI::CommandNPC() {
    if (factionNum != kPlayersFaction || !followOnUse) return;
    if (time().now() <= commandedTime + kCommandInterval) return;
    orderedMove = false;
    cancelRotate = false;
    commandedTime = static_cast<float>(time().now());
    if (followPlayer) {
        startPosition = transform().position();
        followPlayer = false;
    } else {
        followPlayer = true;
    }
}

void AI::GoToPosition(glm::vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

}  // namespace precinct
