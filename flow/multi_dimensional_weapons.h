#pragma once
// One weapon of the third-person model: its meshes in hand, in the off hand and on the back, its
// muzzle flash, and where its smoke and shells leave it.
#include "platform/handle.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"

namespace precinct {

struct MultiDimensionalWeapons {
    ObjectHandle weaponObject;
    ObjectHandle weaponObject2;
    ObjectHandle weaponObjectBack;
    Handle<MeshRenderer> muzzleFlashRenderer;
    ObjectHandle muzzleSmokePos;
    ObjectHandle shellEjectPos;
};

}  // namespace precinct
