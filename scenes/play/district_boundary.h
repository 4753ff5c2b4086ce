#pragma once
// The edge of a district: a closed ring of solid barriers filling the band kBoundaryDepth metres deep
// inside all four sides, so nothing lets the player walk, jump or fall out of the section. Each side
// is a row of buildings in the district's own look from the corner to the kerb, and a road block
// closes the street where it meets the edge. Every piece of the ring stands on the ground (y = 0), is a
// static box on layer 0, fills the band's whole depth and tops kBoundaryMinHeight; pieces along a side
// abut without gaps, and the north and south rows reach into the corners. The road barriers in front
// of each road block are the only low pieces, and the only ones outside the band.
#include "common/random.h"
#include "scenes/play/district_layout.h"

namespace precinct {

class Scene;
class SceneObject;

inline constexpr float kBoundaryDepth = 3;  // equal to the buildings' setback: no alley behind them
inline constexpr float kBoundaryMinHeight = 6;

// Fills `boundary`, an unscaled group at the district's centre, from the district's random sequence.
void buildDistrictBoundary(Scene& scene, SceneObject& boundary, DistrictKind kind, Random& random);

}  // namespace precinct
