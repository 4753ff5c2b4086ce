/*
 * Takes the program from its arguments to its exit code, and plays the game without a window when
 * asked to. A headless run opens the script, builds the engine, starts the game, plays, takes the
 * requested screenshot and closes the events file, in that order. The exit code is handed along
 * the closing steps, which either pass it on or replace it with kExitError. Messages go to the
 * streams the caller supplies.
 */
#include "app/headless_run.h"

#include <cerrno>
#include <memory>
#include <system_error>

#include "app/exit_codes.h"
#include "app/script_console.h"
#include "app/windowed_run.h"
#include "platform/render/gl/renderer.h"
#include "platform/store/key_value_store.h"
#include "platform/window/window.h"
#include "scenes/game_scenes.h"

namespace precinct {
namespace {

// How many folders up from the program's own the demo script is looked for: the source tree is
// two above build/dev/precinct and three above the test programs in build/dev/tests.
constexpr int kDemoSearchDepth = 4;

// Draws a headless run's screenshots: an offscreen context, opened at the first one.
class OffscreenPictures {
public:
    // The context is opened on the first call and kept for later ones. A failed opening is
    // remembered too, so each later screenshot gives the same message without trying again.
    bool take(Engine& engine, const std::filesystem::path& file, std::string& error) {
        if (!renderer_ && failure_.empty()) open();
        if (!renderer_) {
            error = failure_;
            return false;
        }
        renderer_->draw(engine.scene());
        return renderer_->writeScreenshot(file, error);
    }

private:
    void open() {
        WindowSettings settings;
        settings.offscreen = true;
        WindowOpening opening = Window::open(settings);
        if (!opening.window) {
            failure_ = "nothing to draw with here: " + opening.error;
            return;
        }
        std::string error;
        renderer_ = Renderer::create(*opening.window, error);
        if (!renderer_) {
            failure_ = "nothing to draw with here: " + error;
            return;
        }
        // The window is kept only once a renderer exists; on the failure paths above, the local
        // one is destroyed on return. Moving the pointer leaves the Window itself where it is, so
        // the renderer made from it still draws into the same object.
        window_ = std::move(opening.window);
    }

