/*
 * Checks the lowest layer of the script language: splitting a line into words, reading a number
 * from a word, and writing text back as a word. The splitter returns whether it worked and fills
 * either the word list or an error text. Each word keeps a flag saying whether it was quoted, so
 * that callers can treat "0" and 0 differently. The last test feeds the writer's output to the
 * splitter, so their quoting rules have to change together.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/script_words.h"

namespace precinct::testing {
namespace {

ScriptWord bare(std::string text) {
    return {std::move(text), false};
}
ScriptWord quoted(std::string text) {
    return {std::move(text), true};
}

struct SplitCase {
    const char* line;
    std::vector<ScriptWord> words;
    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.line; }
};

// A # starts a comment even in the middle of a bare word or right after a closing quote, but not
// inside quotes. A carriage return at the end is dropped as white space. Empty quotes still make a
// word, with empty text.
const SplitCase kSplitCases[] = {
    {"", {}},
    {"   \t ", {}},
    {"# only a comment", {}},
    {"frames 10", {bare("frames"), bare("10")}},
    {"  frames\t10  \r", {bare("frames"), bare("10")}},
    {"frames 10 # ten frames", {bare("frames"), bare("10")}},
    {"frames 10#ten", {bare("frames"), bare("10")}},
    {"press \"Joystick Move X\"", {bare("press"), quoted("Joystick Move X")}},
    {"expect visible \"Level #1\"", {bare("expect"), bare("visible"), quoted("Level #1")}},
    {R"(expect visible "say \"hi\"")", {bare("expect"), bare("visible"), quoted("say \"hi\"")}},
    {R"(expect visible "C:\\games")", {bare("expect"), bare("visible"), quoted("C:\\games")}},
    {"expect visible \"\"", {bare("expect"), bare("visible"), quoted("")}},
    {"click \"PLAY\"# the big one", {bare("click"), quoted("PLAY")}},
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, SplitsIntoBareAndQuotedWords) {
    // The list starts with a word in it, so a splitter that appended without clearing would fail
    // every case.
    std::vector<ScriptWord> words{bare("left over")};
    std::string error;
    ASSERT_TRUE(splitScriptLine(GetParam().line, words, error)) << error;
    EXPECT_EQ(words, GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(Lines, SplitTest, ::testing::ValuesIn(kSplitCases));

struct BadLineCase {
    const char* line;
    const char* error;
    friend void PrintTo(const BadLineCase& c, std::ostream* os) { *os << c.line; }
};

// In the second case the backslash escapes the last quote, so the word never closes. In the third
// the line ends right after the backslash, with no character left to escape.
const BadLineCase kBadLines[] = {
    {"click \"PLAY", "unterminated quote"},
    {R"(click "PLAY\")", "unterminated quote"},
    {R"(click "PLAY\)", "unterminated quote"},
    {R"(click "a\tb")", "unknown escape \\t (only \\\" and \\\\)"},
    {"click \"PLAY\"now", "a closing quote must be followed by a space"},
    {"click PL\"AY\"", "a quote must start a word"},
};

class BadLineTest : public ::testing::TestWithParam<BadLineCase> {};

TEST_P(BadLineTest, SaysWhatIsWrong) {
    std::vector<ScriptWord> words;
    std::string error;
    EXPECT_FALSE(splitScriptLine(GetParam().line, words, error));
    EXPECT_EQ(error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest, ::testing::ValuesIn(kBadLines));

// One stray character rejects the whole word: "42x" gives nothing, not 42. An empty word gives
// nothing either, not 0.
TEST(ReadNumberTest, ReadsWholeWordsOnly) {
    EXPECT_EQ(readInteger("-42"), -42);
    EXPECT_EQ(readInteger("42x"), std::nullopt);
    EXPECT_EQ(readInteger("4.2"), std::nullopt);
    EXPECT_EQ(readInteger(""), std::nullopt);
    EXPECT_EQ(readNumber("-0.25"), -0.25);
    EXPECT_EQ(readNumber("1e-3"), 1e-3);
    EXPECT_EQ(readNumber("0.5s"), std::nullopt);
    EXPECT_EQ(readNumber(""), std::nullopt);
}

// 1e999 is too large for a double and must be refused, not turned into infinity.
TEST(ReadNumberTest, RefusesNonFiniteNumbers) {
    EXPECT_EQ(readNumber("nan"), std::nullopt);
    EXPECT_EQ(readNumber("inf"), std::nullopt);
    EXPECT_EQ(readNumber("1e999"), std::nullopt);
}

TEST(AsScriptWordTest, QuotesOnlyWhatABareWordCannotHold) {
    EXPECT_EQ(asScriptWord("Canvas/Title"), "Canvas/Title");
    EXPECT_EQ(asScriptWord("Main Camera"), "\"Main Camera\"");
    EXPECT_EQ(asScriptWord("Level#1"), "\"Level#1\"");
    EXPECT_EQ(asScriptWord(R"(say "hi" \o/)"), R"("say \"hi\" \\o/")");
    EXPECT_EQ(asScriptWord(""), "\"\"");
}

// Unquoted, the empty text would vanish and "#1" would be read as a comment.
TEST(AsScriptWordTest, ReadsBackAsTheSameWord) {
    for (const char* text : {"Main Camera", R"(say "hi" \o/)", "", "#1", "plain"}) {
        std::vector<ScriptWord> words;
        std::string error;
        ASSERT_TRUE(splitScriptLine(asScriptWord(text), words, error)) << text;
        // Checked with ASSERT because the next line indexes the list.
        ASSERT_EQ(words.size(), 1u) << text;
        EXPECT_EQ(words[0].text, text);
    }
}

}  // namespace
}  // namespace precinct::testing
