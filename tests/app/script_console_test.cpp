/*
 * Runs scripts through ScriptConsole against the fixture's scenes and checks the exit code, the
 * text on both streams and the number of frames the engine ran. Three outcomes are kept apart: a
 * line that cannot run ends the script with an error, a failed check or click is counted while the
 * script goes on, and a quit ends the script early but keeps its summary. Tables of cases feed the
 * parameterised suites. Frame counts measure the waits, since simulated time moves in whole
 * frames.
 */
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <system_error>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/exit_codes.h"
#include "console_fixture.h"
#include "platform/store/key_value_store.h"

namespace precinct::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(ConsoleTest, EmptyScriptPassesWithAZeroSummary) {
    EXPECT_EQ(run(""), kExitPassed);
    EXPECT_EQ(out.str(), "0 passed, 0 failed\n");
}

TEST_F(ConsoleTest, CommentsAndBlankLinesAreSkipped) {
    EXPECT_EQ(run("# a comment\n\n   \nexpect scene Menu  # the start scene\n"), kExitPassed);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

TEST_F(ConsoleTest, FailedExpectNamesFileLineExpectedAndActual) {
    EXPECT_EQ(run("\nexpect text Canvas/Title \"PLAY\"\n"), kExitFailed);
    EXPECT_EQ(out.str(),
              at(2) + "expect text Canvas/Title: expected \"PLAY\", got \"MAIN MENU\"\n0 passed, 1 failed\n");
}

TEST_F(ConsoleTest, ScriptGoesOnAfterAFailure) {
    EXPECT_EQ(run("expect scene Play\nexpect scene Menu\n"), kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr("1 passed, 1 failed\n"));
}

// The check after quit would fail if it were reached, so zero failures shows that the script
// stopped there.
TEST_F(ConsoleTest, QuitStopsTheScriptAndStillPrintsTheSummary) {
    EXPECT_EQ(run("expect scene Menu\nquit\nexpect scene Play\n"), kExitPassed);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

// A line that cannot run stops the script at once: the error names the line, goes to stderr, and
// neither the rest of the script nor the summary follows.
struct ErrorCase {
    const char* line;
    // Compared as the start of the text after "error: ", so a short entry such as "frames takes N"
    // also accepts a longer message that begins the same way.
    const char* message;
    // Makes the test framework print the script line for a failing case instead of the raw bytes
    // of the struct.
    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.line; }
};

// A quoted first word is not taken as a command, so "frames" in quotes is unknown. 2147483648 is
// one more than a signed 32-bit number can hold. The last word of an until line is its timeout:
// "until scene Menu" fails on Menu as a number, while "until scene 5" uses up the 5 and leaves the
// scene condition without its argument.
const ErrorCase kErrorCases[] = {
    {"jump", "unknown command \"jump\""},
    {"\"frames\" 1", "unknown command \"frames\""},
    {"frames", "frames takes N"},
    {"frames 1 2", "frames takes N"},
    {"frames x", "frames takes N, a whole number from 0, not \"x\""},
    {"frames -1", "frames takes N, a whole number from 0, not \"-1\""},
    {"frames 1.5", "frames takes N, a whole number from 0, not \"1.5\""},
    {"seconds soon", "seconds takes S, a number from 0, not \"soon\""},
    {"dt 0", "dt takes S, a number from 0.0001, not \"0\""},
    {"dt nan", "dt takes S, a number from 0.0001, not \"nan\""},
    {"dt -1", "dt takes S, a number from 0.0001, not \"-1\""},
    // Above 0 as a double, but 0 or a speck as the float frame: a wait would never end.
    {"dt 1e-300", "dt takes S, a number from 0.0001, not \"1e-300\""},
    {"dt 1e-40", "dt takes S, a number from 0.0001, not \"1e-40\""},
    {"dt 0.00009", "dt takes S, a number from 0.0001, not \"0.00009\""},
    {"back now", "back takes nothing after it"},
    {"quit now", "quit takes nothing after it"},
    {"click \"PLAY", "unterminated quote"},
    {"click \"a\\n\"", "unknown escape \\n (only \\\" and \\\\)"},
    {"scene Nowhere", "no scene named \"Nowhere\""},
    {"scene 3", "no scene with index 3 (there are 3)"},
    {"press Fier", "unknown control \"Fier\""},
    {"press Joystick Move X", "press takes CONTROL"},
    {"axis \"Joystick Move X\" far", "axis takes CONTROL VALUE; \"far\" is not a number"},
    {"pref Coin many", "pref takes KEY VALUE, a whole number that fits 32 bits, not \"many\""},
    {"pref Coin 2147483648", "pref takes KEY VALUE, a whole number that fits 32 bits, not \"2147483648\""},
    {"expect", "expect takes CONDITION"},
    {"expect colour Canvas", "expect unknown condition \"colour\""},
    {"expect pref Coin", "expect pref takes KEY VALUE"},
    {"expect text Canvas/Title", "expect text takes PATH \"TEXT\""},
    {"expect count ad", "expect count takes KIND[:NAME] N"},
    {"expect count ad -1", "expect count: \"-1\" is not a whole number from 0"},
    {"expect pref Coin 1e3", "expect pref: \"1e3\" is not a whole number that fits 32 bits"},
    {"expect timescale fast", "expect timescale: \"fast\" is not a number"},
    {"expect position Player 1 2 3", "expect position takes PATH X Y Z TOLERANCE"},
    {"expect position Player 1 2 x 0.1", "expect position: \"x\" is not a number"},
    {"expect position Player 1 2 3 -1", "expect position: \"-1\" is not a tolerance from 0"},
    {"until scene Menu", "until takes CONDITION TIMEOUT; the timeout \"Menu\" is not a number from 0"},
    {"until 5", "until takes CONDITION TIMEOUT"},
    {"until scene 5", "until scene takes NAME|INDEX"},
    {"print a b", "print takes PATH [Component.field] or pref KEY; \"b\" is not Component.field"},
};

// ConsoleTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class ConsoleErrorTest : public ConsoleTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ConsoleErrorTest, StopsAtTheLineWithAnError) {
    const std::string script = std::string("expect scene Menu\n") + GetParam().line + "\nexpect scene Play\n";
    EXPECT_EQ(run(script), kExitError);
    EXPECT_THAT(err.str(), ::testing::StartsWith(at(2) + "error: " + GetParam().message));
    EXPECT_EQ(out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(Lines, ConsoleErrorTest, ::testing::ValuesIn(kErrorCases));

// Each condition against the Menu scene: a script, and the failure line it prints (none: it holds).
struct ConditionCase {
    const char* script;
    // The text expected after the file and line, or null when the condition holds.
    const char* failure;
    friend void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.script; }
};

// The cases also fix the limits. A time scale of 0.99995 is close enough to 1, but 0.9998 is not.
// A position may be off by exactly its tolerance: z 3.5 against 3 passes with 0.5. A bare 0 is a
// scene index, but a quoted "0" is a name. Counting pref:A counts the writes, so setting A twice
// gives 2.
const ConditionCase kConditionCases[] = {
    {"expect pref Coin 0", nullptr},
    {"pref Coin 5\nexpect pref Coin 4", "expect pref Coin: expected 4, got 5"},
    {"expect active Player/Hand", nullptr},
    {"expect active Hidden/Inner",
     "expect active Hidden/Inner: expected active, got inactive (its own flag is on; "
     "a parent is off)"},
    {"expect active Hidden", "expect active Hidden: expected active, got inactive"},
    {"expect inactive Inner", nullptr},
    {"expect inactive Player", "expect inactive Player: expected inactive, got active"},
    {"expect active Nobody", "expect active Nobody: no object \"Nobody\""},
    {"expect active Twin", "expect active Twin: 2 objects are named \"Twin\"; give a path"},
    {"expect active Canvas/Nobody", "expect active Canvas/Nobody: no object \"Canvas/Nobody\""},
    {"expect text Title \"MAIN MENU\"", nullptr},
    {"expect text Player \"MAIN MENU\"", "expect text Player: Player has no Text"},
    {"expect visible \"PLAY\"", nullptr},
    {"expect visible BUY",
     "expect visible: expected \"BUY\", got \"MAIN MENU\", \"PLAY\", \"PAUSE\", \"QUIT\", "
     "\"OK\", \"OK\", \"LOCKED\", \"COVERED\""},
    {"expect timescale 1", nullptr},
    {"expect timescale 0.99995", nullptr},
    {"expect timescale 0.9998", "expect timescale: expected 0.9998, got 1"},
    {"expect volume 1", nullptr},
    {"expect volume 0.5", "expect volume: expected 0.5, got 1"},
    {"expect scene Menu", nullptr},
    {"expect scene 0", nullptr},
    {"expect scene \"0\"", "expect scene: expected \"0\", got \"Menu\" (0)"},
    {"expect scene 1", "expect scene: expected \"Play\" (1), got \"Menu\" (0)"},
    {"expect scene Play", "expect scene: expected \"Play\", got \"Menu\" (0)"},
    {"expect count scene 1", nullptr},
    {"expect count scene:Menu 1", nullptr},
    {"pref A 1\npref A 2\npref B 1\nexpect count pref:A 3", "expect count pref:A: expected 3, got 2"},
    {"expect position Player/Hand 1 3 3 0", nullptr},
    {"expect position Hand 1 3 3.5 0.5", nullptr},
    {"expect position Hand 1 3 4 0.5",
     "expect position Hand: expected (1, 3, 4) within 0.5, got (1, 3, 3), 1 away"},
    {"expect position \"Player/Hand\" 1 3 3 0", nullptr},
};

class ConsoleConditionTest : public ConsoleTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConsoleConditionTest, PassesOrSaysWhatItFound) {
    const ConditionCase& c = GetParam();
    const std::string script = c.script;
    const int lastLine = static_cast<int>(std::count(script.begin(), script.end(), '\n')) + 1;
    if (c.failure) {
        EXPECT_EQ(run(script), kExitFailed);
        EXPECT_EQ(out.str(), at(lastLine) + c.failure + "\n0 passed, 1 failed\n");
    } else {
        EXPECT_EQ(run(script), kExitPassed) << out.str();
        EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, ConsoleConditionTest, ::testing::ValuesIn(kConditionCases));

// Three frames of 1/60 s and two of 0.2 s make 0.45 s. A new dt applies to the lines after it and
// does not touch the time already run.
TEST_F(ConsoleTest, FramesRunThatManyFramesAtTheFrameTime) {
    run("frames 3\ndt 0.2\nframes 2\n");
    EXPECT_EQ(engine.time().frameCount(), 5u);
    EXPECT_NEAR(engine.time().unscaledNow(), 3.0 / 60.0 + 2 * 0.2, 1e-6);
}

// Seconds of unscaled time become whole frames: the fewest that reach the length, with each frame
// cut to the engine's longest frame.
struct SecondsCase {
    const char* script;
    std::uint64_t frames;
    friend void PrintTo(const SecondsCase& c, std::ostream* os) { *os << c.script; }
};

// With dt 0.3 each frame is cut to 0.25 s, so for 0.6 s two frames reach only 0.5 and a third is
// needed. A length of 0 runs no frame. In the last case 0.01 / 0.0001 is 100, and rounding in the
// summed time must not add another frame.
const SecondsCase kSecondsCases[] = {
    {"seconds 1", 60},         {"seconds 0", 0},
    {"dt 0.25\nseconds 1", 4}, {"dt 0.3\nseconds 1", 4},  // 0.3 s frames are cut to 0.25 s
    {"dt 0.4\nseconds 1", 4},  {"dt 0.3\nseconds 0.6", 3},
    {"dt 1e9\nseconds 1", 4},  {"dt 0.0001\nseconds 0.01", 100},  // the longest and the shortest frame
};

class ConsoleSecondsTest : public ConsoleTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(ConsoleSecondsTest, RunsTheFewestFramesThatCoverTheLength) {
    run(GetParam().script);
    EXPECT_EQ(engine.time().frameCount(), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Lengths, ConsoleSecondsTest, ::testing::ValuesIn(kSecondsCases));

// With the time scale at 0 the scaled clock stands still, so a wait that read it would not end.
// Half a second at 1/60 s takes 30 frames.
TEST_F(ConsoleTest, SecondsCountUnscaledTime) {
    engine.time().setTimeScale(0);
    run("seconds 0.5\n");
    EXPECT_EQ(engine.time().frameCount(), 30u);
}

TEST_F(ConsoleTest, TheShortestFrameTimeStillEndsAWaitForACondition) {
    EXPECT_EQ(run("dt 0.0001\nuntil scene Play 0.01\n"), kExitFailed);
    EXPECT_THAT(out.str(), HasSubstr("until scene: still not so after 0.01 s"));
    EXPECT_EQ(engine.time().frameCount(), 100u);
}

// A frame runner that never moves the clock, as a run whose frames went nowhere would: waits end
// after the frames their length takes at the frame time (1 s at 1/60 s: 60, and 2 to spare).
class StuckClockTest : public ConsoleTest {
protected:
    // Builds its own console, because the frame runner has to be replaced before the script
    // starts. The replacement counts its calls and leaves the engine alone, so the engine's clock
    // stays where it was.
    int runStuck(std::string_view script) {
        std::istringstream in{std::string(script)};
        ScriptConsole console(engine, out, err);
        console.setFrameRunner([this](float) { ++frames; });
        return console.run(in, kFile);
    }
    // Frames the console asked for. The engine's own count would not show them, since it is not
    // stepped here.
    int frames = 0;
};

// A seconds line checks nothing, so one that cannot finish is an error: the script stops, the next
// line is not run and no summary follows.
TEST_F(StuckClockTest, SecondsStopsTheScriptInsteadOfWaitingForever) {
    EXPECT_EQ(runStuck("seconds 1\nexpect scene Menu\n"), kExitError);
    EXPECT_EQ(err.str(),
              at(1) + "error: seconds 1: the clock did not get there in 62 frames of 0.016666668 s\n");
    EXPECT_EQ(frames, 62);
}

// An until line is a check, so here the same stuck clock counts as a failure and the summary is
// printed. One second at 0.25 s takes 4 frames, and the 2 spare ones make 6.
TEST_F(StuckClockTest, UntilFailsInsteadOfWaitingForever) {
    EXPECT_EQ(runStuck("dt 0.25\nuntil scene Play 1\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(2) +
                             "until scene: the clock did not reach 1 s in 6 frames: expected \"Play\", got "
                             "\"Menu\" (0)\n0 passed, 1 failed\n");
    EXPECT_EQ(frames, 6);
}

// A stream whose reading fails after its first lines, as a file on a failing disk does.
class FailingScript : public std::streambuf {
public:
    explicit FailingScript(std::string text) : text_(std::move(text)) {
        // The whole text is the read area, so underflow is reached only once every character has
        // been consumed. The pointers refer to text_, which must not change afterwards.
        setg(text_.data(), text_.data(), text_.data() + text_.size());
    }

protected:
    // An input stream catches what its buffer throws during a read and sets its bad bit, so the
    // console meets a failed stream, not an exception. The reason is left in errno, from where it
    // gets into the message.
    int_type underflow() override {
        errno = EIO;
        throw std::ios_base::failure("read failed");
    }

private:
    std::string text_;
};

// Both lines end in a newline, so the failure comes on the attempt to read a third. A failed read
// also ends a loop over lines, just as the end of the script does, and must not be taken for it.
TEST_F(ConsoleTest, AScriptWhoseReadFailsPartWayIsAnError) {
    FailingScript failing("frames 2\nexpect scene Menu\n");
    std::istream in(&failing);
    ScriptConsole console(engine, out, err);
    EXPECT_EQ(console.run(in, kFile), kExitError);
    EXPECT_EQ(err.str(), std::string(kFile) + ": error: cannot read the script past line 2: " +
                             std::generic_category().message(EIO) + "\n");
    EXPECT_EQ(out.str(), "") << "no summary: the script did not run to its end";
    EXPECT_EQ(engine.time().frameCount(), 2u) << "the lines read before the failure ran";
}

// Both runs use the same engine, so a dt left over from the first would show up as 0.25 in the
// second run's frame.
TEST_F(ConsoleTest, EachRunStartsAtTheDefaultFrameTime) {
    run("dt 0.25\n");
    run("frames 1\n");
    EXPECT_FLOAT_EQ(engine.time().unscaledFrameTime(), ScriptConsole::kDefaultFrameTime);
}

TEST_F(ConsoleTest, SceneLoadsAtOnceByNameOrIndex) {
    run("scene Play\n");
    EXPECT_EQ(scene().name(), "Play");
    run("scene 0\n");
    EXPECT_EQ(scene().name(), "Menu");
    // No frame has run, so a scene line loads directly and does not wait for the end of a frame as
    // a click's load does.
    EXPECT_EQ(engine.time().frameCount(), 0u);
}

TEST_F(ConsoleTest, PrefWritesTheSavedValue) {
    run("pref \"Best Score\" -7\n");
    EXPECT_EQ(engine.store().getInt("Best Score"), -7);
}

// The four lines look a button up by path, by name and twice by caption. LOCKED is found but
// cannot be pressed, which makes it the one failure and the reason for kExitFailed.
TEST_F(ConsoleTest, ClickFindsAButtonByPathNameOrCaption) {
    EXPECT_EQ(run("click Canvas/Ok1\nclick Ok2\nclick LOCKED\nclick \"PAUSE\"\n"), kExitFailed);
    EXPECT_EQ(clicks["Ok1"], 1);
    EXPECT_EQ(clicks["Ok2"], 1);
    EXPECT_EQ(clicks["Pause"], 1);
    EXPECT_EQ(clicks["Locked"], 0);
}

// The second click finds nothing and fails, yet it runs its frame too, so two clicks always
// advance the clock by two frames.
TEST_F(ConsoleTest, ClickRunsOneFrame) {
    run("click Ok1\nclick Nobody\n");
    EXPECT_EQ(engine.time().frameCount(), 2u);
}

TEST_F(ConsoleTest, ClickedHandlersTakeEffectBeforeTheNextLine) {
    EXPECT_EQ(run("click PAUSE\nexpect timescale 0\nexpect volume 0.5\n"), kExitPassed) << out.str();
}

// A load asked by a button's handler waits for the end of the click's frame, as it would for a
// finger's press: the handler's button is not freed under it.
TEST_F(ConsoleTest, SceneLoadAskedByAClickHappensAtTheEndOfItsFrame) {
    EXPECT_EQ(run("click PLAY\nexpect scene Play\n"), kExitPassed) << out.str();
    EXPECT_EQ(clicks["Start"], 1);
    // One scene event shows that the load was carried out once, not both at the click and again at
    // the end of the frame.
    EXPECT_EQ(engine.events().count("scene", "Play"), 1u);
}

struct ClickFailureCase {
    const char* target;
    const char* why;
    friend void PrintTo(const ClickFailureCase& c, std::ostream* os) { *os << c.target; }
};

// Objects are tried before captions: Title is an object, so the complaint is that it has no
// button. A target with a slash is taken as a path only, so its message leaves captions out. Buy
// names an object and is found although inactive, while the caption BUY on the same hidden panel
// is not.
const ClickFailureCase kClickFailures[] = {
    {"Nobody", "no object or button caption \"Nobody\""},
    {"Canvas/Nobody", "no object \"Canvas/Nobody\""},
    {"Twin", "2 objects are named \"Twin\"; give a path"},
    {"OK", "2 buttons read \"OK\""},
    {"Title", "Canvas/Title has no button"},
    {"BUY", "no object or button caption \"BUY\""},  // a caption on a hidden panel does not count
    {"Buy", "Canvas/Shop/Buy is inactive"},
    {"Locked", "Canvas/Locked is not interactable"},
    {"COVERED", "Canvas/Covered is obscured by Canvas/Blocker"},
};

class ConsoleClickFailureTest : public ConsoleTest, public ::testing::WithParamInterface<ClickFailureCase> {};

TEST_P(ConsoleClickFailureTest, CountsAFailureAndSaysWhy) {
    const ClickFailureCase& c = GetParam();
    // The check after the click passes, which shows that a failed click does not stop the script.
    EXPECT_EQ(run(std::string("click ") + c.target + "\nexpect scene Menu\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(1) + "click " + c.target + ": " + c.why + "\n1 passed, 1 failed\n");
    // No handler may have run, not even that of a button which was found and then refused.
    EXPECT_TRUE(
        std::all_of(clicks.begin(), clicks.end(), [](const auto& entry) { return entry.second == 0; }));
}

INSTANTIATE_TEST_SUITE_P(Targets, ConsoleClickFailureTest, ::testing::ValuesIn(kClickFailures));

// The probe records one value a frame. Press and release run no frame themselves, so the control
// is down for exactly the two frames between them.
TEST_F(ConsoleTest, PressHoldsTheControlUntilReleased) {
    run("press Fire\nframes 2\nrelease Fire\nframes 1\n");
    EXPECT_EQ(scene().findFirst<InputProbe>()->fire, (std::vector<bool>{true, true, false}));
}

// The tap runs a frame of its own with the control down, so the single frame after it is already
// the second value.
TEST_F(ConsoleTest, TapHoldsTheControlForOneFrame) {
    run("tap Fire\nframes 1\n");
    EXPECT_EQ(scene().findFirst<InputProbe>()->fire, (std::vector<bool>{true, false}));
}

TEST_F(ConsoleTest, BackHoldsTheBackKeyForOneFrame) {
    run("back\nframes 1\n");
    EXPECT_EQ(scene().findFirst<InputProbe>()->back, (std::vector<bool>{true, false}));
}

// Unquoted, the name would split into three words and the line would not parse. Setting an axis
// runs no frame, so there is one value.
TEST_F(ConsoleTest, AxisTakesAQuotedControlName) {
    run("axis \"Joystick Move X\" -0.5\nframes 1\n");
    EXPECT_EQ(scene().findFirst<InputProbe>()->moveX, (std::vector<float>{-0.5f}));
}

TEST_F(ConsoleTest, UntilRunsFramesUntilTheConditionHolds) {
    EXPECT_EQ(run("scene Play\nuntil active Door 2\n"), kExitPassed) << out.str();
    // The door opens in the first frame whose level time reaches half a second.
    const auto frameTime = static_cast<double>(ScriptConsole::kDefaultFrameTime);
    // Half a second at 1/60 s is 30 frames. The small subtraction keeps a quotient a hair above 30
    // from being rounded up to 31.
    EXPECT_EQ(engine.time().frameCount(), static_cast<std::uint64_t>(std::ceil(0.5 / frameTime - 1e-6)));
}

// The condition is tested before the first frame, not only after each one.
TEST_F(ConsoleTest, UntilThatAlreadyHoldsRunsNoFrame) {
    EXPECT_EQ(run("until scene Menu 1\n"), kExitPassed);
    EXPECT_EQ(engine.time().frameCount(), 0u);
}

// The door needs half a second, so it is still closed after 0.25 s, which is 15 frames.
TEST_F(ConsoleTest, UntilFailsAfterItsTimeout) {
    EXPECT_EQ(run("scene Play\nuntil active Door 0.25\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(2) +
                             "until active Door: still not so after 0.25 s: expected active, got inactive\n"
                             "0 passed, 1 failed\n");
    EXPECT_EQ(engine.time().frameCount(), 15u);
}

// A time scale of 0 stops the level time the door waits for, but the timeout still runs out, after
// 60 frames for 1 s.
TEST_F(ConsoleTest, UntilTimesOutInUnscaledTimeWhilePaused) {
    engine.time().setTimeScale(0);
    EXPECT_EQ(run("scene Play\nuntil active Door 1\n"), kExitFailed);
    EXPECT_EQ(engine.time().frameCount(), 60u);
}

// The game quits in its third frame, so 97 of the requested frames are dropped. The check that
// follows would fail, but it is not reached, and a quit by itself counts as neither a pass nor a
// failure.
TEST_F(ConsoleTest, GameQuittingStopsTheScript) {
    EXPECT_EQ(run("scene Quitter\nframes 100\nexpect scene Menu\n"), kExitPassed);
    EXPECT_EQ(engine.time().frameCount(), 3u);
    EXPECT_EQ(out.str(), "0 passed, 0 failed\n");
}

// The one pass is the click itself: a click that works is counted like a check that holds.
TEST_F(ConsoleTest, QuitFromAClickStopsTheScript) {
    EXPECT_EQ(run("click QUIT\nexpect scene Play\n"), kExitPassed);
    EXPECT_EQ(out.str(), "1 passed, 0 failed\n");
}

// A quit ends a frames line quietly, but an until line has promised a condition that never came
// true, so it fails.
TEST_F(ConsoleTest, UntilCutShortByAQuitFails) {
    EXPECT_EQ(run("scene Quitter\nuntil scene Menu 10\n"), kExitFailed);
    EXPECT_EQ(out.str(), at(2) +
                             "until scene: the game quit first: expected \"Menu\", got \"Quitter\" (2)\n"
                             "0 passed, 1 failed\n");
}

TEST_F(ConsoleTest, PrintShowsAnObjectOnStdout) {
    EXPECT_EQ(run("print Hand\n"), kExitPassed);
    EXPECT_EQ(out.str(),
              "Player/Hand: position (1, 3, 3), angles (0, 0, 0), active self yes, in hierarchy yes, "
              "components: none\n"
              "0 passed, 0 failed\n");
}

TEST_F(ConsoleTest, PrintPrefShowsTheSavedValue) {
    // Neither writing a pref nor printing one is a check, so the summary stays at zero.
    run("pref Coin 120\nprint pref Coin\n");
    EXPECT_EQ(out.str(), "pref Coin = 120\n0 passed, 0 failed\n");
}

// The same ambiguous name makes an expect line fail. A print line only reports it, with the file
// and line in front, and leaves the counts and the exit code alone.
TEST_F(ConsoleTest, PrintOfAMissingObjectSaysSoWithoutFailing) {
    EXPECT_EQ(run("print Twin\n"), kExitPassed);
    EXPECT_EQ(out.str(),
              at(1) + "print Twin: 2 objects are named \"Twin\"; give a path\n0 passed, 0 failed\n");
}

}  // namespace
}  // namespace precinct::testing
