#pragma once
// The scene's register of non-player characters, on the object named "NPC Manager". For now the
// list the level manager counts and the player's group move order; kill counting and target search
// complete it.
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

inline constexpr const char* kNpcManagerName = "NPC Manager";

class NPCRegistry : public Component {
public:
    // The behaviour component (AI) of every character that has started and not yet died, in start
    // order.
    std::vector<Handle<Component>> Npcs;

    // The player's move order to the point `point`: every listed friendly character (faction 1)
    // that follows the player or already has an ordered move, and does not lead the player, runs
    // there and stops following. The spoken acknowledgement comes with the characters' voice source.
    void MoveFolowingNpcs(glm::vec3 point);
};

}  // namespace precinct
