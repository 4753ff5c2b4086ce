#pragma once
// The goal of mission 4: the crime spot at the far end of the district's north street, where the
// player who walks in ends the mission without a reward (flow/level_complete.h). It lies beyond the
// farthest character marker, so it never stands in an enemy's way.
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class Level_Manager;
class Scene;

inline constexpr int kGoalMission = 4;
inline constexpr const char* kGoalName = "Goal";
inline constexpr const char* kGoalPanelName = "complete";

// Puts the goal under the mission's section and its completion panel on `panels`.
void buildGoalTrigger(Scene& scene, Level_Manager& manager, SceneObject& panels);

}  // namespace precinct
