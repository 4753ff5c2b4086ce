#pragma once
// Baked triangles grouped for drawing: one draw call per range. A range holds everything with the
// same layer, texture and blending whose object stands in the same cell of the ground, so a camera's
// layer mask picks ranges, never single meshes, and the cells outside its view are skipped.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/gl/gpu_vertex.h"
#include "platform/render/gl/texture_kind.h"

namespace precinct {

// The side of a cell, in metres: a district of 130 m spans a few, so a view skips most of what is
// behind it while the district still draws in tens of calls, not hundreds.
inline constexpr float kBatchCellSize = 50.0f;

// The cell of the ground plane (x, z) a point stands in, packed so that cells sort in a fixed order.
std::uint32_t batchCell(glm::vec3 point);

struct BatchKey {
    bool transparent = false;  // first, so opaque ranges sort (and draw) before blended ones
    bool additive = false;     // blended by adding light rather than over by alpha
    bool decal = false;        // lies on a surface: drawn with a depth offset towards the camera
    std::uint8_t layer = 0;
    TextureKind texture = TextureKind::None;
    std::uint32_t cell = 0;
    friend auto operator<=>(const BatchKey&, const BatchKey&) = default;
};

struct DrawRange {
    BatchKey key;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    glm::vec3 low{0.0f};  // world-space bounds of the range's vertices
    glm::vec3 high{0.0f};
};

// Vertices and indices within fixed capacities: a mesh that would not fit is refused whole.
struct BatchGeometry {
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;  // absolute into `vertices`
    std::vector<DrawRange> ranges;       // in key order, one per key present, none empty
    std::size_t vertexCapacity = 0;
    std::size_t indexCapacity = 0;

    // Empties the geometry and fixes its capacities, reserving them (the only allocation).
    void reset(std::size_t vertexLimit, std::size_t indexLimit, std::size_t rangeLimit);
    void clear();
    bool fits(std::size_t vertexCount, std::size_t indexCount) const {
        return vertices.size() + vertexCount <= vertexCapacity &&
               indices.size() + indexCount <= indexCapacity;
    }
    // Starts or extends the range for `key` with the mesh just appended from `firstIndex` and
    // `firstVertex` on; meshes must arrive in key order.
    void noteMesh(BatchKey key, std::size_t firstIndex, std::size_t firstVertex);
};

}  // namespace precinct
