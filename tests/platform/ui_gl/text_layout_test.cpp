/*
 * Measures and lays out text with the real baked fonts, checking line widths, alignment, wrapping,
 * the line cap and UTF-8 decoding. lay() runs layoutText() into a collecting sink and returns the
 * block's bounds and line counts, while width() gives the measured width the expectations are
 * built from. The expectations are relations between measurements rather than fixed pixel values,
 * so they don't depend on the exact metrics of the font. Each test is skipped when the fonts can't
 * be loaded.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/ui_gl/text_layout.h"
#include "ui_atlases.h"

namespace precinct::testing {
namespace {

constexpr float kEm = 20.0f;

// Keeps a copy of each glyph quad in the order the layout emits them, so tests can count quads and
// compare their positions.
struct Collect final : GlyphSink {
    std::vector<GlyphQuad> quads;
    void glyph(const GlyphQuad& q) override { quads.push_back(q); }
};

class TextLayoutTest : public ::testing::Test {
protected:
    // A skip raised in SetUp() keeps the test body from running, so the tests need no font check
    // of their own.
    void SetUp() override { PRECINCT_REQUIRE_UI_FONTS(); }
    const FontAtlas& fonts = uiFonts();

    TextBlock lay(std::string_view text, Rect box, TextAlignment alignment = TextAlignment::UpperLeft,
                  FontFace face = FontFace::Regular) {
        // Quads from an earlier call would otherwise add to this one's count.
        collected.quads.clear();
        return layoutText(fonts, text, box, TextStyle{face, glm::vec2(kEm), alignment}, collected);
    }
    float width(std::string_view text, FontFace face = FontFace::Regular) {
        return lineWidth(fonts, text, face, kEm);
    }
    Collect collected;
};

TEST_F(TextLayoutTest, WidthGrowsWithEveryLetter) {
    const std::string word = "PLAY MISSION";
    float previous = 0.0f;
    for (std::size_t n = 1; n <= word.size(); ++n) {
        // Cutting by bytes is fine because the word is plain ASCII. The prefix that ends in the
        // space must be wider too, and kerning may never take away more than a letter adds.
        const float w = width(std::string_view(word).substr(0, n));
        EXPECT_GT(w, previous) << "after " << n << " letters";
        previous = w;
    }
}

TEST_F(TextLayoutTest, WidthScalesWithTheFontSize) {
    // Near-exact equality holds only if advances and kerning scale linearly, with no rounding to
    // whole pixels.
    EXPECT_FLOAT_EQ(lineWidth(fonts, "SHOP", FontFace::Regular, 2 * kEm), 2 * width("SHOP"));
}

TEST_F(TextLayoutTest, BoldIsWiderThanRegular) {
    EXPECT_GT(width("RESTART", FontFace::Bold), width("RESTART", FontFace::Regular));
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
    // A letter measured alone has no neighbour, so the sum on the right is free of kerning and the
    // difference is the pair's adjustment.
    EXPECT_LT(width("AV"), width("A") + width("V"));
}

TEST_F(TextLayoutTest, CodePointsTheAtlasLacksDrawAsAQuestionMark) {
    EXPECT_FLOAT_EQ(width("\u4E2D"), width("?"));
}

TEST_F(TextLayoutTest, TwoByteLettersAreOneGlyph) {
    lay("\u00E9", Rect{{0, 0}, {200, 50}});
    EXPECT_EQ(collected.quads.size(), 1u);
    // Advances are stored in ems, so the font size turns them into layout units.
    EXPECT_FLOAT_EQ(width("\u00E9"), fonts.glyph(FontFace::Regular, U'\u00E9').advance * kEm);
}

TEST_F(TextLayoutTest, MalformedBytesReadAsReplacementAndMoveOn) {
    std::size_t at = 0;
    // 0xC3 opens a two-byte sequence, but "(" is no continuation byte. The first call must move
    // the index past the bad byte alone, or the second would lose the bracket.
    const std::string bad = "\xC3(";
    EXPECT_EQ(nextCodePoint(bad, at), U'\uFFFD');
    EXPECT_EQ(nextCodePoint(bad, at), U'(');
}

// Where the block must sit in a 400 x 200 box at (100, 50): the rule of each alignment.
struct AlignCase {
    TextAlignment alignment;
    float horizontal;  // 0 left edges meet, 0.5 centres meet, 1 right edges meet
    float vertical;    // 0 bottoms meet, 0.5 centres meet, 1 tops meet
};

const AlignCase kAlignCases[] = {
    {TextAlignment::UpperLeft, 0, 1},          {TextAlignment::UpperCenter, 0.5f, 1},
    {TextAlignment::UpperRight, 1, 1},         {TextAlignment::MiddleLeft, 0, 0.5f},
    {TextAlignment::MiddleCenter, 0.5f, 0.5f}, {TextAlignment::MiddleRight, 1, 0.5f},
    {TextAlignment::LowerLeft, 0, 0},          {TextAlignment::LowerCenter, 0.5f, 0},
    {TextAlignment::LowerRight, 1, 0},
};

class TextAlignmentTest : public TextLayoutTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextAlignmentTest, BlockSitsWhereTheAlignmentSays) {
    const AlignCase& c = GetParam();
    const Rect box{{100, 50}, {400, 200}};
    const TextBlock block = lay("HOME", box, c.alignment);
    ASSERT_EQ(block.lines, 1u);
    const float textWidth = width("HOME");
    // A single line is as tall as its ascent and descent together; the line height matters only
    // from one line to the next.
    const float textHeight = (fonts.ascent(FontFace::Regular) - fonts.descent(FontFace::Regular)) * kEm;
    EXPECT_NEAR(block.bounds.size.x, textWidth, 1e-3f);
    EXPECT_NEAR(block.bounds.size.y, textHeight, 1e-3f);
    // The free space is shared out by the factor: a 100 wide text leaves 300 of the 400, so
    // centring starts it at 100 + 300 × 0.5 = 250. Vertically y points up, so a factor of 1 lifts
    // the block until the tops meet.
    EXPECT_NEAR(block.bounds.min().x, box.min().x + (box.size.x - textWidth) * c.horizontal, 1e-3f);
    EXPECT_NEAR(block.bounds.min().y, box.min().y + (box.size.y - textHeight) * c.vertical, 1e-3f);
    // The glyphs lie inside the block (the distance-field padding aside).
    const float pad = FontAtlas::kPadding / FontAtlas::kBakedEmTexels * kEm;
    for (const GlyphQuad& q : collected.quads) {
        EXPECT_GE(q.area.min().x, block.bounds.min().x - pad);
        EXPECT_LE(q.area.max().x, block.bounds.max().x + pad);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextAlignmentTest, ::testing::ValuesIn(kAlignCases));

TEST_F(TextLayoutTest, WordsWrapToTheBoxWidth) {
    const std::string text = "Stop every enemy in the district before the clock runs out.";
    // The text is 2.5 box widths long, so even perfectly filled lines need three.
    const float boxWidth = width(text) * 0.4f;
    const TextBlock block = lay(text, Rect{{0, 0}, {boxWidth, 500}});
    EXPECT_GE(block.lines, 3u);
    EXPECT_LE(block.bounds.size.x, boxWidth);
    const float lineHeight = fonts.lineHeight(FontFace::Regular) * kEm;
    const float textHeight = (fonts.ascent(FontFace::Regular) - fonts.descent(FontFace::Regular)) * kEm;
    // Three lines would be two line steps plus the height of one line.
    EXPECT_NEAR(block.bounds.size.y, static_cast<float>(block.lines - 1) * lineHeight + textHeight, 1e-3f);
}

TEST_F(TextLayoutTest, TextThatFitsStaysOnOneLine) {
    // The box is exactly as wide as the text, so the wrap test must accept a line that just fits.
    EXPECT_EQ(lay("MISSION COMPLETE", Rect{{0, 0}, {width("MISSION COMPLETE"), 50}}).lines, 1u);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxBreaksBetweenLetters) {
    const TextBlock block = lay("WWWWWWWWWW", Rect{{0, 0}, {width("WWWW"), 500}});
    // Four letters fit on a line, so ten split into 4 + 4 + 2.
    EXPECT_EQ(block.lines, 3u);
    EXPECT_EQ(collected.quads.size(), 10u) << "no letter is lost at a break";
}

TEST_F(TextLayoutTest, NewlinesStartLines) {
    EXPECT_EQ(lay("KILLS\nHEAD SHOTS\nTOTAL", Rect{{0, 0}, {1000, 500}}).lines, 3u);
}

TEST_F(TextLayoutTest, LinesPastTheCapAreDroppedAndCounted) {
    std::string text;
    for (std::size_t i = 0; i < kMaxTextLines + 5; ++i) text += "x\n";
    const TextBlock block = lay(text, Rect{{0, 0}, {100, 100}});
    EXPECT_EQ(block.lines, kMaxTextLines);
    EXPECT_EQ(block.dropped, 6u) << "five lines and the empty one after the last newline";
}

TEST_F(TextLayoutTest, SpacesDrawNothingButMoveThePen) {
    lay("A A", Rect{{0, 0}, {500, 50}});
    ASSERT_EQ(collected.quads.size(), 2u);
    // Both quads show the same letter, so the gap between their left edges is how far the pen
    // moved: one letter and the space.
    EXPECT_GT(collected.quads[1].area.min().x - collected.quads[0].area.min().x, width("A"));
}

}  // namespace
}  // namespace precinct::testing
