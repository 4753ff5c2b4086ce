/*
 * Holds a terrain's height grid and texture weights, and answers lookups by world position. Both
 * setters check the whole input before storing anything, so a refused call leaves the old data
 * intact and the lookups can index without further size checks. Lookups subtract the object's
 * position only; its rotation and scale play no part. Positions beyond the edges use the nearest
 * edge.
 */
#include "platform/physics/terrain.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace precinct {

bool Terrain::setHeights(int samplesX, int samplesZ, glm::vec2 size, std::vector<float> heights) {
    const bool valid =
        samplesX >= 2 && samplesZ >= 2 && std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 &&
        size.y > 0 &&
        heights.size() == static_cast<std::size_t>(samplesX) * static_cast<std::size_t>(samplesZ) &&
        std::all_of(heights.begin(), heights.end(), [](float h) { return std::isfinite(h); });
    if (!valid) {
        logWarning("Terrain on '" + object().name +
                   "' was given heights that do not fit its grid; kept the old ones");
        return false;
    }
    samplesX_ = samplesX;
    samplesZ_ = samplesZ;
    size_ = size;
    heights_ = std::move(heights);
    // The check above guarantees at least four samples, so neither iterator is the end.
    const auto [lo, hi] = std::minmax_element(heights_.begin(), heights_.end());
    minHeight_ = *lo;
    maxHeight_ = *hi;
    ++heightsVersion_;
    return true;
}

float Terrain::sampleHeight(glm::vec3 worldPosition) const {
    const glm::vec3 origin = transform().position();
    if (heights_.empty()) return origin.y;
    // Samples sit on cell corners, so n samples span n - 1 cells: 5 samples over 40 m are 10 m
    // apart.
    const float cellX = size_.x / static_cast<float>(samplesX_ - 1);
    const float cellZ = size_.y / static_cast<float>(samplesZ_ - 1);
    const float gx =
        std::clamp((worldPosition.x - origin.x) / cellX, 0.0f, static_cast<float>(samplesX_ - 1));
    const float gz =
        std::clamp((worldPosition.z - origin.z) / cellZ, 0.0f, static_cast<float>(samplesZ_ - 1));
    // On the far edge gx equals samplesX_ - 1; stepping back one cell keeps x + 1 inside the grid
    // and makes u 1.
    const int x = std::min(static_cast<int>(gx), samplesX_ - 2);
    const int z = std::min(static_cast<int>(gz), samplesZ_ - 2);
    const float u = gx - static_cast<float>(x);
    const float v = gz - static_cast<float>(z);
    // Heights are stored row by row along x. With h(0, 0) = 0, h(1, 0) = 2, h(0, 1) = 4, u = 0.25
    // and v = 0.5, the first triangle gives 0.5 + 2 = 2.5.
    auto h = [&](int i, int j) { return heights_[static_cast<std::size_t>((z + j) * samplesX_ + (x + i))]; };
    // Each cell is cut along the diagonal from (x + 1, z) to (x, z + 1), as the collider cuts it.
    const float height = u + v <= 1.0f
                             ? h(0, 0) + u * (h(1, 0) - h(0, 0)) + v * (h(0, 1) - h(0, 0))
                             : h(1, 1) + (1 - u) * (h(0, 1) - h(1, 1)) + (1 - v) * (h(1, 0) - h(1, 1));
    return origin.y + height;
}

bool Terrain::setTextureWeights(int width, int height, int layers, std::vector<float> weights) {
    const bool valid = width >= 1 && height >= 1 && layers >= 1 &&
                       weights.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                                             static_cast<std::size_t>(layers);
    if (!valid) {
        logWarning("Terrain on '" + object().name +
                   "' was given texture weights that do not fit; kept the old ones");
        return false;
    }
    alphaWidth_ = width;
    alphaHeight_ = height;
    layers_ = layers;
    weights_ = std::move(weights);
    return true;
}

int Terrain::textureWeightsAt(glm::vec3 worldPosition, std::span<float> out) const {
    // Weights can be set before any heights, and a zero size would divide by zero below.
    if (layers_ == 0 || size_.x <= 0 || size_.y <= 0) return 0;
    const glm::vec3 origin = transform().position();
    // Weights belong to whole cells, not corners, so this scales by the full count: 30 m into 100
    // m with 4 columns is 1.2, column 1. At 100 m it is 4, which the cell lookup limits to 3.
    const float fx = (worldPosition.x - origin.x) / size_.x * static_cast<float>(alphaWidth_);
    const float fz = (worldPosition.z - origin.z) / size_.y * static_cast<float>(alphaHeight_);
    auto cell = [](float f, int count) {
        if (!(f >= 0.0f)) return 0;  // also catches NaN
        return std::min(static_cast<int>(f), count - 1);
    };
    const int column = cell(fx, alphaWidth_);
    const int row = cell(fz, alphaHeight_);
    const int n = std::min(layers_, static_cast<int>(out.size()));
    // A cell's layers lie next to each other: with width 4 and 3 layers, row 2, column 1 starts at
    // (8 + 1) × 3 = 27.
    const std::size_t first = (static_cast<std::size_t>(row) * static_cast<std::size_t>(alphaWidth_) +
                               static_cast<std::size_t>(column)) *
                              static_cast<std::size_t>(layers_);
    std::copy_n(weights_.begin() + static_cast<std::ptrdiff_t>(first), n, out.begin());
    return n;
}

int Terrain::dominantTextureAt(glm::vec3 worldPosition) const {
    constexpr int kMaxLayers = 32;
    float weights[kMaxLayers];
    // The buffer limits the comparison to the first 32 layers. Ties keep the lower index, and with
    // no weights or none above 0 the result is 0.
    const int n = textureWeightsAt(worldPosition, weights);
    int best = 0;
    float bestWeight = 0.0f;
    for (int i = 0; i < n; ++i)
        if (weights[i] > bestWeight) {
            best = i;
            bestWeight = weights[i];
        }
    return best;
}

Terrain* Terrain::active(const Scene& scene) {
    return scene.findFirst<Terrain>();
}

}  // namespace precinct
