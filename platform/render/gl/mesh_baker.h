#pragma once
// Places a shape in the world for a batch: positions and normals through the object's world
// matrix, the material colours per part times the vertex shade, texture coordinates scaled to metres.
#include <span>

#include <glm/glm.hpp>

#include "platform/render/gl/batch_geometry.h"
#include "platform/render/gl/mesh_shapes.h"
#include "platform/render/material.h"

namespace precinct {

class Transform;

// The object's local-to-world matrix in the game's frame, parents' scales included.
glm::mat4 worldMatrix(const Transform& transform);

// Appends the shape to `out` (its indices offset to the appended vertices); false, appending
// nothing, when it does not fit the capacities. `materials` is never empty.
bool bakeMesh(const MeshShape& shape, const glm::mat4& world, std::span<const Material> materials,
              BatchGeometry& out);

}  // namespace precinct
