#pragma once
// The player's weapon slots as the play scene builds them from the arsenal table: under the weapon
// root, one inactive object per row (named after it) carrying its WeaponBehavior, with
//   Model          the row's shapes, on the weapon camera's layer
//     Muzzle Flash a gun's flash (renderer off until a shot) at the muzzle
//     Shot Origin  where a gun's shots leave it
// The root gets its three audio sources (0 fire, 1 other weapon sounds, 2 alternate fire) and the
// arsenal its slots, grenade types and change sound.
#include "platform/scene.h"
#include "scenes/play/arsenal_table.h"

namespace precinct {

class PlayerWeapons;

inline constexpr const char* kWeaponModelName = "Model";
inline constexpr const char* kMuzzleFlashName = "Muzzle Flash";
inline constexpr const char* kShotOriginName = "Shot Origin";
// Where the first-person models sit in front of the camera: right of and below the eye.
inline constexpr glm::vec3 kWeaponModelOffset{0.16f, -0.17f, 0.55f};
// At the sights the row's sight point sits on the view's centre line this far ahead of the eye, metres.
inline constexpr float kSightDistance = 0.35f;
// A dropped weapon's mass, kilograms.
inline constexpr float kDroppedWeaponMass = 3.0f;

void buildArsenal(Scene& scene, SceneObject& weaponRoot, PlayerWeapons& weapons);

// The weapon's local position at the sights (zoomX/Y/ZPosition) that puts the row's sight point,
// through the model's offset, at (0, 0, kSightDistance) in front of the weapon root.
glm::vec3 sightPosition(const ArsenalRow& row);

// What a droppable row's weapon becomes when thrown away: its model at full size in the world, with
// a rigid body, a box collider around the model, tag "Usable", layer 0 and a weapon pickup for its slot.
// Empty for a row that cannot be dropped.
Template weaponDropTemplate(const ArsenalRow& row);

}  // namespace precinct
