#pragma once
// What blows up and breaks in a district: explosive barrels, glass panes and wooden crates on the
// pavements beside the streets in every district, and in the missions of kHazardMissions a small
// minefield and a burning oil spill besides. Everything stands on the pavement, clear of the
// streets' middles where the characters stand and patrol, and more than kHazardClearance metres from
// the start point. No instant-death volume is placed: one would take characters away uncounted.
//
// Inside district Ln (names are paths below it):
//   Hazards/Barrel k, Hazards/Glass k, Hazards/Crate k
//   Hazards/Mine k (with its trigger volume "Radius"), Hazards/Fire    in the hazard missions
#include <array>

namespace precinct {

class Random;
class Scene;
class SceneObject;

inline constexpr const char* kHazardsName = "Hazards";
inline constexpr std::array<int, 4> kHazardMissions = {5, 10, 15, 20};
inline constexpr float kHazardClearance = 15.0f;

// Builds the hazards of district `section` under `district`.
void buildDistrictHazards(Scene& scene, SceneObject& district, int section);

}  // namespace precinct
