/*
 * Rasterises sprite functions into a grid of square cells and looks the cells up by name. build()
 * paints cell 0 solid white, then gives each drawing the next cell and records its name and
 * region; find() and has() search those records up to count_. Names are kept as views, so their
 * text must outlive the atlas. find() updates the list of logged names although it is const, so
 * concurrent calls need outside locking.
 */
#include "platform/render/ui_gl/sprite_atlas.h"

#include <algorithm>
#include <string>

#include "platform/log.h"

namespace precinct {
namespace {

// Texels left clear around each sprite, so filtering never reaches a neighbour.
constexpr int kMargin = 2;
// Samples per texel along each axis; their mean is the texel's coverage (smooth edges).
constexpr int kSamples = 4;

// Lets find() remember a name in a fixed-size array without keeping the caller's text. A collision
// costs one log line and does not affect which sprite is drawn.
std::uint64_t nameHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Cell 5 with inset 2 starts at texel (128, 128) and covers 130 to 254 on both axes, or 0.254 to
// 0.496 in atlas coordinates.
SpriteRegion cellRegion(int cell, int inset) {
    const int x = (cell % SpriteAtlas::kCellsPerRow) * SpriteAtlas::kCellSize;
    const int y = (cell / SpriteAtlas::kCellsPerRow) * SpriteAtlas::kCellSize;
    const float inv = 1.0f / static_cast<float>(SpriteAtlas::kAtlasSize);
    return {glm::vec2(static_cast<float>(x + inset), static_cast<float>(y + inset)) * inv,
            glm::vec2(static_cast<float>(x + SpriteAtlas::kCellSize - inset),
                      static_cast<float>(y + SpriteAtlas::kCellSize - inset)) *
                inv};
}

}  // namespace

void SpriteAtlas::build(std::span<const SpriteDrawing> drawings) {
    pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize * 4, 0);
    count_ = 0;
    const auto put = [&](int x, int y, float alpha) {
        std::uint8_t* p =
            &pixels_[(static_cast<std::size_t>(y) * kAtlasSize + static_cast<std::size_t>(x)) * 4];
        // White even at zero alpha, so filtering across a shape's edge does not darken it.
        p[0] = p[1] = p[2] = 255;
        p[3] = static_cast<std::uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    for (int y = 0; y < kCellSize; ++y)
        for (int x = 0; x < kCellSize; ++x) put(x, y, 1.0f);
    // Inset by 32 texels, so filtering stays well inside the white cell.
    white_ = cellRegion(0, kCellSize / 4);

    const int inner = kCellSize - 2 * kMargin;
    for (const SpriteDrawing& d : drawings) {
        if (count_ == kMaxSprites) {
            logWarning("no room in the sprite atlas for \"" + std::string(d.name) + "\"");
            // Continues instead of stopping, so each sprite left out is logged.
            continue;
        }
        const int cell = static_cast<int>(count_) + 1;
        const int x0 = (cell % kCellsPerRow) * kCellSize + kMargin;
        const int y0 = (cell / kCellsPerRow) * kCellSize + kMargin;
        // Maps texel units to the sprite's square and flips y: tx = 0 gives -1, 62 gives 0 and 124
        // gives 1, while ty = 0 is the top, y = 1.
        const auto at = [&](float tx, float ty) {
            return d.coverage(
                {tx / static_cast<float>(inner) * 2.0f - 1.0f, 1.0f - ty / static_cast<float>(inner) * 2.0f});
        };
        for (int ty = 0; ty < inner; ++ty) {
            for (int tx = 0; tx < inner; ++tx) {
                const float x = static_cast<float>(tx);
                const float y = static_cast<float>(ty);
                // A texel whose corners agree lies wholly inside or outside (no feature is thinner
                // than a few texels); only edge texels are sampled finely.
                const float corner = at(x, y);
                if (corner == at(x + 1, y) && corner == at(x, y + 1) && corner == at(x + 1, y + 1)) {
                    put(x0 + tx, y0 + ty, corner);
                    continue;
                }
                float sum = 0.0f;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        sum += at(x + (static_cast<float>(sx) + 0.5f) / kSamples,
                                  y + (static_cast<float>(sy) + 0.5f) / kSamples);
                // The mean of 16 samples: 10 inside gives 0.625, stored as alpha 159.
                put(x0 + tx, y0 + ty, sum / (kSamples * kSamples));
            }
        }
        entries_[count_++] = Entry{d.name, cellRegion(cell, kMargin)};
    }
}

// Unlike find(), gives an empty name no special treatment and logs nothing.
bool SpriteAtlas::has(std::string_view name) const {
    return std::any_of(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(count_),
                       [name](const Entry& e) { return e.name == name; });
}

SpriteRegion SpriteAtlas::find(std::string_view name) const {
    if (name.empty()) return white_;
    for (std::size_t i = 0; i < count_; ++i)
        if (entries_[i].name == name) return entries_[i].region;
    const std::uint64_t h = nameHash(name);
    const auto logged = unknownLogged_.begin() + static_cast<std::ptrdiff_t>(unknownLoggedCount_);
    // Once the list is full, further unknown names get the white area silently.
    if (std::find(unknownLogged_.begin(), logged, h) == logged &&
        unknownLoggedCount_ < unknownLogged_.size()) {
        unknownLogged_[unknownLoggedCount_++] = h;
        logWarning("no sprite named \"" + std::string(name) + "\"; drawing a plain rectangle");
    }
    return white_;
}

}  // namespace precinct
