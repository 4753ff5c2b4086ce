#pragma once
// What a freshly built play scene must hold for every mission to be playable and winnable. Run it
// before the first frame: mission start shows a section and an environment.
#include <string>
#include <vector>

namespace precinct {

class Scene;

// One line per problem found; empty when there is none. It reports
//   - a district Ln with fewer NPC markers than mission n's kill target (the mission could not be won),
//   - a start point RLn outside its district's ground,
//   - a section or environment active as built (mission start only ever shows them),
//   - an object the level manager refers to that is missing, not named after its field, or whose
//     name another object shares (scripts and bug reports name objects by it).
std::vector<std::string> checkPlayScene(const Scene& scene);

}  // namespace precinct
