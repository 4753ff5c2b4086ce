#pragma once
// Lays a UTF-8 string out inside a box: words wrap at spaces to the box's width (a word longer than
// the width breaks between letters), '\n' starts a new line, and the block of lines sits in the box
// as the alignment says. Lines that do not fit the box's height still draw (the text overflows it,
// as a label's text may); lines past kMaxTextLines are dropped. Allocates nothing.
//
// Units are the caller's: `emSize` says how long one em is along x and along y, so text can be laid
// out in a stretched space and still come out with the glyphs' true shape on screen.
#include <cstddef>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/ui_gl/font_atlas.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace precinct {

inline constexpr std::size_t kMaxTextLines = 64;

struct TextStyle {
    FontFace face = FontFace::Regular;
    glm::vec2 emSize{14.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
};

struct GlyphQuad {
    Rect area;  // in the box's units, y up
    glm::vec2 uvTopLeft{0.0f};
    glm::vec2 uvBottomRight{0.0f};
};

class GlyphSink {
public:
    virtual void glyph(const GlyphQuad& quad) = 0;

protected:
    ~GlyphSink() = default;
};

struct TextBlock {
    std::size_t lines = 0;    // lines laid out (at most kMaxTextLines)
    std::size_t dropped = 0;  // lines past kMaxTextLines
    Rect bounds;              // the lines' extent: widest line by (ascent - descent) plus line gaps
};

// The advance width of one line of text (no wrapping; '\n' is not expected), trailing spaces
// included. In units of emSize.x.
float lineWidth(const FontAtlas& atlas, std::string_view line, FontFace face, float emWidth);

// Lays the text out in `box`, handing each visible glyph to the sink, in text order.
TextBlock layoutText(const FontAtlas& atlas, std::string_view text, const Rect& box, const TextStyle& style,
                     GlyphSink& sink);

// Decodes the UTF-8 code point at text[at], advancing `at` past it; a malformed byte reads as
// U+FFFD and advances one byte.
char32_t nextCodePoint(std::string_view text, std::size_t& at);

}  // namespace precinct