    // Members are destroyed in reverse order of declaration, so this one has to stay above
    // renderer_.
    std::unique_ptr<Window> window_;  // outlives the renderer, which draws into it
    std::unique_ptr<Renderer> renderer_;
    std::string failure_;
};

// The run after start-up: the script, or a moment of the menu, then the --screenshot.
int playHeadless(Engine& engine, const CommandLine& line, ScriptSource& script, std::istream& in,
                 std::ostream& out, std::ostream& err) {
    // Declared outside the script's block because `take` refers to it, and both the console and
    // the final screenshot use `take`; they share one context.
    OffscreenPictures pictures;
    const auto take = [&](const std::filesystem::path& file, std::string& error) {
        return pictures.take(engine, file, error);
    };
    int result = kExitPassed;
    if (script.given) {
        ScriptConsole console(engine, out, err);
        console.setScreenshotTaker(take);
        result = runScript(console, script, in);
        // A script that cannot run ends here, with no final screenshot. A failed check goes on, so
        // the picture is still written and the exit code stays kExitFailed.
        if (result == kExitError) return result;
    } else if (!line.screenshot) {
        for (int i = 0; i < kIdleFrames && !engine.app().quitRequested(); ++i)
            engine.frame(ScriptConsole::kDefaultFrameTime);
        out << "ran " << engine.scene().name() << " for " << kIdleFrames
            << " frames; give a script with --script (see --help)\n";
        return kExitPassed;
    }
    if (line.screenshot) {
        // One more frame is stepped before drawing. With no script this is the only frame run,
        // since --screenshot also skips the idle run above.
        engine.frame(ScriptConsole::kDefaultFrameTime);
        result = writeRequestedScreenshot(line, result, take, out, err);
    }
    if (line.demo) sayWhereTheDemoScreensAre(out);
    return result;
}

}  // namespace

std::filesystem::path findDemoScript() {
    const std::filesystem::path relative = std::filesystem::path("scripts") / "demo.precinct";
    std::error_code ec;
    if (std::filesystem::exists(relative, ec)) return relative;
    // The link names the running program, so its parent is the program's folder. If the link
    // cannot be read, ec is set and the loop does not start.
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    for (int i = 0; i < kDemoSearchDepth && !ec && !folder.empty(); ++i) {
        // For a program at /src/build/dev/precinct this tries /src/build/dev, /src/build and then
        // /src. The parent of the root is the root itself, so it is the depth limit that ends a
        // walk reaching it.
        if (std::filesystem::exists(folder / relative, ec)) return folder / relative;
        folder = folder.parent_path();
    }
    return {};
}

bool openScript(const CommandLine& line, ScriptSource& script, std::ostream& err) {
    if (line.demo) {
        const std::filesystem::path demo = findDemoScript();
        if (demo.empty()) {
            err << "precinct: cannot find the demo script scripts/demo.precinct\n";
            return false;
        }
        script.name = demo.string();
    } else if (line.script) {
        script.name = *line.script;
    } else {
        // No script is not a failure: `given` stays false, and playHeadless uses that to choose
        // what to run.
        return true;
    }
    script.given = true;
    script.fromStdin = script.name == "-";
    if (script.fromStdin) return true;
    // A folder opens as a file here, and only its first read fails.
    std::error_code ec;
    // With ec passed, a missing file does not throw; it counts as no folder and goes on to open(),
    // whose failure gives the message.
    if (std::filesystem::is_directory(script.name, ec)) {
        err << "precinct: cannot read the script " << script.name << ": it is a folder\n";
        return false;
    }
    script.file.open(script.name);
    if (!script.file) {
        err << "precinct: cannot read the script " << script.name << ": "
            << std::generic_category().message(errno) << "\n";
        return false;
    }
    return true;
}

EngineSettings engineSettings(const CommandLine& line) {
    EngineSettings settings;
    settings.seed = line.seed;
    settings.dataFolder = line.dataFolder.value_or(KeyValueStore::defaultFolder());
    return settings;
}

bool startGame(Engine& engine, const CommandLine& line, std::ostream& err) {
    // The events file is opened before the scenes load, so that events recorded while loading can
    // reach it, and a bad file name stops the run before that work.
    if (line.eventsFile && !engine.events().writeTo(*line.eventsFile)) {
        err << "precinct: cannot write the events file " << line.eventsFile->string() << "\n";
        return false;
    }
    registerGameScenes(engine);
    engine.loadSceneNow(0);
    return true;
}

// Needs a ScriptSource that openScript has filled with `given` set. The file stream is read where
// it stands, so a source serves for one run.
int runScript(ScriptConsole& console, ScriptSource& script, std::istream& in) {
    return script.fromStdin ? console.run(in, "-") : console.run(script.file, script.name);
}

int writeRequestedScreenshot(const CommandLine& line, int result,
                             const std::function<bool(const std::filesystem::path&, std::string&)>& take,
                             std::ostream& out, std::ostream& err) {
    if (!line.screenshot) return result;
    std::string error;
    if (!take(*line.screenshot, error)) {
        err << "precinct: --screenshot " << line.screenshot->string() << ": " << error << "\n";
        return kExitError;
    }
    out << "wrote " << line.screenshot->string() << "\n";
    // Success does not improve the result: a run with a failed check still returns kExitFailed
    // after its picture is written, whereas a failed write turns any result into kExitError.
    return result;
}

void sayWhereTheDemoScreensAre(std::ostream& out) {
    std::error_code ec;
    // If the working folder cannot be resolved, the relative name is printed instead.
    const std::filesystem::path folder = std::filesystem::absolute(kDemoScreensFolder, ec);
    out << "the demo's screenshots are in " << (ec ? std::string(kDemoScreensFolder) : folder.string())
        << "/\n";
}

int finishEvents(Engine& engine, const CommandLine& line, int result, std::ostream& err) {
    // The message below reads line.eventsFile, so this relies on finishWriting() returning true
    // when no events file was asked for.
    if (engine.events().finishWriting()) return result;
    err << "precinct: cannot write the events file " << line.eventsFile->string() << ": "
        << engine.events().writeError() << "\n";
    return kExitError;
}

int runHeadless(const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
    // The script is opened first so that a wrong name touches no saved progress.
    ScriptSource script;
    if (!openScript(line, script, err)) return kExitError;
    Engine engine(engineSettings(line));
    if (!startGame(engine, line, err)) return kExitError;
    // The play runs first, as an argument of the call, so the events file is closed after the last
    // frame and screenshot.
    return finishEvents(engine, line, playHeadless(engine, line, script, in, out, err), err);
}

int runProgram(int argc, const char* const argv[], std::istream& in, std::ostream& out, std::ostream& err) {
    const CommandLine line = parseCommandLine(argc, argv);
    // Errors are checked before --help, so "--help --bogus" prints the usage on `err` and returns
    // kExitError, while --help alone prints it on `out` and passes.
    if (!line.error.empty()) {
        err << "precinct: " << line.error << "\n" << usageText();
        return kExitError;
    }
    if (line.help) {
        out << usageText();
        return kExitPassed;
    }
    return line.headless ? runHeadless(line, in, out, err) : runWindowed(line, in, out, err);
}

}  // namespace precinct
