#pragma once
// The game's window with its OpenGL ES 3.0 context, made by SDL through EGL.
//
// One window per process at a time. Its context is current on the opening thread for the window's
// whole life. Offscreen, SDL's "offscreen" video driver draws into an EGL pbuffer of the asked size
// (Mesa's software rasteriser where there is no GPU): nothing appears, but frames can be read back.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace precinct {

class SdlEventListener;

struct WindowSettings {
    std::string title = "Precinct";
    glm::ivec2 size{1280, 720};  // the window's pixels, and the offscreen frame's
    bool offscreen = false;      // draw without a window
};

class Window;

struct WindowOpening {
    std::unique_ptr<Window> window;  // null when no context could be made
    std::string error;               // why, when window is null
    bool noDisplay = false;          // a screen was asked for and none could be opened: offscreen instead
};

class Window {
public:
    struct Native;  // the SDL window and context, defined with the implementation

    // Opens a window (or an offscreen frame) with a current GL ES 3.0 context. Asked for a screen on a
    // machine without a display, it opens offscreen and sets `noDisplay`; the caller says so.
    static WindowOpening open(const WindowSettings& settings);

    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    bool offscreen() const { return offscreen_; }
    // Pixels the context draws into; follows resizes and fullscreen.
    glm::ivec2 framebufferSize() const;
    // The window's size in SDL's window coordinates, those of mouse events (smaller than the
    // framebuffer on a high-density screen).
    glm::ivec2 windowSize() const;

    // Shows the frame drawn since the last swap (a no-op offscreen).
    void swap();
    // Between a window and the desktop's full screen (F11 does it too); nothing happens offscreen.
    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }

    // Handles every pending event and passes each to the listeners; true when the window was closed
    // or the process was asked to stop. Never waits. Listeners are not added or removed meanwhile.
    bool pumpEvents();
    // False while the window (or, on a phone, the app) is in the background; always true offscreen.
    bool hasFocus() const { return focused_; }
    // Blocks until an event arrives or `milliseconds` pass (a paused loop sleeps here).
    void waitForEvent(int milliseconds);
    void addListener(SdlEventListener& listener);
    void removeListener(SdlEventListener& listener);

private:
    explicit Window(std::unique_ptr<Native> native, bool offscreen);

    std::unique_ptr<Native> native_;
    std::vector<SdlEventListener*> listeners_;
    bool offscreen_;
    bool fullscreen_ = false;
    bool focused_ = true;
};

// Opens an https: link in the user's browser (through SDL, never a shell); false when it cannot.
bool openInBrowser(const std::string& url);

}  // namespace precinct
