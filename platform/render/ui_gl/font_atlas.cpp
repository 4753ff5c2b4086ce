/*
 * Turns two font files into one distance-field texture plus per-face metric tables. load() reads
 * each file and passes it to bake(), which fills that face's glyph slots, then its kerning table.
 * Both faces share one Packer and one pixel buffer, so the second face continues where the first
 * stopped. slotOf() is the common key: bake() writes by slot and glyph() reads by slot, so both
 * must agree on its numbering. Before a successful load the lookups return blank glyphs and zero
 * kerning.
 */
#include "platform/render/ui_gl/font_atlas.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "platform/log.h"

// The one place stb_truetype's implementation is compiled.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace precinct {

// Shelf packing: glyphs fill rows left to right; a row is as tall as its tallest glyph.
struct FontAtlas::Packer {
    // The cursor: x and y are the top-left texel of the next cell, and rowHeight is the tallest
    // cell so far in the open row.
    int x = 0;
    int y = 0;
    int rowHeight = 0;

    // The top-left texel of a w x h cell, or false when the atlas is full.
    bool place(int w, int h, int& outX, int& outY) {
        // A cell that would cross the right edge closes the row: at x = 1010 a cell 20 wide would
        // end at 1030, past 1024, so with rowHeight 40 the cursor moves to x = 0 and y + 41.
        if (x + w > kAtlasSize) {
            x = 0;
            y += rowHeight + 1;
            rowHeight = 0;
        }
        // Tested after the row change, because that is what sets the final y. Width is tested
        // again for a cell wider than a whole row.
        if (w > kAtlasSize || y + h > kAtlasSize) return false;
        outX = x;
        outY = y;
        // The extra texel keeps neighbouring distance fields from touching when the texture is
        // filtered.
        x += w + 1;
        rowHeight = std::max(rowHeight, h);
        return true;
    }
};

