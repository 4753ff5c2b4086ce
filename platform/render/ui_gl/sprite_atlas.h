#pragma once
// The UI's sprites by name, drawn in code at start-up into one RGBA atlas (white shapes whose alpha is
// their coverage, so an image's colour tints them). An unknown name draws as a plain white rectangle,
// like an image with no sprite; the first few unknown names are logged. Needs no GL.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

struct SpriteRegion {
    glm::vec2 uvTopLeft{0.0f};  // 0..1; row 0 at the top of the sprite
    glm::vec2 uvBottomRight{0.0f};
};

// A sprite's pixels, row 0 at the top, each an alpha coverage 0..1 at the pixel's centre.
using SpriteCoverage = float (*)(glm::vec2 point);  // point in [-1, 1]^2, y up

struct SpriteDrawing {
    std::string_view name;
    SpriteCoverage coverage;
};

class SpriteAtlas {
public:
    static constexpr int kCellSize = 128;
    static constexpr int kCellsPerRow = 4;
    static constexpr int kAtlasSize = kCellSize * kCellsPerRow;
    static constexpr std::size_t kMaxSprites = kCellsPerRow * kCellsPerRow - 1;  // one cell is plain white
    static constexpr std::size_t kMaxUnknownNamesLogged = 8;

    // Draws the sprites into the atlas; names past kMaxSprites are left out (and logged).
    void build(std::span<const SpriteDrawing> drawings);

    // The plain white area, for rectangles of one colour.
    SpriteRegion white() const { return white_; }
    // The named sprite, or white() for an empty or unknown name.
    SpriteRegion find(std::string_view name) const;
    bool has(std::string_view name) const;

    std::span<const std::uint8_t> pixels() const { return pixels_; }  // RGBA, kAtlasSize square

private:
    struct Entry {
        std::string_view name;
        SpriteRegion region;
    };
    std::array<Entry, kMaxSprites> entries_{};
    std::size_t count_ = 0;
    SpriteRegion white_;
    std::vector<std::uint8_t> pixels_;
    mutable std::array<std::uint64_t, kMaxUnknownNamesLogged> unknownLogged_{};
    mutable std::size_t unknownLoggedCount_ = 0;
};

}  // namespace precinct
