/*
 * Breaks text into lines and turns them into positioned glyph quads in two passes. The first walks
 * the code points, measures them with the atlas's advances and kerning, and stores each line as a
 * byte range with a width in a fixed array. The second needs the final line count to place the
 * block, then walks each range again and hands quads to the sink. Both passes decode through
 * nextCodePoint() and readable(), so they see the same characters.
 */
#include "platform/render/ui_gl/text_layout.h"

#include <algorithm>
#include <array>

namespace precinct {
namespace {

// Slack on the wrap width, so text that exactly fits its box does not wrap from rounding.
constexpr float kWrapSlack = 1e-3f;

// A half-open byte range of the text. Trailing spaces may lie inside the range but do not count in
// the width, so they do not shift centred or right-aligned text.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0.0f;  // up to the end of the last non-blank glyph
};

// Tabs become spaces before measuring, so they also count as places to wrap.
char32_t readable(char32_t c) {
    return c == U'\t' ? U' ' : c;
}

// A previous of 0 means the start of a line, where there is no neighbour to kern against.
float advanceOf(const FontAtlas& atlas, FontFace face, char32_t previous, char32_t c) {
    return atlas.glyph(face, c).advance + (previous ? atlas.kerning(face, previous, c) : 0.0f);
}

float horizontalStart(TextAlignment a, const Rect& box, float width) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::MiddleLeft:
        case TextAlignment::LowerLeft:
            return box.min().x;
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter:
            return box.center().x - width * 0.5f;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight:
            return box.max().x - width;
    }
    return box.min().x;
}

// The top of the block of lines.
float blockTop(TextAlignment a, const Rect& box, float blockHeight) {
    switch (a) {
        case TextAlignment::UpperLeft:
        case TextAlignment::UpperCenter:
        case TextAlignment::UpperRight:
            return box.max().y;
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight:
            return box.center().y + blockHeight * 0.5f;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight:
            return box.min().y + blockHeight;
    }
    return box.max().y;
}

}  // namespace

// Needs at < text.size(). The lead byte gives the length and the high bits, and each following
// byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC. Each path advances by at least one byte, so
// loops over the text end.
char32_t nextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text consumes just its lead byte; the bytes after it
    // are then decoded on their own.
    if (at + length > text.size()) {
        ++at;
        return 0xFFFD;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) {
            ++at;
            return 0xFFFD;
        }
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    at += length;
    return c;
}

float lineWidth(const FontAtlas& atlas, std::string_view line, FontFace face, float emWidth) {
    float pen = 0.0f;
    char32_t previous = 0;
    for (std::size_t at = 0; at < line.size();) {
        const char32_t c = readable(nextCodePoint(line, at));
        pen += advanceOf(atlas, face, previous, c);
        previous = c;
    }
    return pen * emWidth;
}

