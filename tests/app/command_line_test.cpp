/*
 * Checks how command-line words become a CommandLine, and which message comes back when they make
 * no sense. The tests go through one helper that stands in for the program's real argument list.
 * Good input is checked field by field along with an empty error; bad input is a table of argument
 * lists paired with exact messages.
 */
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace precinct::testing {
namespace {

// The program name goes in first, as main would receive it, so parse({"--demo"}) passes a count of
// 2. No null pointer follows the last word, so the parser must go by the count.
CommandLine parse(std::vector<const char*> args) {
    args.insert(args.begin(), "precinct");
    return parseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, DefaultsWithNoArguments) {
    const CommandLine line = parse({});
    EXPECT_EQ(line.error, "");
    EXPECT_FALSE(line.help);
    EXPECT_FALSE(line.headless);
    EXPECT_EQ(line.dataFolder, std::nullopt);
    EXPECT_EQ(line.seed, 1u);
    EXPECT_EQ(line.script, std::nullopt);
    EXPECT_FALSE(line.demo);
    EXPECT_EQ(line.screenshot, std::nullopt);
    EXPECT_EQ(line.eventsFile, std::nullopt);
}

TEST(CommandLineTest, ReadsEveryOption) {
    // The seed is the largest 64-bit value, which a signed or floating-point reading would not
    // keep. --demo is left out because it cannot be combined with --script.
    const CommandLine line = parse({"--headless", "--data", "/tmp/d", "--seed", "18446744073709551615",
                                    "--script", "-", "--events", "ev.jsonl"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.dataFolder, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(line.seed, 18446744073709551615u);
    // A dash is accepted as the script's value, though alone it is an unexpected argument.
    EXPECT_EQ(line.script, "-");
    EXPECT_EQ(line.eventsFile, std::filesystem::path("ev.jsonl"));
}

TEST(CommandLineTest, ReadsTheDemoAndScreenshotOptions) {
    const CommandLine line = parse({"--demo", "--screenshot", "out/shot.png"});
    EXPECT_EQ(line.error, "");
    EXPECT_TRUE(line.demo);
    EXPECT_EQ(line.screenshot, std::filesystem::path("out/shot.png"));
}

TEST(CommandLineTest, HelpIsReadInEitherSpelling) {
    EXPECT_TRUE(parse({"--help"}).help);
    EXPECT_TRUE(parse({"--headless", "-h"}).help);
}

struct BadArguments {
    std::vector<const char*> args;
    const char* error;
    // GoogleTest finds this by name and prints the message for a failing case instead of raw
    // pointers.
    friend void PrintTo(const BadArguments& c, std::ostream* os) { *os << c.error; }
};

// An empty folder counts as a missing one, and 18446744073709551616 is one past the largest seed.
// Repeats are refused even for plain switches.
const BadArguments kBadArguments[] = {
    {{"--window"}, "unknown option --window"},
    {{"game.precinct"}, "unexpected argument game.precinct"},
    {{"-"}, "unexpected argument -"},
    {{"--data"}, "--data needs a folder"},
    {{"--data", ""}, "--data needs a folder"},
    {{"--script"}, "--script needs a file name"},
    {{"--events"}, "--events needs a file name"},
    {{"--seed"}, "--seed needs a number"},
    {{"--seed", "-1"}, "--seed needs a whole number from 0, got -1"},
    {{"--seed", "7x"}, "--seed needs a whole number from 0, got 7x"},
    {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0, got 18446744073709551616"},
    {{"--seed", "1", "--seed", "2"}, "--seed given twice"},
    {{"--script", "a", "--script", "b"}, "--script given twice"},
    {{"--headless", "--headless"}, "--headless given twice"},
    {{"--demo", "--demo"}, "--demo given twice"},
    {{"--screenshot"}, "--screenshot needs a file name"},
    {{"--screenshot", "a.png", "--screenshot", "b.png"}, "--screenshot given twice"},
    {{"--demo", "--script", "a"}, "--demo plays its own script: give --demo or --script, not both"},
};

class BadArgumentsTest : public ::testing::TestWithParam<BadArguments> {};

// The whole message is compared, so rewording one means changing its row too.
TEST_P(BadArgumentsTest, SaysWhatIsWrong) {
    EXPECT_EQ(parse(GetParam().args).error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(Arguments, BadArgumentsTest, ::testing::ValuesIn(kBadArguments));

}  // namespace
}  // namespace precinct::testing
