#pragma once
// A height-field ground with blend weights of its surface textures, for footsteps.
//
// The grid starts at the object's world position (its minimum x and z corner) and runs along +X and +Z;
// rotation and scale of the object are ignored. A TerrainCollider on the same object collides with it.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class Scene;

class Terrain final : public Component {
public:
    // Heights in metres above the object's position, `samplesX` × `samplesZ` samples (each >= 2),
    // row-major by z (index z * samplesX + x), spread evenly over `size` (x and z extents in metres,
    // each > 0). Invalid data is refused with a log line and leaves the terrain as it was.
    bool setHeights(int samplesX, int samplesZ, glm::vec2 size, std::vector<float> heights);
    int samplesX() const { return samplesX_; }
    int samplesZ() const { return samplesZ_; }
    glm::vec2 size() const { return size_; }
    std::span<const float> heights() const { return heights_; }
    // Lowest and highest sample, metres above the object's position; 0 without heights.
    float minHeight() const { return minHeight_; }
    float maxHeight() const { return maxHeight_; }
    // Changes each time the heights are replaced or refreshed; the collider rebuilds when it changes.
    std::uint64_t heightsVersion() const { return heightsVersion_; }
    // Asks the collider to re-read the heights (after a move, or an edit of the same data).
    void refresh() { ++heightsVersion_; }

    // World height of the surface at (x, z), interpolated on the same two triangles per cell the
    // collider uses; positions outside the grid read the nearest edge.
    float sampleHeight(glm::vec3 worldPosition) const;

    // Blend weights of `layers` textures on a `width` × `height` grid over the terrain, row-major by
    // z, `layers` weights per cell (index (row * width + column) * layers + layer).
    bool setTextureWeights(int width, int height, int layers, std::vector<float> weights);
    int textureCount() const { return layers_; }
    // Writes the weights of the cell under `worldPosition` (column and row clamped to the grid) into
    // `out` and returns how many were written (at most out.size()). 0 without texture weights.
    int textureWeightsAt(glm::vec3 worldPosition, std::span<float> out) const;
    // The texture with the largest weight at the point (of the first 32); ties keep the lower index,
    // all-zero gives 0.
    int dominantTextureAt(glm::vec3 worldPosition) const;

    // The scene's active terrain: the first terrain on an active object, or null.
    static Terrain* active(const Scene& scene);

private:
    int samplesX_ = 0;
    int samplesZ_ = 0;
    glm::vec2 size_{0.0f};
    std::vector<float> heights_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
    std::uint64_t heightsVersion_ = 0;
    int alphaWidth_ = 0;
    int alphaHeight_ = 0;
    int layers_ = 0;
    std::vector<float> weights_;
};

}  // namespace precinct
