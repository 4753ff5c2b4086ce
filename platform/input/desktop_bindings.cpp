/*
 * Builds the constant table that ties keys, mouse inputs and gamepad inputs to named controls, and
 * hands it out as a read-only view. Small constexpr helpers fill in the source type and convert
 * SDL's codes to int, so each row states only what differs. Several rows may name the same
 * control, as W and the up arrow do for "Forward"; the reader of the table combines them. A row's
 * position also serves as its identity, because DesktopInput keeps its down flags by row index.
 */
#include "platform/input/desktop_bindings.h"

#include <array>

#include <SDL2/SDL.h>

namespace precinct {
namespace {

// A key's value is fixed at 1, so a pair of opposite keys on one axis would need rows with their
// own values. The control must be spelled exactly as in kControlNames, or be kBackKey.
constexpr DesktopBinding key(SDL_Scancode code, std::string_view control, std::string_view label) {
    return {DesktopSource::Key, static_cast<int>(code), control, 1.0f, label};
}

// The value matters only when the control is an axis. The D-pad rows use 1 and -1 on a shared
// axis, so right alone reads 1, left alone -1, and both together 0.
constexpr DesktopBinding pad(SDL_GameControllerButton code, std::string_view control, std::string_view label,
                             float value = 1.0f) {
    return {DesktopSource::PadButton, static_cast<int>(code), control, value, label};
}

// Here the value has no default, because its sign sets the direction. A stick pushed fully forward
// reads about -1 from SDL, and a factor of -1 turns that into 1 for the game.
constexpr DesktopBinding padAxis(SDL_GameControllerAxis code, std::string_view control, float value,
                                 std::string_view label) {
    return {DesktopSource::PadAxis, static_cast<int>(code), control, value, label};
}

// The keys are the ones the game's own help readout lists (F1 in play).
// SDL's sticks read y downwards; the game's look and movement axes read up (forward) as positive.
constexpr std::array kBindings{
    key(SDL_SCANCODE_W, "Forward", "W"),
    key(SDL_SCANCODE_UP, "Forward", "Up arrow"),
    key(SDL_SCANCODE_S, "Back", "S"),
    key(SDL_SCANCODE_DOWN, "Back", "Down arrow"),
    key(SDL_SCANCODE_A, "Left", "A"),
    key(SDL_SCANCODE_LEFT, "Left", "Left arrow"),
    key(SDL_SCANCODE_D, "Right", "D"),
    key(SDL_SCANCODE_RIGHT, "Right", "Right arrow"),
    key(SDL_SCANCODE_R, "Reload", "R"),
    key(SDL_SCANCODE_SPACE, "Jump", "Space"),
    key(SDL_SCANCODE_LCTRL, "Crouch", "Left Ctrl"),
    key(SDL_SCANCODE_X, "Prone", "X"),
    key(SDL_SCANCODE_LSHIFT, "Sprint", "Left Shift"),
    key(SDL_SCANCODE_RSHIFT, "Sprint", "Right Shift"),
    key(SDL_SCANCODE_Q, "Lean Left", "Q"),
    key(SDL_SCANCODE_E, "Lean Right", "E"),
    key(SDL_SCANCODE_F, "Use", "F"),
    key(SDL_SCANCODE_G, "Throw Grenade", "G"),
    key(SDL_SCANCODE_BACKSLASH, "Select Next Grenade", "Backslash"),
    key(SDL_SCANCODE_1, "Select Weapon 1", "1"),
    key(SDL_SCANCODE_2, "Select Weapon 2", "2"),
    key(SDL_SCANCODE_3, "Select Weapon 3", "3"),
    key(SDL_SCANCODE_4, "Select Weapon 4", "4"),
    key(SDL_SCANCODE_5, "Select Weapon 5", "5"),
    key(SDL_SCANCODE_6, "Select Weapon 6", "6"),
    key(SDL_SCANCODE_7, "Select Weapon 7", "7"),
    key(SDL_SCANCODE_8, "Select Weapon 8", "8"),
    key(SDL_SCANCODE_9, "Select Weapon 9", "9"),
    key(SDL_SCANCODE_0, "Select Weapon 0", "0"),
    key(SDL_SCANCODE_B, "Fire Mode", "B"),
    key(SDL_SCANCODE_V, "Melee Attack", "V"),
    key(SDL_SCANCODE_L, "Toggle Flashlight", "L"),
    key(SDL_SCANCODE_H, "Holster Weapon", "H"),
    key(SDL_SCANCODE_BACKSPACE, "Drop Weapon", "Backspace"),
    key(SDL_SCANCODE_T, "Bullet Time", "T"),
    key(SDL_SCANCODE_Z, "Toggle Deadzone Aiming", "Z"),
    key(SDL_SCANCODE_C, "Toggle Camera", "C"),
    key(SDL_SCANCODE_F1, "Help", "F1"),
    key(SDL_SCANCODE_F2, "Main Menu", "F2"),
    key(SDL_SCANCODE_TAB, "Pause", "Tab"),
    key(SDL_SCANCODE_P, "Pause", "P"),
    key(SDL_SCANCODE_ESCAPE, kBackKey, "Escape"),
    DesktopBinding{DesktopSource::MouseButton, SDL_BUTTON_LEFT, "Fire", 1.0f, "Left mouse button"},
    DesktopBinding{DesktopSource::MouseButton, SDL_BUTTON_RIGHT, "Zoom", 1.0f, "Right mouse button"},
    DesktopBinding{DesktopSource::MouseButton, SDL_BUTTON_MIDDLE, "Toggle Camera", 1.0f,
                   "Middle mouse button"},
    DesktopBinding{DesktopSource::MouseMotionX, 0, "Mouse X", kMouseAxisPerPixel, "Mouse left / right"},
    DesktopBinding{DesktopSource::MouseMotionY, 0, "Mouse Y", -kMouseAxisPerPixel, "Mouse forward / back"},
    DesktopBinding{DesktopSource::MouseWheel, 0, "Mouse Scroll Wheel", kWheelPerNotch, "Mouse wheel"},
    padAxis(SDL_CONTROLLER_AXIS_LEFTX, "Joystick Move X", 1.0f, "Left stick left / right"),
    padAxis(SDL_CONTROLLER_AXIS_LEFTY, "Joystick Move Y", -1.0f, "Left stick forward / back"),
    padAxis(SDL_CONTROLLER_AXIS_RIGHTX, "Joystick Look X", 1.0f, "Right stick left / right"),
    padAxis(SDL_CONTROLLER_AXIS_RIGHTY, "Joystick Look Y", -1.0f, "Right stick up / down"),
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "Xbox R Trigger", 1.0f, "Right trigger"),
    padAxis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, "Xbox L Trigger", 1.0f, "Left trigger"),
    pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Xbox Dpad X", "D-pad right", 1.0f),
    pad(SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Xbox Dpad X", "D-pad left", -1.0f),
    pad(SDL_CONTROLLER_BUTTON_DPAD_UP, "Xbox Dpad Y", "D-pad up", 1.0f),
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Xbox Dpad Y", "D-pad down", -1.0f),
    pad(SDL_CONTROLLER_BUTTON_A, "Jump", "A"),
    pad(SDL_CONTROLLER_BUTTON_B, "Crouch", "B"),
    pad(SDL_CONTROLLER_BUTTON_X, "Reload", "X"),
    pad(SDL_CONTROLLER_BUTTON_Y, "Select Next Weapon", "Y"),
    pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Throw Grenade", "Left bumper"),
    pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Use", "Right bumper"),
    pad(SDL_CONTROLLER_BUTTON_LEFTSTICK, "Sprint", "Left stick press"),
    pad(SDL_CONTROLLER_BUTTON_RIGHTSTICK, "Melee Attack", "Right stick press"),
    pad(SDL_CONTROLLER_BUTTON_START, "Pause", "Start"),
    pad(SDL_CONTROLLER_BUTTON_BACK, kBackKey, "Back"),
};

// A row past the limit would have no down flag in DesktopInput, so the build stops when the table
// outgrows it.
static_assert(kBindings.size() <= kMaxDesktopBindings, "raise kMaxDesktopBindings");

}  // namespace

// The view refers to static constant data, so it stays valid for the whole run and row indices
// agree between calls.
std::span<const DesktopBinding> desktopBindings() {
    return kBindings;
}

}  // namespace precinct
