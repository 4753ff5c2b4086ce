#pragma once
// Builds a tiled Detour navigation mesh from NavGeometry with Recast. Private to platform/navigation.
#include <memory>

#include "platform/navigation/nav_build_settings.h"
#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_geometry.h"

class dtNavMesh;

namespace precinct {

struct NavMeshFree {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshFree>;

struct NavMeshBuild {
    NavMeshPtr mesh;    // null when no walkable polygon came out
    int triangles = 0;  // surface triangles on walkable layers that took part
    int solids = 0;     // boxes, spheres and capsules on walkable layers that took part
    int skipped = 0;    // inputs on walkable layers left out as non-finite or of no size
    int tiles = 0;      // tiles holding at least one polygon
    int polygons = 0;
    const char* failure = nullptr;  // set when the build could not run at all
};

// Geometry is read in world space and built at the frame's origin offset.
NavMeshBuild buildNavMesh(const NavGeometry& geometry, const NavBuildSettings& settings,
                          const NavFrame& frame);

}  // namespace precinct
