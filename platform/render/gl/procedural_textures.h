#pragma once
// The pixels of the renderer's textures, made at start-up: square, a power of two on a side, RGBA8,
// the first row at v = 0. Texture colours multiply the vertex colour, so surfaces meant to show their
// material colour are white.
#include <cstdint>
#include <vector>

#include "platform/render/gl/texture_kind.h"

namespace precinct {

struct TexturePixels {
    int size = 0;
    std::vector<std::uint8_t> rgba;  // size * size * 4 bytes

    // The texel at column x, row y as 0..255 channels.
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * size + x) * 4]; }
};

// Null for TextureKind::None, which has no texture.
TexturePixels makeTexturePixels(TextureKind kind);
// Whether the texture tiles (walls, roads) or is clamped at its edges (sprites).
bool textureRepeats(TextureKind kind);

}  // namespace precinct
