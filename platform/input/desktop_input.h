#pragma once
// Feeds the game's named controls from a desktop window's SDL events, through the binding table of
// desktop_bindings.h, and delivers mouse clicks and taps to the UI.
//
// Routing of a press (left mouse button or finger):
// - while the cursor is locked (mouse look in play), mouse buttons go to their bindings only
//   ("Fire", "Zoom"): the pointer is hidden and a click means a shot;
// - otherwise a press that reaches a UI control (platform/ui hit test) belongs to the UI until it is
//   released: the button shows its pressed look, and the click happens on release over the same
//   control; a slider follows the pointer. Such a press feeds no game control;
// - otherwise, while the touch controls are shown, it goes to the on-screen layout (fingers and the
//   mouse alike, so the layout can be tried on a desktop);
// - otherwise a mouse button goes to its binding; a finger does nothing.
// UI actions run at the start of the next frame, inside it (like the console's click), so a handler
// that loads a scene never frees its own button mid-call.
//
// Points are normalised to the window with y flipped to the UI's lower-left origin. Mouse motion feeds
// "Mouse X"/"Mouse Y" only while the cursor is locked. Events synthesised by SDL from touches (mouse
// events with the touch mouse id) are ignored: the finger events carry them.
#include <array>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/engine_system.h"
#include "platform/handle.h"
#include "platform/input/desktop_bindings.h"
#include "platform/ui/selectable.h"
#include "platform/window/sdl_event_listener.h"

namespace precinct {

class Engine;

class DesktopInput : public EngineSystem, public SdlEventListener {
public:
    // Mouse and fingers tracked at once; a further press is ignored.
    static constexpr std::size_t kMaxPointers = 11;
    // UI actions (clicks, slider moves) queued between two frames; further ones are dropped and counted.
    static constexpr std::size_t kMaxUiActions = 32;
    // Game controllers open at once.
    static constexpr std::size_t kMaxPads = 4;

    // Registers itself with the engine as a system (for the UI actions) and unregisters when destroyed;
    // the engine must outlive it.
    explicit DesktopInput(Engine& engine);
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;
    ~DesktopInput() override;

    // The window's size in SDL's window coordinates (those of mouse events); window resize events
    // update it. Until set, points are measured against 1280 x 720.
    void setWindowSize(glm::ivec2 size);

    // Whether the on-screen touch layout is shown (the caller draws it) and takes presses.
    void setTouchControlsShown(bool shown);
    bool touchControlsShown() const { return touchShown_; }

    // Call once per frame before pumping events: applies the cursor lock and visibility the game asked
    // for (TouchControls) to SDL's mouse. Does nothing when SDL's video is not running.
    void beginFrame();
    // Every SDL event of the window goes here (the window passes them on as a listener); events it
    // has no use for are ignored.
    void handle(const SDL_Event& event);
    void onSdlEvent(const SDL_Event& event) override { handle(event); }

    // UI actions dropped because the queue was full, since start.
    std::uint64_t droppedUiActions() const { return droppedUiActions_; }

    void frameBegin(Engine& engine) override;

private:
    enum class PointerOwner : std::uint8_t { None, Ui, Touch, Binding };
    struct Pointer {
        PointerOwner owner = PointerOwner::None;  // None marks a free slot
        bool mouse = false;
        std::int64_t finger = 0;     // SDL's finger id, for fingers
        Handle<Selectable> control;  // for Ui: the control pressed
    };
    enum class UiActionKind : std::uint8_t { Click, SlideTo };
    struct UiAction {
        UiActionKind kind = UiActionKind::Click;
        Handle<Selectable> control;
        glm::vec2 point{0.0f};  // normalised, y up
    };

    Pointer* findPointer(bool mouse, std::int64_t finger);
    void pointerDown(bool mouse, std::int64_t finger, glm::vec2 point);
    void pointerMove(Pointer& pointer, glm::vec2 point);
    void pointerUp(Pointer& pointer, glm::vec2 point);
    void queue(UiActionKind kind, const Handle<Selectable>& control, glm::vec2 point);
    void runUiAction(const UiAction& action);

    void feedDigital(DesktopSource source, int code, bool down);
    void feedRow(std::size_t row, bool down);
    void feedAnalogue(DesktopSource source, int code, float reading);
    void openPad(int deviceIndex);
    void closePad(std::int32_t instanceId);
    void releaseEverything();
    glm::vec2 normalisedFromWindow(int x, int y) const;

    Engine& engine_;
    glm::vec2 windowSize_{1280.0f, 720.0f};
    bool touchShown_ = false;
    bool appliedLock_ = false;
    bool appliedVisible_ = true;
    std::array<bool, kMaxDesktopBindings> bindingDown_{};  // per row of desktopBindings()
    std::array<Pointer, kMaxPointers> pointers_{};
    std::array<UiAction, kMaxUiActions> actions_{};
    std::size_t actionCount_ = 0;
    std::uint64_t droppedUiActions_ = 0;
    std::array<std::int32_t, kMaxPads> pads_;  // SDL joystick instance ids; -1 for a free slot
};

}  // namespace precinct
