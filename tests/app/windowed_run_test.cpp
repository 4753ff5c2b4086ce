/*
 * Exercises the frame clock with listed readings, then runs the whole program in-process through
 * runProgram and judges it by exit code, captured output and the PNG files it leaves. The fixture
 * gives each test an empty working folder and no display variables, so relative paths land there
 * and a windowed run has to fall back to offscreen drawing. Tests call run() first and then look
 * at out, err and the folder, which describe the latest run only. The same screenshot checks are
 * repeated for headless and windowed runs, and one test drives the script console directly on an
 * engine with no renderer.
 */
#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/script_console.h"
#include "app/windowed_run.h"
#include "platform/engine.h"

namespace precinct::testing {
namespace {

using ::testing::HasSubstr;

// One sequence of clock readings. A pause hands out no length, so expected is shorter than
// readings by the number of -1 entries.
struct ClockCase {
    const char* name;
    std::vector<double> readings;  // steady-clock seconds at each frame's start; -1 pauses instead
    std::vector<float> expected;   // the frame lengths handed out
    friend void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }
};

// In the pause case the clock jumps from 1.02 to 31.0, yet the frame after the pause gets the
// nominal length and not 29.98 seconds. The next one, at 31.01, is measured from 31.0 and gives
// 0.01.
const ClockCase kClockCases[] = {
    {"FirstFrameIsNominal", {100.0}, {FrameClock::kNominalFrame}},
    {"FramesLastTheTimeBetweenThem", {1.0, 1.02, 1.05}, {FrameClock::kNominalFrame, 0.02f, 0.03f}},
    {"APauseIsNotGameTime",
     {1.0, 1.02, -1, 31.0, 31.01},
     {FrameClock::kNominalFrame, 0.02f, FrameClock::kNominalFrame, 0.01f}},
    {"AClockGoingBackGivesNoTime", {5.0, 4.0}, {FrameClock::kNominalFrame, 0.0f}},
};

class FrameClockTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameClockTest, HandsOutFrameLengths) {
    FrameClock clock;
    std::vector<float> lengths;
    for (const double reading : GetParam().readings) {
        if (reading < 0) {
            clock.pause();
        } else {
            lengths.push_back(clock.next(reading));
        }
    }
    // Stops here on a mismatch, because the loop below indexes expected by the positions of
    // lengths.
    ASSERT_EQ(lengths.size(), GetParam().expected.size());
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(lengths[i], GetParam().expected[i], 1e-6f) << i;
}

