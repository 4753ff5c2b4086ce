/*
 * Opens the SDL window and its OpenGL ES context, falling back to the offscreen driver when no
 * screen can be had, and then serves swaps, sizes and events. Each attempt fills its own Native,
 * whose destructor undoes however much was started, so a failed attempt is cleared away before the
 * next begins. After opening, the caller pumps events, which updates focus and fullscreen before
 * the listeners see them.
 */
#include "platform/window/window.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/render/gl/gl.h"
#include "platform/window/sdl_event_listener.h"

namespace precinct {

// Owns what SDL handed out. The flags and null pointers record how far start-up got, so a
// half-finished one can be destroyed at any step.
struct Window::Native {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool controllersStarted = false;

    // Reverse order of creation: the context needs its window, and the window needs the video
    // subsystem.
    ~Native() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

namespace {

constexpr glm::ivec2 kMinimumWindowSize{320, 180};

// Whether asking SDL for a screen is worth it: a display server is named, or the user chose a driver.
bool displayNamed() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        // A variable that is set but empty counts as unset.
        if (value && *value) return true;
    }
    return false;
}

// On failure videoStarted stays false, so Native doesn't quit a subsystem it never started.
bool startVideo(Window::Native& native, bool offscreen) {
    if (offscreen) {
        // Override priority beats an SDL_VIDEODRIVER in the environment, which a hint of normal
        // priority would not.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    } else {
        // Drops the override left by an earlier offscreen window, so the user's own choice of
        // driver counts again.
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // The context comes from EGL on X11 too, as it does on Wayland, offscreen and on a phone.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    native.videoStarted = true;
    // Gamepads matter only to a player at a real window; without them the game still plays.
    if (!offscreen) native.controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return true;
}

// Marks the GL driver's libraries as never to be unloaded. SDL unloads them with the last window;
// loading Mesa again in the same process (a headless screenshot after a window, the test programs'
// many windows) costs time and strands the driver's one-time allocations, which leak checkers report.
void keepGlDriverLoaded() {
    // Visits each library loaded in the process; returning 0 from the callback carries the walk on
    // to the next one.
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
            const bool gl =
                name.find("_dri") != std::string_view::npos || name.find("EGL") != std::string_view::npos ||
                name.find("GLES") != std::string_view::npos || name.find("glapi") != std::string_view::npos ||
                name.find("LLVM") != std::string_view::npos;
            // The handle is kept on purpose: it is what holds the library.
            if (gl && !name.empty()) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

// Fills native step by step and leaves it partly filled on failure, for its destructor to release.
// Needs startVideo to have succeeded.
bool makeContext(Window::Native& native, const WindowSettings& settings, bool offscreen, std::string& error) {
    // GL attributes are global to SDL and must be set before the window is created, as they decide
    // its pixel format.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // An offscreen frame is neither resizable nor high-density, so it keeps the size asked for.
    const Uint32 flags =
        SDL_WINDOW_OPENGL | (offscreen ? 0u : Uint32{SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI});
    // A zero or negative size becomes 1 in that direction.
    const glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
    native.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     size.x, size.y, flags);
    if (!native.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    native.context = SDL_GL_CreateContext(native.window);
    if (!native.context) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    // GL_MAJOR_VERSION is itself a 3.0 query: an older context raises an error and leaves major at
    // 0.
    if (glGetError() != GL_NO_ERROR || major < 3) {
        error = "the OpenGL ES context is older than 3.0";
        return false;
    }
    // Comes after the context is made, because only libraries already loaded can be marked.
    keepGlDriverLoaded();
    if (!offscreen) {
        SDL_SetWindowMinimumSize(native.window, kMinimumWindowSize.x, kMinimumWindowSize.y);
        // Swaps wait for the display: adaptive sync first (a late frame tears instead of halving the
        // rate), then plain vsync.
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    }
    return true;
}

}  // namespace

WindowOpening Window::open(const WindowSettings& settings) {
    WindowOpening result;
    if (!settings.offscreen) {
        // With no display named, the screen attempt is skipped and the offscreen one below is made
        // at once.
        if (displayNamed()) {
            auto native = std::make_unique<Native>();
            std::string error;
            if (startVideo(*native, false)) {
                const char* driver = SDL_GetCurrentVideoDriver();
                // SDL may start with a driver that shows nothing, for example when SDL_VIDEODRIVER
                // names one; that counts as having no screen.
                const bool screen =
                    driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
                // The reason a screen attempt fails is dropped with this local error; result.error
                // tells only of the offscreen attempt.
                if (screen && makeContext(*native, settings, false, error)) {
                    result.window.reset(new Window(std::move(native), false));
                    return result;
                }
            }
        }
        // The failed Native is gone by here and its video subsystem with it. Were it still
        // running, SDL would keep the old driver instead of starting the offscreen one.
        result.noDisplay = true;
    }
    auto native = std::make_unique<Native>();
    if (!startVideo(*native, true)) {
        result.error = std::string("cannot start SDL's offscreen video driver: ") + SDL_GetError();
        return result;
    }
    if (!makeContext(*native, settings, true, result.error)) return result;
    result.window.reset(new Window(std::move(native), true));
    return result;
}

Window::Window(std::unique_ptr<Native> native, bool offscreen)
    : native_(std::move(native)), offscreen_(offscreen) {}

// Defined here because destroying native_ needs the complete Native type.
Window::~Window() = default;

glm::ivec2 Window::framebufferSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(native_->window, &w, &h);
    // At least 1 each way, so an aspect ratio can be taken without dividing by zero.
    return {std::max(w, 1), std::max(h, 1)};
}

glm::ivec2 Window::windowSize() const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(native_->window, &w, &h);
    return {std::max(w, 1), std::max(h, 1)};
}

void Window::swap() {
    if (!offscreen_) SDL_GL_SwapWindow(native_->window);
}

void Window::setFullscreen(bool on) {
    if (offscreen_ || on == fullscreen_) return;
    // The flag follows only a switch that SDL accepted, so fullscreen() keeps telling the actual
    // state.
    if (SDL_SetWindowFullscreen(native_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        fullscreen_ = on;
}

bool Window::pumpEvents() {
    bool quit = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                // Quitting doesn't end the loop: the events still queued are handled and passed on
                // too.
                quit = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                focused_ = false;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit = true;
                // An offscreen window keeps its focus here, so a loop that pauses in the
                // background runs on.
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = offscreen_;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                break;
            case SDL_KEYDOWN:
                // Repeats are ignored, or holding F11 down would flip the mode over and over.
                if (event.key.keysym.sym == SDLK_F11 && !event.key.repeat) setFullscreen(!fullscreen_);
                break;
            default:
                break;
        }
        for (SdlEventListener* listener : listeners_) listener->onSdlEvent(event);
    }
    return quit;
}

void Window::waitForEvent(int milliseconds) {
    // With a null event SDL leaves what arrived in the queue, so the next pumpEvents still handles
    // it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

// The window keeps a bare pointer, so a listener must be removed before it is destroyed. Adding
// one twice has no effect, which keeps each event from reaching it twice.
void Window::addListener(SdlEventListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end())
        listeners_.push_back(&listener);
}

void Window::removeListener(SdlEventListener& listener) {
    std::erase(listeners_, &listener);
}

bool openInBrowser(const std::string& url) {
    // Zero means that SDL passed the request on, not that the page has loaded.
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace precinct
