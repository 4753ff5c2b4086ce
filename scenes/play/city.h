#pragma once
// The city of the play scene: twenty districts, the map sections L1 ... L20, each inactive as built,
// and the missions' start points RL1 ... RL20. Built from a fixed seed: every load is identical.
//
// Inside district Ln (names are paths below it):
//   Ground                  the district's extent; its collider is the street level
//   Streets, Pavements      the crossing streets and the four raised blocks between them
//   Buildings, Props        what the district's kind puts there
//   NPC Markers/NPC k       where mission n's characters stand, as many as its kill target
//   Patrol Route/Waypoint k the loop they walk around the crossing
//   Characters/<Faction> k  the mission's characters (scenes/play/characters.h): an enemy on every
//                           marker, and the friendly soldiers beside the start point
//   Boundary                the closed ring of buildings and road blocks along the district's edge
//
// Every static collider carries the surface tag of what it is made of, which picks the impact and
// footstep a hit on it makes: streets, pavements and masonry "Stone", cars, lamp posts and steel sheds
// "Metal", crates, benches, trunks and doors "Wood", shop windows, car cabins and glass towers
// "Glass", lawns "Dirt". Each kind of prop sets its tag where it is built (street_props, the
// district kinds, the boundary ring).
#include <array>

#include "flow/mission_table.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class Scene;

inline constexpr const char* kNpcMarkersName = "NPC Markers";
inline constexpr const char* kPatrolRouteName = "Patrol Route";
inline constexpr const char* kCharactersName = "Characters";
inline constexpr const char* kDistrictGroundName = "Ground";
inline constexpr const char* kBoundaryName = "Boundary";

struct City {
    std::array<ObjectHandle, kMissionCount> sections;     // Ln at index n - 1
    std::array<ObjectHandle, kMissionCount> startPoints;  // RLn at index n - 1
};

City buildCity(Scene& scene);

}  // namespace precinct
