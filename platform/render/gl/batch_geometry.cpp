/*
 * Collects baked triangles into draw ranges. A caller fixes the capacities with reset(), appends a
 * mesh and then calls noteMesh(), which reads the ends of the arrays to see what was added. Only
 * the last range can grow, so meshes out of key order would split one key over several ranges.
 */
#include "platform/render/gl/batch_geometry.h"

#include <algorithm>
#include <cmath>

namespace precinct {

std::array<std::uint8_t, 4> packVertexColour(glm::vec4 colour) {
    // Adding 0.5 makes the truncating cast round: 0.5 becomes 128.0 and is stored as 128.
    std::array<std::uint8_t, 4> out{};
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    return out;
}

void BatchGeometry::reset(std::size_t vertexLimit, std::size_t indexLimit, std::size_t rangeLimit) {
    clear();
    vertexCapacity = vertexLimit;
    indexCapacity = indexLimit;
    vertices.reserve(vertexLimit);
    indices.reserve(indexLimit);
    ranges.reserve(rangeLimit);
}

void BatchGeometry::clear() {
    vertices.clear();
    indices.clear();
    ranges.clear();
}

std::uint32_t batchCell(glm::vec3 point) {
    // 16 bits a side, offset so that negative cells sort below positive ones.
    const auto axis = [](float v) {
        // With 50 m cells, x = -10 gives -1 + 32768 = 32767 and x = 10 gives 32768. Points beyond
        // the range share the edge cell.
        const float cell = std::floor(v / kBatchCellSize) + 32768.0f;
        return static_cast<std::uint32_t>(std::clamp(cell, 0.0f, 65535.0f));
    };
    return axis(point.x) << 16 | axis(point.z);
}

void BatchGeometry::noteMesh(BatchKey key, std::size_t firstIndex, std::size_t firstVertex) {
    const auto end = static_cast<std::uint32_t>(indices.size());
    // A mesh without indices must not open a range, as none may be empty.
    if (end == firstIndex) return;
    if (ranges.empty() || ranges.back().key != key) {
        DrawRange range{key, static_cast<std::uint32_t>(firstIndex), 0};
        // Inverted bounds let the first vertex replace both corners.
        range.low = glm::vec3(1e30f);
        range.high = glm::vec3(-1e30f);
        ranges.push_back(range);
    }
    DrawRange& range = ranges.back();
    range.indexCount = end - range.firstIndex;
    for (std::size_t v = firstVertex; v < vertices.size(); ++v) {
        range.low = glm::min(range.low, vertices[v].position);
        range.high = glm::max(range.high, vertices[v].position);
    }
}

}  // namespace precinct
