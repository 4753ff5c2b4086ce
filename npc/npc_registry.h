#pragma once
// The scene's register of non-player characters, on the object named "NPC Manager". For now only the
// list the level manager counts; kill counting and target search complete it.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

inline constexpr const char* kNpcManagerName = "NPC Manager";

class NPCRegistry : public Component {
public:
    // The behaviour component of every character that has started and not yet died, in start order.
    std::vector<Handle<Component>> Npcs;
};

}  // namespace precinct
