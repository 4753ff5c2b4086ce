#pragma once
// The scope view of every scoped weapon in the arsenal table, on the HUD canvas:
//
//   Scope <weapon>   SniperScope for that weapon, the hub, the aim component and the weapon camera
//     Scope View     hidden until the player looks through the scope: the black surround either side
//                    of the lens, the tube's rim and the crosshair; none of it takes presses
#include "scenes/play/player_rig.h"

namespace precinct {

class Scene;
class SceneObject;

void buildScopeOverlay(Scene& scene, SceneObject& canvas, const PlayerRig& rig);

}  // namespace precinct
