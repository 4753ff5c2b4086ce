#pragma once
// The player's arsenal. For now only the slots and the starting slot, which the level manager writes
// before the arsenal starts; weapon switching completes it.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class PlayerWeapons : public Component {
public:
    // Slot selected at start; written by Level_Manager from the saved shop choice.
    int firstWeapon = 0;
    // The weapon objects by slot number; slot 0 is empty hands. Each carries a WeaponBehavior.
    std::vector<ObjectHandle> weaponOrder;
};

}  // namespace precinct