INSTANTIATE_TEST_SUITE_P(Readings, FrameClockTest, ::testing::ValuesIn(kClockCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The program as a user runs it, on a machine without a display (CI), in a folder of its own.
class WindowedRunTest : public ::testing::Test {
protected:
    WindowedRunTest() {
        // Cleared so that a developer's desktop behaves like a machine without a display. This has
        // to happen before run(), while SDL has yet to choose a video driver.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel test processes apart. A parameterised test's name holds a
        // slash, as in "Name/Headless", so this can be a nested path, which create_directories
        // builds in full.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("precinct-windowed-" + std::string(info->name()) + "-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        data = (folder / "data").string();
        // Remembered before the move below, so the destructor can go back.
        previousFolder = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~WindowedRunTest() override {
        // Leaves the folder before deleting it, so the process is never left with a working folder
        // that is gone.
        std::filesystem::current_path(previousFolder);
        std::filesystem::remove_all(folder);
    }

    // Runs the program once with args after the program name and input as its standard input, and
    // returns the exit code. Both captured streams are emptied first, so a second call in one test
    // does not see the first call's text.
    int run(std::vector<std::string> args, const std::string& input = "") {
        args.insert(args.begin(), "precinct");
        std::vector<const char*> argv;
        // The pointers borrow from the strings in args, so they are collected only after the
        // insert above, which may move those strings.
        for (const std::string& a : args) argv.push_back(a.c_str());
        std::istringstream in(input);
        out.str("");
        err.str("");
        return runProgram(static_cast<int>(argv.size()), argv.data(), in, out, err);
    }
    // The size of a PNG file, or (0, 0) when it does not read as one.
    static glm::ivec2 pngSize(const std::filesystem::path& file) {
        int w = 0, h = 0, channels = 0;
        // Reads the image header without decoding the pixels, so a matching size says nothing
        // about what the picture shows.
        if (!stbi_info(file.c_str(), &w, &h, &channels)) return {0, 0};
        return {w, h};
    }

    std::filesystem::path folder;
    std::filesystem::path previousFolder;
    std::string data;
    std::ostringstream out;
    std::ostringstream err;
};

// The frame size expected of headless and windowed runs alike.
constexpr glm::ivec2 kWindowSize{1280, 720};

TEST_F(WindowedRunTest, WithoutADisplayItSaysSoOnceAndRunsTheScriptOffscreen) {
    EXPECT_EQ(run({"--data", data, "--script", "-"}, "expect scene Main_Menu\nframes 3\n"), kExitPassed);
    // Compared in full, so a repeated notice or any other line on the error stream fails the test.
    // In the output only the expect line counts as a check: "frames 3" adds nothing to "1 passed".
    EXPECT_EQ(
        err.str(),
        "precinct: no display to open a window on; drawing offscreen on SDL's offscreen video driver\n");
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

struct ScreenshotRun {
    const char* name;
    std::vector<std::string> args;
    friend void PrintTo(const ScreenshotRun& c, std::ostream* os) { *os << c.name; }
};

// The windowed entry needs no option. With the display variables cleared by the fixture it takes
// the offscreen fallback, which must give the same pictures and messages.
const ScreenshotRun kScreenshotRuns[] = {
    {"Headless", {"--headless"}},
    {"Windowed", {}},
};

class ScreenshotRunTest : public WindowedRunTest, public ::testing::WithParamInterface<ScreenshotRun> {};

TEST_P(ScreenshotRunTest, TheScreenshotOptionWritesTheNextFrameAsAPng) {
    std::vector<std::string> args = GetParam().args;
    // Nothing here creates the shots folder, so the program has to make it.
    args.insert(args.end(), {"--data", data, "--screenshot", "shots/menu.png"});
    EXPECT_EQ(run(args), kExitPassed) << err.str();
    EXPECT_EQ(pngSize(folder / "shots" / "menu.png"), kWindowSize);
    EXPECT_THAT(out.str(), HasSubstr("wrote shots/menu.png\n"));
}

TEST_P(ScreenshotRunTest, TheConsoleScreenshotWritesWhatTheGameShows) {
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--data", data, "--script", "-"});
    EXPECT_EQ(run(args, "frames 2\nscreenshot menu.png\n"), kExitPassed) << out.str() << err.str();
    EXPECT_EQ(pngSize(folder / "menu.png"), kWindowSize);
    EXPECT_EQ(out.str(), "wrote menu.png\n1 passed, 0 failed\n");
}

INSTANTIATE_TEST_SUITE_P(Runs, ScreenshotRunTest, ::testing::ValuesIn(kScreenshotRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowedRunTest, AScreenshotThatCannotBeWrittenIsAFailedCheck) {
    EXPECT_EQ(
        run({"--headless", "--data", data, "--script", "-"}, "screenshot /proc/precinct/x.png\nframes 1\n"),
        kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr("-:1: screenshot /proc/precinct/x.png: cannot"));
    EXPECT_THAT(out.str(), HasSubstr("0 passed, 1 failed\n"));
}

TEST(ConsoleScreenshotTest, AConsoleWithNothingToDrawWithFailsItsScreenshots) {
    Engine engine;
    // Index 0 below is this scene, the first one registered, so registering comes before loading.
    // No renderer is added to the engine, which is what makes the screenshot fail.
    engine.registerScene("Empty", [](Scene&) {});
    engine.loadSceneNow(0);
    std::ostringstream out;
    std::istringstream script("screenshot shot.png\n");
    EXPECT_EQ(ScriptConsole(engine, out, out).run(script, "s"), kExitFailed);
    EXPECT_EQ(out.str(), "s:1: screenshot shot.png: nothing draws in this run\n0 passed, 1 failed\n");
}

TEST_F(WindowedRunTest, AScreenshotOptionThatCannotBeWrittenIsAnError) {
    // A failed option is an error reported on err, unlike a failed screenshot line in a script,
    // which is a failed check reported on out.
    EXPECT_EQ(run({"--headless", "--data", data, "--screenshot", "/proc/precinct/x.png"}), kExitError);
    EXPECT_THAT(err.str(), HasSubstr("precinct: --screenshot /proc/precinct/x.png: cannot"));
}

// The demo walks from the menu into a district and back, and leaves a picture of every screen.
TEST_F(WindowedRunTest, TheDemoPlaysThroughAndLeavesAScreenshotOfEachScreen) {
    EXPECT_EQ(run({"--headless", "--data", data, "--demo"}), kExitPassed) << out.str() << err.str();
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder / kDemoScreensFolder)) {
        EXPECT_EQ(pngSize(entry.path()), kWindowSize) << entry.path();
        ++pictures;
    }
    // The loop above passes on an empty folder, so the count is checked too. It is a lower bound,
    // which lets the demo gain screens without a change here.
    EXPECT_GE(pictures, 5);
    EXPECT_THAT(out.str(), HasSubstr("wrote out/screens/1-menu.png\n"));
    EXPECT_THAT(out.str(),
                HasSubstr("the demo's screenshots are in " + (folder / kDemoScreensFolder).string()));
}

}  // namespace
}  // namespace precinct::testing
