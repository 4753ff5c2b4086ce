/*
 * Drives the whole headless program through runProgram, with an argument vector, a string as
 * standard input and two string streams, then checks the exit code, both outputs and the files
 * left behind. The fixture gives each test an empty folder and removes it afterwards. Its run()
 * empties both streams first, so the checks that follow see just the latest run. Runs within one
 * test share the same data path, so values saved by one are there for the next.
 */
#include <unistd.h>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "app/headless_run.h"

namespace precinct::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the program as a user would, in a fresh folder of its own.
class HeadlessRunTest : public ::testing::Test {
protected:
    // The test's name and the process id go into the folder name, so tests running in parallel
    // processes do not delete each other's files. The test info is already set when a fixture is
    // constructed.
    HeadlessRunTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("precinct-headless-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        // A killed process may have left a folder with the same name, so it is cleared before use.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Only the path is set. The folder itself is not created here, so a test can check that a
        // failed run never made it.
        data = (folder / "data").string();
    }
    ~HeadlessRunTest() override { std::filesystem::remove_all(folder); }

    int run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), "precinct");
        // These pointers refer to the strings in args, so args must not change once they are
        // taken. That is why the program name is inserted first.
        std::vector<const char*> argv;
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::istringstream in(input);
        out.str("");
        err.str("");
        return runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
    }
    std::string write(const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the program reads it.
        std::ofstream(file) << text;
        return file.string();
    }
    // A file that cannot be opened gives an empty list, the same as an empty file.
    static std::vector<std::string> lines(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);) result.push_back(line);
        return result;
    }

    std::filesystem::path folder;
    std::string data;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(HeadlessRunTest, HelpPrintsUsage) {
    EXPECT_EQ(run({"--help"}), kExitPassed);
    EXPECT_THAT(out.str(), StartsWith("usage: precinct"));
}

TEST_F(HeadlessRunTest, BadArgumentsPrintTheProblemAndUsageOnStderr) {
    EXPECT_EQ(run({"--headless", "--seed", "many"}), kExitError);
    EXPECT_THAT(err.str(),
                StartsWith("precinct: --seed needs a whole number from 0, got many\nusage: precinct"));
    EXPECT_EQ(out.str(), "");
}

TEST_F(HeadlessRunTest, ScriptFromStandardInputRunsAgainstTheGameScenes) {
    EXPECT_EQ(
        run({"--headless", "--data", data, "--script", "-"}, "expect scene Main_Menu\nexpect scene 1\n"),
        kExitFailed);
    EXPECT_EQ(out.str(),
              "-:2: expect scene: expected \"Game_Play\" (1), got \"Main_Menu\" (0)\n1 passed, 1 failed\n");
}

// A line that cannot run gives kExitError, not the kExitFailed of a failed check, and the message
// starts with the path exactly as it was passed.
TEST_F(HeadlessRunTest, MessagesNameTheScriptAsGiven) {
    const std::string script = write("broken.precinct", "frames\n");
    EXPECT_EQ(run({"--headless", "--data", data, "--script", script}), kExitError);
    EXPECT_EQ(err.str(), script + ":1: error: frames takes N\n");
}

TEST_F(HeadlessRunTest, MissingScriptIsAnErrorThatTouchesNoSavedProgress) {
    EXPECT_EQ(run({"--headless", "--data", data, "--script", (folder / "nowhere.precinct").string()}),
              kExitError);
    EXPECT_THAT(err.str(), HasSubstr("cannot read the script"));
    EXPECT_FALSE(std::filesystem::exists(data));
}

