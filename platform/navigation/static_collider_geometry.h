#pragma once
// Navigation geometry from the physics world's static colliders: what a rebuild reads by default.
#include "common/layers.h"

namespace precinct {

class NavGeometry;
class PhysicsWorld;
class Scene;

// Adds every enabled, non-trigger static collider on an active object in `layers`, as it stands now:
// boxes, spheres and capsules as solids, meshes and terrain cells as surfaces.
void gatherStaticColliders(PhysicsWorld& physics, LayerMask layers, NavGeometry& out);

// The same for the physics world serving the scene's engine; adds nothing when there is none.
void gatherSceneStaticColliders(Scene& scene, LayerMask layers, NavGeometry& out);

}  // namespace precinct
