/*
 * Paints the square RGBA images that a TextureKind selects, from arithmetic alone.
 * makeTexturePixels picks a painter, which starts from the opaque white of blank and writes texels
 * through put. The marks, spark, smoke and debris hand painted a function from centred position to
 * colour; the others loop themselves. Irregular detail comes from latticeValue, directly or
 * smoothed by tilingNoise, with fixed seeds, so no state is kept and a kind gives the same pixels
 * on each call.
 */
#include "platform/render/gl/procedural_textures.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace precinct {
namespace {

constexpr int kWindowsSize = 64;
// Keep this a multiple of 32: makeAsphalt lays noise cells 32 and 2 texels wide, and only whole
// cells across the image let opposite edges join.
constexpr int kAsphaltSize = 128;
constexpr int kSpriteSize = 32;
constexpr int kMarkSize = 64;

// The glass of one bay, in texels of kWindowsSize: the rest of the bay is wall.
constexpr int kGlassLeft = 14, kGlassRight = 50, kGlassBottom = 14, kGlassTop = 52;
// The frame lies outside the glass, over columns 12 to 51 and rows 12 to 53. Building roofs sample
// (0.02, 0.02), which is texel (1, 1) here, so that corner must stay plain wall.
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

// Does not check x and y, which must lie in 0 to size - 1. Colours may overshoot, since they are
// clamped and then rounded: 0.5 is stored as 128.
void put(TexturePixels& t, int x, int y, glm::vec4 c) {
    std::uint8_t* p = &t.rgba[(static_cast<std::size_t>(y) * t.size + x) * 4];
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A repeatable hash of a lattice point in [0, 1): the same grain on every machine.
float latticeValue(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so large products and negative coordinates still
    // hash the same everywhere.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest result stays just below 1 instead of rounding
    // up to it.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Smooth value noise that tiles over `period` lattice cells.
float tilingNoise(float x, float y, int period, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    // The % operator keeps the sign of v, hence the second step: with period 4, -1 becomes 3, and
    // cell 4 becomes 0, which joins the last cell to the first.
    const auto wrap = [period](int v) { return ((v % period) + period) % period; };
    const auto at = [&](int dx, int dy) { return latticeValue(wrap(x0 + dx), wrap(y0 + dy), seed); };
    // Eases the blend so its slope is zero at each lattice point; a plain linear blend would show
    // creases along the cell borders.
    const float sx = fx * fx * (3 - 2 * fx);
    const float sy = fy * fy * (3 - 2 * fy);
    return glm::mix(glm::mix(at(0, 0), at(1, 0), sx), glm::mix(at(0, 1), at(1, 1), sx), sy);
}

TexturePixels makeWindows() {
    TexturePixels t = blank(kWindowsSize);
    for (int y = kGlassBottom - kFrameWidth; y < kGlassTop + kFrameWidth; ++y) {
        for (int x = kGlassLeft - kFrameWidth; x < kGlassRight + kFrameWidth; ++x) {
            const bool glass = x >= kGlassLeft && x < kGlassRight && y >= kGlassBottom && y < kGlassTop;
            // In whole texels this is true for column 32 alone, so the bar is one texel wide.
            const bool mullion = std::abs(x - (kGlassLeft + kGlassRight) / 2) < 1;
            if (!glass || mullion) {
                put(t, x, y, glm::vec4(kFrame, 1.0f));
                continue;
            }
            // Squared below, so the sky colour gathers near the top: row 33 gives 0.5 and is only
            // a quarter of the way to kGlassHigh.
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
            // Ranges from 0.72 to about 1.08 where a speck falls on bright noise; put cuts the
            // excess to white.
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
            // The corners lie beyond radius 1, where squaring a negative fade would make them
            // visible again, so it stops at 0.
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
            // The rim starts at 0.8 beside the solid hole and reaches 0 at radius 1; at 0.675 it
            // is 0.4.
            const float alpha = r < 0.35f ? 1.0f : std::clamp((1.0f - r) / 0.65f, 0.0f, 1.0f) * 0.8f;
            put(t, x, y, {shade, shade, shade, alpha});
        }
    }
    return t;
}

// Texel (x, y) of a size-wide texture as (-1..1, -1..1) from its centre.
glm::vec2 centred(int x, int y, int size) {
    // Texel centres are used, so with the even sizes here neither coordinate is ever 0 and the
    // atan2 calls always have a direction to measure.
    const float half = static_cast<float>(size) * 0.5f;
    return {(static_cast<float>(x) + 0.5f - half) / half, (static_cast<float>(y) + 0.5f - half) / half};
}

// Rises from 0 at `from` to 1 at `to`, which must differ or the division fails. Painters use one
// minus this to fade out: between 0.32 and 0.5, a radius of 0.41 gives 0.5.
float smoothEdge(float from, float to, float v) {
    const float t = std::clamp((v - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Paints every texel of a size-wide texture with `paint(centred position, x, y)`.
template <class Paint>
TexturePixels painted(int size, Paint paint) {
    TexturePixels t = blank(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) put(t, x, y, paint(centred(x, y, size), x, y));
    return t;
}

TexturePixels makeSpark() {
    return painted(kSpriteSize, [](glm::vec2 p, int, int) {
        const float along = std::max(0.0f, 1.0f - p.x * p.x);
        // Reaches 0 at a fifth of the half-width, about 3 texels from the centre line, so the
        // streak is thin in v and long in u.
        const float across = std::max(0.0f, 1.0f - std::abs(p.y) * 5.0f);
        return glm::vec4(1.0f, 1.0f, 1.0f, along * across * across);
    });
}

TexturePixels makeSmoke() {
    return painted(kSpriteSize, [](glm::vec2 p, int x, int y) {
        // Must not go negative: pow with the exponent 1.5 would return NaN in the corners.
        const float fade = std::max(0.0f, 1.0f - glm::length(p));
        const float lumps = tilingNoise(static_cast<float>(x) / 6, static_cast<float>(y) / 6, 6, 11);
        return glm::vec4(1.0f, 1.0f, 1.0f, std::pow(fade, 1.5f) * (0.55f + 0.45f * lumps));
    });
}

// The edge of an irregular blob at angle `a`: `base` plus up to `wobble`, changing over `lobes` sectors.
float raggedEdge(float a, int lobes, float base, float wobble, std::uint32_t seed) {
    // Maps -pi to 0 and pi to `lobes`, which tilingNoise wraps to the same cell, so the outline
    // closes without a step on the left.
    const float sector = (a / glm::two_pi<float>() + 0.5f) * static_cast<float>(lobes);
    return base + wobble * tilingNoise(sector, 0.5f, lobes, seed);
}

TexturePixels makeDebris() {
    return painted(kSpriteSize, [](glm::vec2 p, int, int) {
        // Seven straight-ish facets: a chip, not a pebble.
        const float a = std::atan2(p.y, p.x);
        // Each sector takes one radius, from 0.55 to below 0.85, so the outline jumps between
        // sectors and stays inside the square.
        const float edge =
            0.55f +
            0.3f * latticeValue(static_cast<int>((a + glm::pi<float>()) * 7 / glm::two_pi<float>()), 0, 21);
        const float shade = 0.65f + 0.35f * std::clamp(0.5f - 0.5f * (p.x + p.y), 0.0f, 1.0f);
        return glm::vec4(shade, shade, shade, glm::length(p) < edge ? 1.0f : 0.0f);
    });
}

TexturePixels makeStoneMark() {
    return painted(kMarkSize, [](glm::vec2 p, int x, int y) {
        const float r = glm::length(p);
        // The edge lies between 0.55 and 0.9 and the fade starts at 0.7 of it, 0.385 at the least,
        // so the hole of radius 0.16 is always surrounded by solid stone.
        const float edge = raggedEdge(std::atan2(p.y, p.x), 9, 0.55f, 0.35f, 31);
        const float grit =
            tilingNoise(static_cast<float>(x) / 3, static_cast<float>(y) / 3, kMarkSize / 3, 32);
        if (r < 0.16f) return glm::vec4(0.07f, 0.07f, 0.07f, 1.0f);
        // Pale crushed stone, darker towards the hole.
        const float v = glm::mix(0.35f, 0.78f, smoothEdge(0.16f, 0.5f, r)) * (0.85f + 0.15f * grit);
        return glm::vec4(v, v, v * 0.97f, (1.0f - smoothEdge(edge * 0.7f, edge, r)) * 0.95f);
    });
}

TexturePixels makeMetalMark() {
    return painted(kMarkSize, [](glm::vec2 p, int, int) {
        const float r = glm::length(p);
        if (r < 0.14f) return glm::vec4(0.1f, 0.1f, 0.11f, 1.0f);
        // The pushed-in ring catches the light on the side the shot came from.
        const float ring = 1.0f - std::clamp(std::abs(r - 0.24f) / 0.1f, 0.0f, 1.0f);
        // Brightest towards negative x and y. On the ring's crest the grey runs from about 0.51 on
        // the far side to 0.71 on the lit one.
        const float lit = 0.5f + 0.5f * std::clamp(-p.x - p.y, -1.0f, 1.0f);
        const float v = glm::mix(0.32f, 0.9f, ring * lit);
        return glm::vec4(v, v, v * 1.03f, 1.0f - smoothEdge(0.32f, 0.5f, r));
    });
}

TexturePixels makeWoodMark() {
    return painted(kMarkSize, [](glm::vec2 p, int x, int) {
        // Splinters run along the grain (v): the mark is long in v, short in u, torn unevenly.
        const float streak = latticeValue(x / 2, 0, 41);
        const float reach = 0.35f + 0.6f * streak * streak;
        const float width = std::abs(p.x) / 0.4f;
        const float length = std::abs(p.y) / reach;
        const float r = std::sqrt(width * width + length * length);
        // Tests the true distance, not the stretched r, so the hole stays round while the
        // splinters around it form a long shape.
        if (glm::length(p) < 0.13f) return glm::vec4(0.06f, 0.04f, 0.03f, 1.0f);
        const float v = 0.8f + 0.2f * streak;
        return glm::vec4(0.62f * v, 0.45f * v, 0.28f * v, 1.0f - smoothEdge(0.75f, 1.0f, r));
    });
}

TexturePixels makeGlassMark() {
    constexpr int kCracks = 9;
    return painted(kMarkSize, [](glm::vec2 p, int, int) {
        const float r = glm::length(p);
        if (r < 0.08f) return glm::vec4(0.75f, 0.8f, 0.85f, 0.9f);
        float crack = 0;
        for (int i = 0; i < kCracks; ++i) {
            // The hash shifts each crack within its own ninth of the circle, so the spacing is
            // uneven but cracks never change order.
            const float a = (static_cast<float>(i) + latticeValue(i, 1, 51)) * glm::two_pi<float>() / kCracks;
            const float reach = 0.45f + 0.5f * latticeValue(i, 2, 51);
            const glm::vec2 along{std::cos(a), std::sin(a)};
            const float t = glm::dot(p, along);
            if (t < 0 || t > reach) continue;
            // The cross product with a unit direction is the distance from the crack's line.
            // Beyond 0.035 the strength below turns negative and the running maximum ignores it.
            const float off = std::abs(along.x * p.y - along.y * p.x);
            crack = std::max(crack, (1.0f - off / 0.035f) * (1.0f - t / reach * 0.5f));
        }
        // A broken ring where the cracks spread from.
        const float ring = std::max(0.0f, 1.0f - std::abs(r - 0.22f) / 0.025f) * 0.7f;
        return glm::vec4(0.88f, 0.92f, 0.95f, std::clamp(std::max(crack, ring), 0.0f, 1.0f));
    });
}

TexturePixels makeDirtMark() {
    return painted(kMarkSize, [](glm::vec2 p, int x, int y) {
        const float r = glm::length(p);
        const float edge = raggedEdge(std::atan2(p.y, p.x), 7, 0.4f, 0.4f, 61);
        const float clods =
            tilingNoise(static_cast<float>(x) / 4, static_cast<float>(y) / 4, kMarkSize / 4, 62);
        // Only the colour darkens in the crater; the alpha is already 1 there, as the fade starts
        // no nearer than 0.24.
        const float v = r < 0.15f ? 0.35f : 0.7f + 0.3f * clods;
        return glm::vec4(0.2f * v, 0.15f * v, 0.1f * v, 1.0f - smoothEdge(edge * 0.6f, edge, r));
    });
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
        case TextureKind::Spark:
            return makeSpark();
        case TextureKind::Smoke:
            return makeSmoke();
        case TextureKind::Debris:
            return makeDebris();
        case TextureKind::StoneMark:
            return makeStoneMark();
        case TextureKind::MetalMark:
            return makeMetalMark();
        case TextureKind::WoodMark:
            return makeWoodMark();
        case TextureKind::GlassMark:
            return makeGlassMark();
        case TextureKind::DirtMark:
            return makeDirtMark();
    }
    // Reached only by a value outside the listed kinds, which gets the same default result as
    // None.
    return {};
}

// These are the kinds that mesh_shapes.cpp maps in metres, so their coordinates run past 1: a wall
// 35 m wide spans ten bays of 3.5 m. The mark planes stay within 0 to 1.
bool textureRepeats(TextureKind kind) {
    return kind == TextureKind::Windows || kind == TextureKind::Asphalt;
}

}  // namespace precinct
