#include "platform/render/gl/procedural_textures.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

namespace precinct {
namespace {

constexpr int kWindowsSize = 64;
constexpr int kAsphaltSize = 128;
constexpr int kSpriteSize = 32;

// The glass of one bay, in texels of kWindowsSize: the rest of the bay is wall.
constexpr int kGlassLeft = 14, kGlassRight = 50, kGlassBottom = 14, kGlassTop = 52;
constexpr int kFrameWidth = 2;
constexpr glm::vec3 kGlassLow{0.22f, 0.28f, 0.36f};
constexpr glm::vec3 kGlassHigh{0.45f, 0.55f, 0.65f};  // the sky reflected at the top of the pane
constexpr glm::vec3 kFrame{0.5f, 0.5f, 0.52f};

TexturePixels blank(int size) {
    TexturePixels t;
    t.size = size;
    t.rgba.assign(static_cast<std::size_t>(size) * size * 4, 255);
    return t;
}

void put(TexturePixels& t, int x, int y, glm::vec4 c) {
    std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.size + x) * 4];
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A repeatable hash of a lattice point in [0, 1): the same grain on every machine.
float latticeValue(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Smooth value noise that tiles over `period` lattice cells.
float tilingNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const auto at = [&](int dx, int dy) { return latticeValue(wrap(x0 + dx), wrap(y0 + dy), seed); };
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(at(0, 0), at(1, 0), sx), glm::mix(at(0, 1), at(1, 1), sx), sy);
}

TexturePixels makeWindows() {
    TexturePixels t = blank(kWindowsSize);
    for (int y = kGlassBottom - kFrameWidth; y < kGlassTop + kFrameWidth; ++y) {
        for (int x = kGlassLeft - kFrameWidth; x < kGlassRight + kFrameWidth; ++x) {
            const bool glass = x >= kGlassLeft && x < kGlassRight && y >= kGlassBottom && y < kGlassTop;
            const bool mullion = std::abs(x - (kGlassLeft + kGlassRight) / 2) < 1;
            if (!glass || mullion) {
                put(t, x, y, glm::vec4(kFrame, 1.0f));
                continue;
            }
            const float up = static_cast<float>(y - kGlassBottom) / (kGlassTop - kGlassBottom);
            put(t, x, y, glm::vec4(glm::mix(kGlassLow, kGlassHigh, up * up), 1.0f));
        }
    }
    return t;
}

TexturePixels makeAsphalt() {
    TexturePixels t = blank(kAsphaltSize);
    for (int y = 0; y < kAsphaltSize; ++y) {
        for (int x = 0; x < kAsphaltSize; ++x) {
            const float fx = static_cast<float>(x);
            const float fy = static_cast<float>(y);
            // Worn patches over a few metres, then the grain of the stones.
            const float patches = tilingNoise(fx / 32, fy / 32, kAsphaltSize / 32, 1);
            const float grain = tilingNoise(fx / 2, fy / 2, kAsphaltSize / 2, 2);
            const float speck = latticeValue(x, y, 3) > 0.97f ? 0.12f : 0.0f;
            const float v = 0.72f + 0.12f * patches + 0.12f * grain + speck;
            put(t, x, y, {v, v, v, 1.0f});
        }
    }
    return t;
}

// Distance from the texture's centre in half-widths: 0 at the centre, 1 at the middle of an edge.
float radius(int x, int y, int size) {
    const float half = static_cast<float>(size) * 0.5f;
    return glm::length(glm::vec2(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half)) /
           half;
}

TexturePixels makeSpot() {
    TexturePixels t = blank(kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float fade = std::max(0.0f, 1.0f - radius(x, y, kSpriteSize));
            put(t, x, y, {1.0f, 1.0f, 1.0f, fade * fade});
        }
    }
    return t;
}

TexturePixels makeHole() {
    TexturePixels t = blank(kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const float r = radius(x, y, kSpriteSize);
            const float shade = r < 0.35f ? 0.06f : 0.35f;
            const float alpha = r < 0.35f ? 1.0f : std::clamp((1.0f - r) / 0.65f, 0.0f, 1.0f) * 0.8f;
            put(t, x, y, {shade, shade, shade, alpha});
        }
    }
    return t;
}

}  // namespace

TexturePixels makeTexturePixels(TextureKind kind) {
    switch (kind) {
        case TextureKind::None:
            return {};
        case TextureKind::White:
            return blank(4);
        case TextureKind::Windows:
            return makeWindows();
        case TextureKind::Asphalt:
            return makeAsphalt();
        case TextureKind::Spot:
            return makeSpot();
        case TextureKind::Hole:
            return makeHole();
    }
    return {};
}

bool textureRepeats(TextureKind kind) {
    return kind == TextureKind::Windows || kind == TextureKind::Asphalt;
}

}  // namespace precinct
