/*
 * Runs a script of console lines against the engine and turns the outcome into an exit code. run()
 * reads and splits a line, and runLine finds its handler in kCommands; the handler answers with
 * Next, Error or Stop. A line that cannot be carried out ends the run with the text left in
 * error_, while a failed check is counted by check() and the script goes on. Frames run through
 * step(), so a control set by press or axis waits for a later line that runs one.
 */
#include "app/script_console.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

#include "app/console_text.h"
#include "app/exit_codes.h"
#include "app/object_lookup.h"
#include "app/object_report.h"
#include "platform/engine.h"
#include "platform/input/control_names.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button_click.h"

namespace precinct {
namespace {

// A run of frames that ends within this of its length counts as having reached it, so float frame
// times that add up to a hair under the length do not cost an extra frame.
constexpr double kTimeSlack = 1e-6;
// Frames a wait may run beyond what its length needs before it counts the clock as stuck.
constexpr double kSpareFrames = 2;

}  // namespace

// runLine checks the word count against the two numbers, so handlers index args without testing
// its size. expect and until have no upper limit here because parseCondition counts the words of a
// condition itself; the 2 for until leaves at least one condition word beside the timeout.
const ScriptConsole::Command ScriptConsole::kCommands[] = {
    {"scene", 1, 1, "NAME|INDEX", &ScriptConsole::scene},
    {"frames", 1, 1, "N", &ScriptConsole::frames},
    {"seconds", 1, 1, "S", &ScriptConsole::seconds},
    {"dt", 1, 1, "S", &ScriptConsole::frameTime},
    {"press", 1, 1, "CONTROL", &ScriptConsole::press},
    {"release", 1, 1, "CONTROL", &ScriptConsole::release},
    {"tap", 1, 1, "CONTROL", &ScriptConsole::tap},
    {"axis", 2, 2, "CONTROL VALUE", &ScriptConsole::axis},
    {"back", 0, 0, "", &ScriptConsole::back},
    {"click", 1, 1, "TARGET", &ScriptConsole::click},
    {"pref", 2, 2, "KEY VALUE", &ScriptConsole::pref},
    {"expect", 1, std::numeric_limits<std::size_t>::max(), "CONDITION", &ScriptConsole::expect},
    {"until", 2, std::numeric_limits<std::size_t>::max(), "CONDITION TIMEOUT", &ScriptConsole::until},
    {"print", 1, 2, "PATH [Component.field] or pref KEY", &ScriptConsole::print},
    {"damage", 2, 2, "PATH AMOUNT", &ScriptConsole::damage},
    {"place", 4, 5, "PATH X Y Z [YAW]", &ScriptConsole::place},
    {"aim", 1, 1, "PATH", &ScriptConsole::aim},
    {"screenshot", 1, 1, "FILE", &ScriptConsole::screenshot},
    {"quit", 0, 0, "", &ScriptConsole::quit},
};

ScriptConsole::ScriptConsole(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {
    // The engine is tied to this member until the destructor removes it, so the engine must
    // outlive the console.
    engine_.addSystem(pointer_);
}

ScriptConsole::~ScriptConsole() {
    engine_.removeSystem(pointer_);
}

// Carries out the click that click() left in pending, at the start of a frame. The path of what
// was hit is copied at once, as the object may be gone by the time click() reads the result.
// Clearing pending keeps later frames from clicking again.
void ScriptConsole::PointerInput::frameBegin(Engine& engine) {
    if (Selectable* control = pending.get()) {
        result = clickButton(engine.scene(), *control);
        if (const SceneObject* hit = result->landedOn.get()) landedOn = objectPath(*hit);
    }
    pending.reset();
}

int ScriptConsole::run(std::istream& script, std::string_view fileName) {
    fileName_ = fileName;
    lineNumber_ = 0;
    passed_ = failed_ = 0;
    frameTime_ = kDefaultFrameTime;
    std::string line;
    std::vector<ScriptWord> words;
    // The quit test comes first, so after a quit no further line is read, and the summary below is
    // still printed.
    while (!engine_.app().quitRequested() && readLine(script, line)) {
        ++lineNumber_;
        Step result = Step::Next;
        if (!splitScriptLine(line, words, error_)) {
            result = Step::Error;
        } else if (!words.empty()) {
            result = runLine(words);
        }
        if (result == Step::Error) {
            err_ << where() << ": error: " << error_ << "\n";
            return kExitError;
        }
        if (result == Step::Stop) break;
    }
    // Reaching the end of the script is no error, but the bad bit is. It returns before the
    // summary, so that a script cut short cannot pass.
    if (script.bad()) {
        err_ << fileName_ << ": error: cannot read the script past line " << lineNumber_
             << (readError_ ? ": " + std::generic_category().message(readError_) : std::string()) << "\n";
        return kExitError;
    }
    out_ << passed_ << " passed, " << failed_ << " failed\n";
    return failed_ ? kExitFailed : kExitPassed;
}

bool ScriptConsole::readLine(std::istream& script, std::string& line) {
    // A read that fails part-way (an I/O error, a folder) sets the bad bit and leaves errno its reason.
    errno = 0;
    const bool read = static_cast<bool>(std::getline(script, line));
    readError_ = script.bad() ? errno : 0;
    return read;
}

ScriptConsole::Step ScriptConsole::runLine(Words words) {
    for (const Command& command : kCommands) {
        if (words[0].quoted || words[0].text != command.name) continue;
        const Words args = words.subspan(1);
        if (args.size() < command.minWords || args.size() > command.maxWords) {
            return error(std::string(command.name) + (command.usage.empty()
                                                          ? " takes nothing after it"
                                                          : " takes " + std::string(command.usage)));
        }
        return (this->*command.run)(args);
    }
    return error("unknown command " + quoteText(words[0].text));
}

ScriptConsole::Step ScriptConsole::scene(Words args) {
    const ScriptWord& target = args[0];
    // The name is tried first, then an unquoted whole number replaces the answer: with 3 scenes,
    // scene 2 loads index 2, scene 3 is an error, and scene "3" looks for that name. An index
    // still negative means no scene has the name.
    int index = engine_.sceneIndex(target.text);
    if (const auto number = target.quoted ? std::nullopt : readInteger(target.text)) {
        if (*number < 0 || *number >= engine_.sceneCount())
            return error("no scene with index " + target.text + " (there are " +
                         std::to_string(engine_.sceneCount()) + ")");
        index = static_cast<int>(*number);
    }
    if (index < 0) return error("no scene named " + quoteText(target.text));
    engine_.loadScene(index);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::frames(Words args) {
    const auto count = readInteger(args[0].text);
    if (!count || *count < 0)
        return error("frames takes N, a whole number from 0, not " + quoteText(args[0].text));
    // step() turns false once the game quits, which ends the loop early; run() then sees the quit
    // and reads no more.
    for (std::int64_t i = 0; i < *count && step(); ++i) {
    }
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::seconds(Words args) {
    const auto length = readNumber(args[0].text);
    if (!length || *length < 0)
        return error("seconds takes S, a number from 0, not " + quoteText(args[0].text));
    if (!runFor(*length))
        return error("seconds " + formatNumber(*length) + ": the clock did not get there in " +
                     formatNumber(framesFor(*length)) + " frames of " + formatNumber(frameTime_) + " s");
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::frameTime(Words args) {
    const auto length = readNumber(args[0].text);
    if (!length || *length < kMinFrameTime)
        return error("dt takes S, a number from 0.0001, not " + quoteText(args[0].text));
    // The engine cuts longer frames to its longest, which is what the waits count on.
    frameTime_ = static_cast<float>(std::min(*length, static_cast<double>(Time::kMaxFrameTime)));
    return Step::Next;
}

bool ScriptConsole::knownControl(const ScriptWord& word) {
    if (findControl(word.text) >= 0) return true;
    error_ = "unknown control " + quoteText(word.text);
    return false;
}

ScriptConsole::Step ScriptConsole::press(Words args) {
    if (!knownControl(args[0])) return Step::Error;
    engine_.controls().setButton(args[0].text, true);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::release(Words args) {
    if (!knownControl(args[0])) return Step::Error;
    engine_.controls().setButton(args[0].text, false);
    return Step::Next;
}

// The control is down for exactly one frame. The release is set after it, so the game can first
// see that in the next frame a later line runs.
ScriptConsole::Step ScriptConsole::tap(Words args) {
    if (!knownControl(args[0])) return Step::Error;
    engine_.controls().setButton(args[0].text, true);
    step();
    engine_.controls().setButton(args[0].text, false);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::axis(Words args) {
    if (!knownControl(args[0])) return Step::Error;
    const auto value = readNumber(args[1].text);
    if (!value) return error("axis takes CONTROL VALUE; " + quoteText(args[1].text) + " is not a number");
    engine_.controls().setAxis(args[0].text, static_cast<float>(*value));
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::back(Words) {
    engine_.controls().setBack(true);
    step();
    engine_.controls().setBack(false);
    return Step::Next;
}

// Looks for a control first on the object that the target names, then among the button captions.
// The second search also serves a name that is ambiguous or whose object has no control: with two
// objects named Play and one button reading Play, that button is clicked. Finding none is a failed
// check, not a script error.
ScriptConsole::Step ScriptConsole::click(Words args) {
    const std::string& target = args[0].text;
    const std::string what = "click " + asScriptWord(target);
    Scene& scene = engine_.scene();
    const ObjectLookup lookup = findObject(scene, target);
    Selectable* control = lookup.object ? lookup.object->get<Selectable>() : nullptr;
    std::string why;
    if (!control) {
        std::vector<Selectable*> captioned;
        findButtonsByCaption(scene, target, captioned);
        if (captioned.size() == 1) {
            control = captioned.front();
        } else if (captioned.size() > 1) {
            why = std::to_string(captioned.size()) + " buttons read " + quoteText(target);
        } else if (lookup.object) {
            why = objectPath(*lookup.object) + " has no button";
        } else if (lookup.ambiguous() || target.find('/') != std::string::npos) {
            why = lookupFailure(lookup, target);
        } else {
            why = "no object or button caption " + quoteText(target);
        }
    }
    // The frame runs whatever the outcome, so a script's timing does not hang on it. The control may
    // be freed by a load at its end, so its path is taken first.
    const std::string path = control ? objectPath(control->object()) : std::string();
    // The step() below reaches frameBegin, which takes pending and fills the result. Clearing the
    // old result keeps the last click's answer from being read as this one's; with no control it
    // stays empty and the reason found above stands.
    pointer_.pending = control;
    pointer_.result.reset();
    pointer_.landedOn.clear();
    step();
    if (pointer_.result) {
        const ClickResult& result = *pointer_.result;
        why = path + " " + std::string(clickStatusText(result.status));
        if (result.status == ClickStatus::Obscured)
            why += pointer_.landedOn.empty() ? " (the press lands on nothing)" : " by " + pointer_.landedOn;
    }
    check(pointer_.result && pointer_.result->clicked(), what, why);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::pref(Words args) {
    const auto value = readSavedValue(args[1].text);
    if (!value)
        return error("pref takes KEY VALUE, a whole number that fits 32 bits, not " +
                     quoteText(args[1].text));
    engine_.store().setInt(args[0].text, *value);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::expect(Words args) {
    ScriptCondition condition;
    if (!parseCondition(args, condition, error_)) {
        error_ = "expect " + error_;
        return Step::Error;
    }
    const ConditionCheck result = evaluate(condition, engine_);
    check(result.holds, "expect " + describe(condition), result.why);
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::until(Words args) {
    const auto timeout = readNumber(args.back().text);
    if (!timeout || *timeout < 0)
        return error("until takes CONDITION TIMEOUT; the timeout " + quoteText(args.back().text) +
                     " is not a number from 0");
    ScriptCondition condition;
    if (!parseCondition(args.first(args.size() - 1), condition, error_)) {
        error_ = "until " + error_;
        return Step::Error;
    }
    const Time& time = engine_.time();
    const double start = time.unscaledNow();
    const double most = framesFor(*timeout);
    // Checked before any frame, so a condition that already holds costs none and a timeout of 0
    // checks once.
    ConditionCheck result = evaluate(condition, engine_);
    bool running = !engine_.app().quitRequested();
    double frames = 0;
    // Four things end the wait: the condition holds, the game quits, unscaledNow has moved on by
    // the timeout, or the frame limit is used up. The limit keeps a clock that stands still from
    // looping forever.
    while (!result.holds && running && time.unscaledNow() - start + kTimeSlack < *timeout && frames < most) {
        running = step();
        ++frames;
        result = evaluate(condition, engine_);
    }
    const bool stuck = time.unscaledNow() - start + kTimeSlack < *timeout;
    // Quitting is named first because it can also leave the clock short of the timeout. When the
    // condition holds, check() ignores this text, whichever branch was chosen.
    const std::string why = (!running ? "the game quit first: "
                             : stuck  ? "the clock did not reach " + formatNumber(*timeout) + " s in " +
                                           formatNumber(frames) + " frames: "
                                     : "still not so after " + formatNumber(*timeout) + " s: ") +
                            result.why;
    check(result.holds, "until " + describe(condition), why);
    return Step::Next;
}

// With two words, an unquoted pref selects the saved value and anything else is an object and a
// field; quoting the word reaches an object named pref. With one word, a failed lookup is printed
// but not counted as a failure.
ScriptConsole::Step ScriptConsole::print(Words args) {
    if (args.size() == 2) {
        if (args[0].quoted || args[0].text != "pref") return printField(args);
        out_ << "pref " << asScriptWord(args[1].text) << " = " << engine_.store().getInt(args[1].text)
             << "\n";
        return Step::Next;
    }
    const ObjectLookup lookup = findObject(engine_.scene(), args[0].text);
    if (lookup.object) {
        out_ << describeObject(*lookup.object) << "\n";
    } else {
        out_ << where() << ": print " << asScriptWord(args[0].text) << ": "
             << lookupFailure(lookup, args[0].text) << "\n";
    }
    return Step::Next;
}

ScriptConsole::Step ScriptConsole::screenshot(Words args) {
    const std::filesystem::path file(args[0].text);
    const std::string what = "screenshot " + asScriptWord(args[0].text);
    std::string why = "nothing draws in this run";
    // Without a screenshotTaker_ the text above stays the reason. A picture that is not written
    // counts as a failed check, and the script goes on.
    const bool written = screenshotTaker_ && screenshotTaker_(file, why);
    check(written, what, why);
    if (written) out_ << "wrote " << file.string() << "\n";
    return Step::Next;
}

// Stop leaves the loop in run(), so the summary and the exit code still reflect the checks made so
// far.
ScriptConsole::Step ScriptConsole::quit(Words) {
    return Step::Stop;
}

// A frameRunner_, when set, takes the place of engine_.frame and so has to advance the engine
// itself. The result is false once a quit is requested.
bool ScriptConsole::step() {
    if (frameRunner_) {
        frameRunner_(frameTime_);
    } else {
        engine_.frame(frameTime_);
    }
    return !engine_.app().quitRequested();
}

bool ScriptConsole::runFor(double length) {
    const Time& time = engine_.time();
    const double start = time.unscaledNow();
    const double most = framesFor(length);
    // Goes by the clock, with the frame count as a limit. For a length of 1, an elapsed 0.9999995
    // is enough, as adding the slack of 0.000001 takes it past 1. A length of 0 runs no frame.
    for (double frames = 0; time.unscaledNow() - start + kTimeSlack < length; ++frames) {
        if (frames >= most) return false;
        if (!step()) return true;  // the game quit, which stops the script
    }
    return true;
}

// Rounds up to whole frames and adds the spare ones: 1 s in frames of 0.015625 s gives 64 + 2 =
// 66. The division relies on frameTime_ being above 0, which the lower bound in the dt command
// keeps.
double ScriptConsole::framesFor(double length) const {
    return std::ceil(length / static_cast<double>(frameTime_)) + kSpareFrames;
}

ScriptConsole::Step ScriptConsole::error(std::string message) {
    error_ = std::move(message);
    return Step::Error;
}

// A pass leaves no line of its own, just a count. Failures print to out_, whereas script errors go
// to err_.
void ScriptConsole::check(bool passed, std::string_view what, std::string_view why) {
    if (passed) {
        ++passed_;
        return;
    }
    ++failed_;
    out_ << where() << ": " << what << ": " << why << "\n";
}

std::string ScriptConsole::where() const {
    return fileName_ + ":" + std::to_string(lineNumber_);
}

}  // namespace precinct
