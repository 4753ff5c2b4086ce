#include "app/windowed_run.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/exit_codes.h"
#include "app/headless_run.h"
#include "app/script_console.h"
#include "platform/audio/mixer/audio_device.h"
#include "platform/engine.h"
#include "platform/input/desktop_input.h"
#include "platform/render/gl/renderer.h"
#include "platform/window/sdl_event_listener.h"
#include "platform/window/window.h"

namespace precinct {
namespace {

// How long a paused loop sleeps between looks at the event queue, in milliseconds.
constexpr int kPausedWaitMs = 100;

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Hands the window's events to the desktop input.
class InputFeed : public SdlEventListener {
public:
    explicit InputFeed(DesktopInput& input) : input_(input) {}
    void onSdlEvent(const SDL_Event& event) override { input_.handle(event); }

private:
    DesktopInput& input_;
};

// The engine attached to a window: its input, renderer and sound, detached again on destruction.
class WindowedGame {
public:
    WindowedGame(Engine& engine, Window& window, Renderer& renderer)
        : engine_(engine), window_(window), renderer_(renderer), input_(engine), feed_(input_) {
        input_.setWindowSize(window.windowSize());
        window_.addListener(feed_);
        engine_.addSystem(renderer_);
        engine_.links().backend = [](const std::string& url) { openInBrowser(url); };
        // An offscreen run has no one listening.
        if (!window_.offscreen()) soundStarted_ = startAudioDevice(engine_);
    }
    WindowedGame(const WindowedGame&) = delete;
    WindowedGame& operator=(const WindowedGame&) = delete;
    ~WindowedGame() {
        if (soundStarted_) stopAudioDevice(engine_);
        engine_.removeSystem(renderer_);
        window_.removeListener(feed_);
        engine_.links().backend = nullptr;
    }

    // One frame of `frameTime` seconds: the window's events, the engine's frame (drawn by the
    // renderer), then the frame shown. Closing the window asks the game to quit.
    void frame(float frameTime) {
        if (!pumpEvents()) return;
        engine_.frame(frameTime);
        window_.swap();
    }

    // Plays at real time until the window closes or the game quits.
    void play() {
        FrameClock clock;
        while (!engine_.app().quitRequested()) {
            if (!pumpEvents()) break;
            if (kPauseWhenUnfocused && !window_.hasFocus()) {
                clock.pause();
                window_.waitForEvent(kPausedWaitMs);
                continue;
            }
            engine_.frame(clock.next(steadySeconds()));
            window_.swap();
        }
    }

    // Draws the game as it stands and writes the picture.
    bool screenshot(const std::filesystem::path& file, std::string& error) {
        renderer_.draw(engine_.scene());
        return renderer_.writeScreenshot(file, error);
    }

private:
    // False once the window has been closed (the game is then asked to quit).
    bool pumpEvents() {
        input_.beginFrame();
        if (window_.pumpEvents()) {
            if (!engine_.app().quitRequested()) engine_.app().quit();
            return false;
        }
        renderer_.setTouchControlsShown(input_.touchControlsShown());
        return true;
    }

    Engine& engine_;
    Window& window_;
    Renderer& renderer_;
    DesktopInput input_;
    InputFeed feed_;
    bool soundStarted_ = false;
};

// Where nothing can draw: the same request, headless; with nothing asked, the demo.
int runHeadlessInstead(CommandLine line, std::istream& in, std::ostream& out, std::ostream& err) {
    line.headless = true;
    if (!line.script && !line.screenshot) line.demo = true;
    return runHeadless(line, in, out, err);
}

}  // namespace

float FrameClock::next(double now) {
    const float length = running_ ? static_cast<float>(now - last_) : kNominalFrame;
    last_ = now;
    running_ = true;
    return std::max(length, 0.0f);
}

int runWindowed(const CommandLine& given, std::istream& in, std::ostream& out, std::ostream& err) {
    CommandLine line = given;
    WindowOpening opening = Window::open(WindowSettings{});
    std::string error;
    std::unique_ptr<Renderer> renderer;
    if (opening.window) renderer = Renderer::create(*opening.window, error);
    if (!renderer) {
        err << "precinct: cannot draw here (" << (opening.window ? error : opening.error)
            << "); running headless\n";
        renderer.reset();
        opening.window.reset();
        return runHeadlessInstead(line, in, out, err);
    }
    if (opening.noDisplay) {
        err << "precinct: no display to open a window on; drawing offscreen on SDL's offscreen video "
               "driver\n";
        if (!line.script && !line.screenshot) line.demo = true;
    }
    Window& window = *opening.window;

    ScriptSource script;
    if (!openScript(line, script, err)) return kExitError;
    int result = kExitPassed;
    {
        Engine engine(engineSettings(line));
        if (!startGame(engine, line, err)) return kExitError;
        WindowedGame game(engine, window, *renderer);
        const auto take = [&game](const std::filesystem::path& file, std::string& e) {
            return game.screenshot(file, e);
        };
        if (script.given) {
            ScriptConsole console(engine, out, err);
            console.setFrameRunner([&game](float frameTime) { game.frame(frameTime); });
            console.setScreenshotTaker(take);
            result = runScript(console, script, in);
        } else if (!line.screenshot) {
            engine.events().setKeepInMemory(false);
            game.play();
        }
        if (line.screenshot && result != kExitError && !engine.app().quitRequested()) {
            game.frame(ScriptConsole::kDefaultFrameTime);
            result = writeRequestedScreenshot(line, result, take, out, err);
        }
        if (line.demo && result != kExitError) sayWhereTheDemoScreensAre(out);
        result = finishEvents(engine, line, result, err);
    }
    renderer.reset();
    return result;
}

}  // namespace precinct
