#pragma once
// The per-weapon component. For now only the inventory flags the level manager and the arsenal share;
// firing and ammunition complete it.
#include "platform/component.h"

namespace precinct {

class WeaponBehavior : public Component {
public:
    bool haveWeapon = false;  // the player carries this weapon
    bool cycleSelect = true;  // next, previous and direct selection may reach it
    int weaponNumber = 0;     // its slot in PlayerWeapons::weaponOrder, written when the arsenal starts
};

}  // namespace precinct