namespace {

// An empty file counts as unreadable. The buffer's old contents are replaced, so load() can reuse
// one vector for both faces.
bool readFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

// Code points below 256 are their own slot; the extras follow in table order, so U+2014, second in
// the table, gets slot 257.
int FontAtlas::slotOf(char32_t codePoint) {
    if (codePoint < kLatin1Glyphs) return static_cast<int>(codePoint);
    const auto it = std::find(kExtraCodePoints.begin(), kExtraCodePoints.end(), codePoint);
    return it == kExtraCodePoints.end() ? -1
                                        : static_cast<int>(kLatin1Glyphs + (it - kExtraCodePoints.begin()));
}

const Glyph& FontAtlas::glyph(FontFace face, char32_t codePoint) const {
    const int slot = slotOf(codePoint);
    return faces_[index(face)].glyphs[static_cast<std::size_t>(slot < 0 ? slotOf(U'?') : slot)];
}

// Row is the left character, column the right: 'A' then 'V' reads (65 - 32) * 95 + (86 - 32) =
// 3189.
float FontAtlas::kerning(FontFace face, char32_t left, char32_t right) const {
    const Face& f = faces_[index(face)];
    if (f.kerning.empty() || left < kFirstKerned || left > kLastKerned || right < kFirstKerned ||
        right > kLastKerned)
        return 0.0f;
    return f.kerning[(left - kFirstKerned) * kKerned + (right - kFirstKerned)];
}

bool FontAtlas::load(const std::filesystem::path& regular, const std::filesystem::path& bold) {
    loaded_ = false;
    faces_ = {};
    pixels_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
    Packer packer;
    const std::filesystem::path* paths[kFontFaceCount] = {&regular, &bold};
    std::vector<unsigned char> file;
    for (std::size_t i = 0; i < kFontFaceCount; ++i) {
        if (!readFile(*paths[i], file)) {
            logError("cannot read the UI font " + paths[i]->string());
            faces_ = {};
            return false;
        }
        if (!bake(faces_[i], file, packer)) {
            logError("cannot bake the UI font " + paths[i]->string());
            faces_ = {};
            std::fill(pixels_.begin(), pixels_.end(), 0);
            return false;
        }
    }
    loaded_ = true;
    return true;
}

// Returns false if the font cannot be initialised or a glyph finds no room. `info` keeps pointers
// into `file`, so the bytes must stay in place until this returns.
bool FontAtlas::bake(Face& face, const std::vector<unsigned char>& file, Packer& packer) {
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) return false;
    const float perUnit = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);  // em per font unit
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * perUnit;
    face.descent = static_cast<float>(descent) * perUnit;
    // descent is negative, so subtracting it adds the depth below the baseline.
    face.lineHeight = static_cast<float>(ascent - descent + gap) * perUnit;

    const float bakeScale = perUnit * kBakedEmTexels;
    // Only marked during baking and filled in at the end, since '?' is slot 63 and a missing '!'
    // (33) comes up before it exists.
    std::array<bool, std::tuple_size_v<decltype(face.glyphs)>> missing{};  // slots the font has no glyph for
    const float inv = 1.0f / static_cast<float>(kAtlasSize);
    auto bakeOne = [&](char32_t codePoint, Glyph& g) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codePoint));
        // Index 0 is the font's own "missing glyph" shape. '?' is exempt and bakes even that
        // shape, so the later copies have a source.
        if (index == 0 && codePoint != U'?') {
            missing[static_cast<std::size_t>(slotOf(codePoint))] = true;
            return true;
        }
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * perUnit;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, bakeScale, index, kPadding, static_cast<unsigned char>(kOnEdgeValue),
                              kDistancePerTexel, &w, &h, &xoff, &yoff);
        if (!sdf) return true;  // a blank: advance only
        int x = 0, y = 0;
        const bool placed = packer.place(w, h, x, y);
        if (placed) {
            for (int row = 0; row < h; ++row)
                std::copy_n(sdf + row * w, w,
                            pixels_.begin() + static_cast<std::ptrdiff_t>((y + row) * kAtlasSize + x));
            // stb measures yoff downwards from the baseline to the bitmap's top, so the bottom
            // edge, y up, is -yoff - h. With yoff = -27 and h = 30 it is -3 texels, or about
            // -0.094 em. The bitmap includes the padding, so the quad is larger than the visible
            // outline.
            g.offset = glm::vec2(static_cast<float>(xoff), static_cast<float>(-yoff - h)) / kBakedEmTexels;
            g.size = glm::vec2(static_cast<float>(w), static_cast<float>(h)) / kBakedEmTexels;
            g.uvTopLeft = glm::vec2(static_cast<float>(x), static_cast<float>(y)) * inv;
            g.uvBottomRight = glm::vec2(static_cast<float>(x + w), static_cast<float>(y + h)) * inv;
        }
        // Freed whether or not the cell was placed; stb allocated it.
        stbtt_FreeSDF(sdf, nullptr);
        return placed;
    };
    for (char32_t c = 32; c < kLatin1Glyphs; ++c) {
        // These slots keep their default Glyph, with no size and no advance.
        if (c >= 127 && c < 160) continue;  // control codes
        if (!bakeOne(c, face.glyphs[static_cast<std::size_t>(c)])) return false;
    }
    for (std::size_t i = 0; i < kExtraCodePoints.size(); ++i)
        if (!bakeOne(kExtraCodePoints[i], face.glyphs[kLatin1Glyphs + i])) return false;
    for (std::size_t i = 0; i < missing.size(); ++i)
        if (missing[i]) face.glyphs[i] = face.glyphs[static_cast<std::size_t>(U'?')];

    // Looked up once for all 95 x 95 pairs, so layout needs neither the font file nor stb
    // afterwards.
    face.kerning.assign(kKerned * kKerned, 0.0f);
    for (char32_t a = kFirstKerned; a <= kLastKerned; ++a)
        for (char32_t b = kFirstKerned; b <= kLastKerned; ++b)
            face.kerning[(a - kFirstKerned) * kKerned + (b - kFirstKerned)] =
                static_cast<float>(
                    stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b))) *
                perUnit;
    return true;
}

}  // namespace precinct
