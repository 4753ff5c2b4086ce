#pragma once
// The game's named input controls: the answers to the five queries the game makes by control name,
// one snapshot per frame.
//
// Input sources (the desktop window, the on-screen touch layout, tests, the script console) feed
// state at any time; `beginFrame`, which the engine calls at the start of every frame, turns what was
// fed into this frame's answers, so every query within a frame agrees. Names are those of
// kControlNames; any other name reads 0 / false, and is logged the first time it is used (up to
// kMaxUnknownNamesLogged names). Queries allocate nothing.
//
// A button read as an axis is 1 while held, else 0; an axis counts as held while its value is not 0.
// Feeding the same control from two sources at once is not merged: the last write wins.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/input/button_edges.h"
#include "platform/input/control_names.h"

namespace precinct {

class TouchControls {
  public:
    // How fast a smoothed axis follows its raw value, in units per second of real time.
    static constexpr float kAxisSmoothingRate = 3.0f;
    // Fingers tracked at once; a finger going down while all are tracked is ignored.
    static constexpr std::size_t kMaxFingers = 10;
    static constexpr std::size_t kMaxUnknownNamesLogged = 16;

    // Smoothed value. For sticks, triggers and pads: 0 while the raw value is 0; otherwise it moves
    // towards the raw value at kAxisSmoothingRate, first snapping to 0 when the raw value points the
    // other way. For the mouse axes it equals the raw value.
    float axis(std::string_view name) const;
    // The value fed for this frame: a level in [-1, 1] for sticks, triggers and pads; for the mouse
    // axes the movement fed since the previous frame (unclamped).
    float axisRaw(std::string_view name) const;
    bool held(std::string_view name) const;
    // True for exactly the frame after the control went down (or up); see ButtonEdges.
    bool wentDown(std::string_view name) const;
    bool wentUp(std::string_view name) const;

    void setButton(std::string_view name, bool down);
    // Sticks, triggers and pads: the value is clamped to [-1, 1] and holds until fed again. Mouse axes:
    // the value is a movement; movements fed before one frame add up, and the axis reads 0 in a frame
    // with none. NaN feeds 0.
    void setAxis(std::string_view name, float value);

    // Called by the engine at the start of every frame with the real frame length.
    void beginFrame(float unscaledDt);

    // The platform's back / escape key, apart from the game's controls.
    void setBack(bool down);
    bool backHeld() const { return back_.held(); }
    bool backWentDown() const { return back_.wentDown(); }

    // Whether this platform can lock the pointer (a desktop window can; a phone has no pointer).
    bool cursorLockAllowed() const { return cursorLockAllowed_; }
    void setCursorLockAllowed(bool allowed);
    // A lock asked for while locking is not allowed is ignored; disallowing releases a lock.
    void setCursorLocked(bool locked) { cursorLocked_ = locked && cursorLockAllowed_; }
    bool cursorLocked() const { return cursorLocked_; }
    void setCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool cursorVisible() const { return cursorVisible_; }

    // Fingers on the on-screen layout (touchLayout()), at normalised screen points. A finger belongs
    // to the widget it went down on until it lifts: a stick or zone takes one finger at a time; a
    // button is held while any of its fingers is inside it. A finger id already down is moved instead.
    void touchDown(int finger, glm::vec2 normalisedPoint);
    void touchMove(int finger, glm::vec2 normalisedPoint);
    void touchUp(int finger);

  private:
    struct Control {
        ButtonEdges edges;
        float fed = 0.0f;  // axes: the value for the next frame
        float raw = 0.0f;
        float smoothed = 0.0f;
    };
    struct Finger {
        int id = 0;
        int widget = -1;  // index into touchLayout(); -1 for a free slot
        glm::vec2 start{0.0f};
        glm::vec2 last{0.0f};
        bool inside = false;
    };

    const Control* lookUp(std::string_view name) const;
    Control* lookUp(std::string_view name);
    void noteUnknown(std::string_view name) const;
    Finger* fingerWithId(int id);
    bool widgetTaken(int widget) const;
    void refreshTouchButton(int widget);

    std::array<Control, kControlNames.size()> controls_{};
    ButtonEdges back_;
    std::array<Finger, kMaxFingers> fingers_{};
    glm::vec2 lookMotion_{0.0f};  // normalised motion over the look zone since the last frame
    bool lookTouched_ = false;    // a finger was on the look zone at some time since the last frame
    bool lookFed_ = false;        // the look zone fed its axes in the last frame
    bool cursorLockAllowed_ = true;
    bool cursorLocked_ = false;
    bool cursorVisible_ = true;
    mutable std::array<std::uint64_t, kMaxUnknownNamesLogged> unknownLogged_{};  // name hashes
    mutable std::size_t unknownLoggedCount_ = 0;
};

}  // namespace precinct
