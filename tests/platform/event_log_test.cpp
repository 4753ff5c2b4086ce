/*
 * Tests the event log at two levels: the JSON text it produces and the file it writes. The text
 * tests pass raw bytes through appendJsonString, then compare the result with an exact expectation
 * and with a separate UTF-8 check. The file tests open a target with writeTo, record events, and
 * call finishWriting before reading the lines back. A device that is always full stands in for a
 * failing disk.
 */
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>

#include "platform/event_log.h"
#include "platform/time.h"
#include "utf8_check.h"

namespace precinct::testing {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::string json(std::string_view text) {
    std::string out;
    appendJsonString(out, text);
    return out;
}

std::string replaced(int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += kReplacement;
    return out;
}

// Each maximal run of bytes that cannot start or continue a character becomes one U+FFFD.
struct Utf8Case {
    // A view of a string literal, which lives as long as the program. Its length is measured to
    // the first NUL, so a row cannot hold a zero byte this way.
    std::string_view bytes;
    std::string expected;  // between the quotes
    // gtest calls this to show a failing case. The cast to unsigned char stops sign extension, and
    // the unary plus makes it a number, so byte C3 prints as c3 rather than as a raw character.
    friend void PrintTo(const Utf8Case& c, std::ostream* os) {
        for (char ch : c.bytes) *os << "\\x" << std::hex << +static_cast<unsigned char>(ch);
    }
};

// The count depends on where a sequence stops being possible. E2 82 is a good start cut short, so
// it gives one replacement; in E0 80 AF the 80 may not follow E0, so each byte is replaced alone,
// giving three.
const Utf8Case kUtf8Cases[] = {
    // Well-formed text passes as it is, up to the last code point.
    {"caf\xC3\xA9", "caf\xC3\xA9"},
    {"\xE2\x82\xAC", "\xE2\x82\xAC"},
    {"\xED\x9F\xBF", "\xED\x9F\xBF"},          // U+D7FF, below the surrogates
    {"\xEE\x80\x80", "\xEE\x80\x80"},          // U+E000, above them
    {"\xF0\x9D\x84\x9E", "\xF0\x9D\x84\x9E"},  // U+1D11E
    {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF
    // Lone continuation bytes.
    {"\x80", replaced(1)},
    {"\xBF", replaced(1)},
    {"a\x80\x80z", "a" + replaced(2) + "z"},
    // Sequences cut short, at the end or by the next character.
    {"\xC3", replaced(1)},
    {"\xE2\x82", replaced(1)},
    {"\xF0\x9D\x84", replaced(1)},
    {"\xE2\x82x", replaced(1) + "x"},
    {"\xF0\x9D\xC3\xA9", replaced(1) + "\xC3\xA9"},
    // Overlong forms.
    {"\xC0\xAF", replaced(2)},
    {"\xC1\xBF", replaced(2)},
    {"\xE0\x80\xAF", replaced(3)},
    {"\xF0\x80\x80\xAF", replaced(4)},
    // Surrogates.
    {"\xED\xA0\x80", replaced(3)},
    {"\xED\xBF\xBF", replaced(3)},
    // Past U+10FFFF, and bytes that never start anything.
    {"\xF4\x90\x80\x80", replaced(4)},
    {"\xF5\x80\x80\x80", replaced(4)},
    {"\xFE", replaced(1)},
    {"\xFF\"", replaced(1) + "\\\""},
};

class JsonUtf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(JsonUtf8Test, EveryStringWrittenIsWellFormed) {
    const std::string out = json(GetParam().bytes);
    EXPECT_EQ(out, "\"" + GetParam().expected + "\"");
    EXPECT_TRUE(wellFormedUtf8(out));
}

INSTANTIATE_TEST_SUITE_P(Sequences, JsonUtf8Test, ::testing::ValuesIn(kUtf8Cases));

// A plain TEST, so it runs once and takes no parameter, despite sharing its name with the fixture
// class.
TEST(JsonUtf8Test, EveryByteStringOfTwoBytesComesOutWellFormed) {
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const char bytes[] = {static_cast<char>(a), static_cast<char>(b)};
            // The explicit length keeps zero bytes in the input; without it the view would end at
            // the first one.
            const std::string out = json(std::string_view(bytes, 2));
            ASSERT_TRUE(wellFormedUtf8(out)) << a << " " << b;
        }
    }
}

TEST(EventFileTest, AFullDiskStopsTheWritingAndKeepsTheReason) {
    Time time;
    EventLog log(time);
    // Opening /dev/full succeeds and each write to it fails with ENOSPC, so the error can only
    // appear once something is recorded.
    ASSERT_TRUE(log.writeTo("/dev/full"));
    log.record("scene", "Main_Menu", "0");
    // Read straight after one record, with no finishWriting between, so the failure must already
    // be known when record returns.
    EXPECT_EQ(log.writeError(), std::generic_category().message(ENOSPC));
    log.record("pref", "Coin", "1");
    EXPECT_EQ(log.count("pref"), 1u) << "the events are still counted";
    EXPECT_FALSE(log.finishWriting());
}

TEST(EventFileTest, AFileThatTakesEveryLineFinishesWell) {
    Time time;
    // The process id keeps test processes running at the same time from sharing one file.
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("precinct-event-log-" + std::to_string(getpid()) + ".jsonl");
    EventLog log(time);
    ASSERT_TRUE(log.writeTo(path));
    log.record("log", "bad \xC3 byte");
    // Comes before the file is read, so that the line has been written out by then.
    EXPECT_TRUE(log.finishWriting());
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // Frame and time are zero because the Time object is never advanced. The lone C3 is cut short
    // by the space after it and becomes one U+FFFD.
    EXPECT_EQ(line,
              "{\"frame\":0,\"time\":0.000000,\"kind\":\"log\",\"name\":\"bad " + replaced(1) + " byte\"}");
    std::filesystem::remove(path);
}

// A player's long session: nothing piles up in memory, and the events file still gets every line.
TEST(EventFileTest, ALogThatKeepsNothingInMemoryStillWritesTheFile) {
    Time time;
    const auto path = std::filesystem::path(::testing::TempDir()) /
                      ("precinct-event-log-lean-" + std::to_string(getpid()) + ".jsonl");
    EventLog log(time);
    log.setKeepInMemory(false);
    // Recorded before the file is opened and not kept in memory, so it never reaches the file:
    // 1000 lines are expected below, not 1001.
    log.record("sound", "gunshot.smg");
    EXPECT_TRUE(log.events().empty());
    ASSERT_TRUE(log.writeTo(path));
    for (int i = 0; i < 1000; ++i) log.record("sound", "gunshot.smg");
    EXPECT_TRUE(log.events().empty());
    // The count covers only events held in memory, so it stays at zero even after 1001 records.
    EXPECT_EQ(log.count("sound"), 0u);
    EXPECT_TRUE(log.finishWriting());
    std::ifstream in(path);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 1000);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace precinct::testing
