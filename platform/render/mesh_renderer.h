#pragma once
// Draws a mesh at its object's pose (scale included). Shown while active and enabled: the game hides
// and shows meshes with the component's enabled flag.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/render/material.h"

namespace precinct {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Plane, Custom };

class MeshRenderer : public Component {
public:
    MeshKind mesh = MeshKind::Box;
    std::string customMesh;  // the mesh's name when mesh is Custom
    // One per part of the mesh, never empty; the first is the one `material()` names.
    std::vector<Material> materials{Material{}};
    // The mesh moves or is a pooled copy, which the builder of its template knows: it is drawn with
    // the moving meshes and never baked into the static batches, so showing, moving or hiding it
    // never re-bakes them. False: a mesh that stays put, baked with the scene.
    bool dynamic = false;

    Material& material() { return materials.front(); }
    const Material& material() const { return materials.front(); }
};

}  // namespace precinct