TextBlock layoutText(const FontAtlas& atlas, std::string_view text, const Rect& box, const TextStyle& style,
                     GlyphSink& sink) {
    const FontFace face = style.face;
    const glm::vec2 em = style.emSize;
    std::array<Line, kMaxTextLines> lines;
    TextBlock block;
    // Past the limit lines are counted but not stored, so they neither draw nor add to the block's
    // height.
    const auto push = [&](std::size_t begin, std::size_t end, float width) {
        if (block.lines < lines.size()) {
            lines[block.lines++] = Line{begin, end, width};
        } else {
            ++block.dropped;
        }
    };

    // Pass 1: where the lines break and how wide each is.
    const float wrapWidth = box.size.x + kWrapSlack;
    std::size_t lineBegin = 0;
    float pen = 0.0f;    // from the line's start, blanks included
    float width = 0.0f;  // up to the end of the last non-blank glyph
    char32_t previous = 0;
    bool haveBreak = false;     // a run of spaces after a word on this line
    std::size_t breakEnd = 0;   // where the word before the spaces ends
    std::size_t breakNext = 0;  // where the text after the spaces starts
    float widthAtBreak = 0.0f;
    float penAtBreakNext = 0.0f;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t here = at;
        const char32_t c = readable(nextCodePoint(text, at));
        if (c == U'\n') {
            // The range leaves the '\n' out. Two in a row store an empty line, which still takes
            // up a line's height.
            push(lineBegin, here, width);
            lineBegin = at;
            pen = width = 0.0f;
            previous = 0;
            haveBreak = false;
            continue;
        }
        float advance = advanceOf(atlas, face, previous, c) * em.x;
        if (c == U' ') {
            // Only the first space after a word marks where the line would end. Spaces at the
            // start of a line set no break, since wrapping there would leave a blank line.
            if (previous != U' ' && here > lineBegin) {
                haveBreak = true;
                breakEnd = here;
                widthAtBreak = width;
            }
            // Moves on with each space of the run, so the next line starts at the word itself.
            breakNext = at;
            pen += advance;
            penAtBreakNext = pen;
            previous = c;
            continue;
        }
        // With glyphs 2 wide and a box of 10, "abc def" reaches 10 after 'd' and 'e' would make
        // 12. The line "abc" is stored with width 6, and pen drops from 10 to 2, the 'd' already
        // measured.
        if (pen + advance > wrapWidth && haveBreak) {
            // Word wrap: the line ends before the spaces; this word moves down with what it has so far.
            push(lineBegin, breakEnd, widthAtBreak);
            lineBegin = breakNext;
            pen -= penAtBreakNext;
            haveBreak = false;
        }
        // Requiring here > lineBegin leaves at least one glyph on a line, so a box narrower than a
        // letter gets one letter per line.
        if (pen + advance > wrapWidth && here > lineBegin) {
            // A word wider than the box breaks between letters.
            push(lineBegin, here, width);
            lineBegin = here;
            pen = 0.0f;
            // Measured again without kerning, because the glyph before it now sits on the line
            // above.
            advance = atlas.glyph(face, c).advance * em.x;
            haveBreak = false;
        }
        pen += advance;
        width = pen;
        previous = c;
    }
    // Stores the last line. Text ending in '\n' gets a final empty line, while empty text gets no
    // line at all.
    if (lineBegin < text.size() || block.lines > 0) push(lineBegin, text.size(), width);
    // The sink is not called and the bounds keep their default.
    if (block.lines == 0) return block;

    // Pass 2: place the lines and hand out their glyphs.
    const float ascent = atlas.ascent(face) * em.y;
    const float descent = atlas.descent(face) * em.y;
    const float lineHeight = atlas.lineHeight(face) * em.y;
    // Line gaps count only between lines: three lines with line height 14, ascent 10 and descent
    // -3 take 2 * 14 + 13 = 41.
    const float blockHeight = static_cast<float>(block.lines - 1) * lineHeight + (ascent - descent);
    const float top = blockTop(style.alignment, box, blockHeight);
    // Starts at the opposite edges, so the first line already pulls both inwards to its own
    // extent.
    float left = box.max().x;
    float right = box.min().x;
    for (std::size_t i = 0; i < block.lines; ++i) {
        const Line& line = lines[i];
        // y points up, so the first baseline lies one ascent below the top and later ones go down
        // from it.
        const float baseline = top - ascent - static_cast<float>(i) * lineHeight;
        const float x0 = horizontalStart(style.alignment, box, line.width);
        left = std::min(left, x0);
        right = std::max(right, x0 + line.width);
        float x = x0;
        char32_t before = 0;
        for (std::size_t at = line.begin; at < line.end;) {
            const char32_t c = readable(nextCodePoint(text, at));
            if (before) x += atlas.kerning(face, before, c) * em.x;
            const Glyph& g = atlas.glyph(face, c);
            // Blanks make no quad but still move the pen below. The offset is from the pen on the
            // baseline to the quad's lower-left corner, scaled by em separately in x and y.
            if (g.size.x > 0.0f && g.size.y > 0.0f)
                sink.glyph(GlyphQuad{Rect{{x + g.offset.x * em.x, baseline + g.offset.y * em.y}, g.size * em},
                                     g.uvTopLeft, g.uvBottomRight});
            x += g.advance * em.x;
            before = c;
        }
    }
    // Built from the measured widths and font metrics, not from the quads, whose padding can reach
    // outside it.
    block.bounds = Rect{{left, top - blockHeight}, {std::max(right - left, 0.0f), blockHeight}};
    return block;
}

}  // namespace precinct
