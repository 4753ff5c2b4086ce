#pragma once
// The player as the level manager needs it: the body tagged "Player" with FPSPlayer and the main
// camera, and the weapon root "playerWeapons" with one weapon object per slot.
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "weapons/player_weapons.h"

namespace precinct {

class Scene;

// The slots, by number; slot 0 is empty hands. The shop sells slots 4, 3, 6 and 7.
inline constexpr const char* kWeaponSlotNames[] = {
    "Empty Hands", "Knife", "Pistol", "Shotgun", "MP5", "AK47", "Sniper Rifle", "M4", "Frag Grenade",
};

struct PlayerRig {
    ObjectHandle player;
    Handle<PlayerWeapons> weapons;
};

PlayerRig buildPlayerRig(Scene& scene);

}  // namespace precinct
