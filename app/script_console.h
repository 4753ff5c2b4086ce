#pragma once
// The script console: runs console commands, one per line, against a running engine, between its
// frames. Checks (expect, click, until) that fail print a line and the script goes on; a line that
// cannot be run (an unknown command, a wrong word count, a bad number, an unterminated quote) stops
// the script at once. The commands and their output are described in docs/console.md.
#include <filesystem>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "app/script_condition.h"
#include "app/script_words.h"
#include "platform/engine_system.h"
#include "platform/handle.h"
#include "platform/ui/button_click.h"

namespace precinct {

class Engine;

class ScriptConsole {
public:
    static constexpr float kDefaultFrameTime = 1.0f / 60.0f;
    // The shortest frame `dt` accepts: shorter ones would take billions of frames to make a second,
    // or round to no time at all.
    static constexpr double kMinFrameTime = 1e-4;

    // Prints and failed checks go to `out`, errors that stop the script to `err`.
    ScriptConsole(Engine& engine, std::ostream& out, std::ostream& err);
    ScriptConsole(const ScriptConsole&) = delete;
    ScriptConsole& operator=(const ScriptConsole&) = delete;
    ~ScriptConsole();

    // Runs one frame of the given length. By default the engine's frame alone; a windowed run also
    // pumps the window's events and shows the frame.
    using FrameRunner = std::function<void(float frameTime)>;
    void setFrameRunner(FrameRunner runner) { frameRunner_ = std::move(runner); }
    // Draws the game as it stands and writes the picture as a PNG; false with the reason. Without one,
    // `screenshot` fails, saying that this run draws nothing.
    using ScreenshotTaker = std::function<bool(const std::filesystem::path& file, std::string& error)>;
    void setScreenshotTaker(ScreenshotTaker taker) { screenshotTaker_ = std::move(taker); }

    // Runs the script to its end, a `quit` or a quit asked by the game, then prints "N passed, M failed".
    // Returns kExitPassed, kExitFailed, or kExitError (without the summary) when a line cannot run.
    // `fileName` starts every message ("-" for standard input). Each run starts with fresh counts and
    // the default frame time.
    int run(std::istream& script, std::string_view fileName);

private:
    // A click is pressed with the input of the next frame, as a finger's press would be, so that what
    // its handlers ask for (a scene load above all) happens at that frame's end, not under their feet.
    class PointerInput : public EngineSystem {
    public:
        void frameBegin(Engine& engine) override;
        Handle<Selectable> pending;
        std::optional<ClickResult> result;
        std::string landedOn;  // the path of what an obscured press hit, read before the frame can free it
    };

    enum class Step { Next, Stop, Error };
    using Words = std::span<const ScriptWord>;
    struct Command {
        std::string_view name;
        std::size_t minWords, maxWords;  // after the command word
        std::string_view usage;
        Step (ScriptConsole::*run)(Words);
    };
    static const Command kCommands[];

    // The next line; false at the end or when reading fails (then the bad bit is set).
    bool readLine(std::istream& script, std::string& line);
    Step runLine(Words words);
    Step scene(Words args);
    Step frames(Words args);
    Step seconds(Words args);
    Step frameTime(Words args);
    Step press(Words args);
    Step release(Words args);
    Step tap(Words args);
    Step axis(Words args);
    Step back(Words args);
    Step click(Words args);
    Step pref(Words args);
    Step expect(Words args);
    Step until(Words args);
    Step print(Words args);
    // In console_object_commands.cpp: the commands that read or move a scene object's state.
    Step printField(Words args);
    Step damage(Words args);
    Step place(Words args);
    // In console_aim.cpp.
    Step aim(Words args);
    Step screenshot(Words args);
    Step quit(Words args);

    // One frame at the current frame time; false once the game has asked to quit.
    bool step();
    // Frames until `seconds` of unscaled time have passed, or the game quits. False when the clock
    // has not got there in the frames that length takes at the current frame time.
    bool runFor(double seconds);
    // The most frames a wait of `seconds` may take: a little over what it needs at the frame time the
    // engine runs, so a clock that does not move cannot hold the script forever.
    double framesFor(double seconds) const;
    Step error(std::string message);
    // Checks that the word names one of the game's controls.
    bool knownControl(const ScriptWord& word);
    void check(bool passed, std::string_view what, std::string_view why);
    std::string where() const;

    Engine& engine_;
    PointerInput pointer_;
    FrameRunner frameRunner_;
    ScreenshotTaker screenshotTaker_;
    std::ostream& out_;
    std::ostream& err_;
    std::string fileName_;
    int lineNumber_ = 0;
    int passed_ = 0;
    int failed_ = 0;
    float frameTime_ = kDefaultFrameTime;
    std::string error_;
    int readError_ = 0;  // errno of a read that failed
};

}  // namespace precinct