// On Linux a folder can be opened as an input stream and fails only on the first read, so without
// a check of its own it could pass for an empty script.
TEST_F(HeadlessRunTest, AFolderGivenAsTheScriptIsAnError) {
    EXPECT_EQ(run({"--headless", "--data", data, "--script", folder.string()}), kExitError);
    EXPECT_EQ(err.str(), "precinct: cannot read the script " + folder.string() + ": it is a folder\n");
    EXPECT_EQ(out.str(), "") << "no summary: nothing ran";
    EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(HeadlessRunTest, SavedValuesOutliveTheRunInTheDataFolder) {
    // The second run proves nothing unless this one saved the value, hence ASSERT.
    ASSERT_EQ(run({"--headless", "--data", data, "--script", "-"}, "pref Coin 250\n"), kExitPassed);
    EXPECT_EQ(run({"--headless", "--data", data, "--script", "-"}, "expect pref Coin 250\n"), kExitPassed)
        << out.str();
}

// Two frames of 1/60 s put the later events at 0.033333. Setting a pref and loading a scene run no
// frame, so both carry frame 2, while the first scene is logged at frame 0.
TEST_F(HeadlessRunTest, EventsFileHoldsOneJsonObjectPerEvent) {
    const std::filesystem::path events = folder / "events.jsonl";
    ASSERT_EQ(run({"--headless", "--data", data, "--events", events.string(), "--script", "-"},
                  "frames 2\npref Coin 3\nscene Game_Play\n"),
              kExitPassed);
    // The menu's own events (ad requests, sounds) come in between; these are the script's.
    std::vector<std::string> ours;
    for (const std::string& line : lines(events))
        if (line.find(R"("kind":"scene")") != std::string::npos ||
            line.find(R"("kind":"pref")") != std::string::npos)
            ours.push_back(line);
    EXPECT_EQ(ours, (std::vector<std::string>{
                        R"({"frame":0,"time":0.000000,"kind":"scene","name":"Main_Menu","detail":"0"})",
                        R"({"frame":2,"time":0.033333,"kind":"pref","name":"Coin","detail":"3"})",
                        R"({"frame":2,"time":0.033333,"kind":"scene","name":"Game_Play","detail":"1"})",
                    }));
}

TEST_F(HeadlessRunTest, UnwritableEventsFileIsAnError) {
    EXPECT_EQ(run({"--headless", "--data", data, "--events", (folder / "no" / "such" / "file").string()}),
              kExitError);
    EXPECT_THAT(err.str(), HasSubstr("cannot write the events file"));
}

// /dev/full opens, then refuses every write as a full disk would.
TEST_F(HeadlessRunTest, AnEventsFileThatFillsUpIsAnError) {
    EXPECT_EQ(run({"--headless", "--data", data, "--events", "/dev/full", "--script", "-"}, "frames 1\n"),
              kExitError);
    // The reason is taken from the error category, so the test does not depend on the C library's
    // wording.
    EXPECT_EQ(err.str(), "precinct: cannot write the events file /dev/full: " +
                             std::generic_category().message(ENOSPC) + "\n");
}

TEST_F(HeadlessRunTest, AScreenshotOnAFullDiskIsAnError) {
    EXPECT_EQ(run({"--headless", "--data", data, "--screenshot", "/dev/full"}), kExitError);
    EXPECT_EQ(err.str(), "precinct: --screenshot /dev/full: cannot write /dev/full: " +
                             std::generic_category().message(ENOSPC) + "\n");
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("wrote")));
}

// Inside a script the same full disk is a failed step: it is counted, the summary still prints,
// and the exit code is kExitFailed, unlike the option's kExitError.
TEST_F(HeadlessRunTest, AScriptScreenshotOnAFullDiskFailsWithTheReason) {
    EXPECT_EQ(run({"--headless", "--data", data, "--script", "-"}, "screenshot /dev/full\n"), kExitFailed);
    EXPECT_EQ(out.str(), "-:1: screenshot /dev/full: cannot write /dev/full: " +
                             std::generic_category().message(ENOSPC) + "\n0 passed, 1 failed\n");
}

// Both runs share the data folder, so the second starts with Coin already saved as 1, and its
// events must still match.
TEST_F(HeadlessRunTest, SameScriptAndSeedGiveTheSameEvents) {
    const std::string script = "frames 5\npref Coin 1\nscene 1\nseconds 0.5\nscene 0\n";
    const std::filesystem::path first = folder / "first.jsonl";
    const std::filesystem::path second = folder / "second.jsonl";
    run({"--headless", "--seed", "9", "--data", data, "--events", first.string(), "--script", "-"}, script);
    run({"--headless", "--seed", "9", "--data", data, "--events", second.string(), "--script", "-"}, script);
    // Two unreadable files would also compare equal, so this shows that events were written.
    EXPECT_FALSE(lines(first).empty());
    EXPECT_EQ(lines(first), lines(second));
}

TEST_F(HeadlessRunTest, WithoutAScriptTheMenuRunsForAMoment) {
    EXPECT_EQ(run({"--headless", "--data", data}), kExitPassed);
    EXPECT_EQ(out.str(), "ran Main_Menu for 60 frames; give a script with --script (see --help)\n");
}

}  // namespace
}  // namespace precinct::testing
