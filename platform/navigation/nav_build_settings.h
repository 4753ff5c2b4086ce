#pragma once
// How a navigation mesh is built: what counts as walkable ground and the voxel grid Recast works on.
// One set per scene: the navigation service resets it to these defaults whenever a scene unloads.
#include "common/layers.h"

namespace precinct {

struct NavBuildSettings {
    // Static geometry on these layers takes part in the mesh (as ground and as obstacles); anything
    // else is ignored. By default every layer but the player's, the NPCs', shells, the screen fade and
    // water: those are never ground.
    LayerMask walkableLayers =
        kAllLayers & ~(layerBit(layer::kPlayer) | layerBit(layer::kPlayerExtra) | layerBit(layer::kShells) |
                       layerBit(layer::kNpc) | layerBit(layer::kScreenFade) | layerBit(layer::kWater));

    // The agent the mesh is shaped for, in metres and degrees: the mesh stays agentRadius away from
    // walls, needs agentHeight of headroom, steps up ledges of maxClimb and walks slopes up to maxSlope.
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;

    // Voxel size in metres. Mesh heights, and so agents, sit up to two cellHeights above the surface
    // they were built from (the voxels round up by one, the mesh's height detail strays by up to one
    // more). Walls and drops keep agents up to two cellSizes farther off than agentRadius: the radius
    // is rounded up to whole cells, and an edge takes every cell it touches.
    float cellSize = 0.2f;
    float cellHeight = 0.05f;
    // Edge of one mesh tile, in cells. Larger tiles mean fewer, bigger build steps.
    int tileCells = 128;
};

}  // namespace precinct
