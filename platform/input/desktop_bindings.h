#pragma once
// The one table of desktop bindings: which key, mouse input or gamepad input feeds which of the game's
// named controls (kControlNames). docs/controls.md shows the same table to players.
#include <cstddef>
#include <span>
#include <string_view>

namespace precinct {

enum class DesktopSource {
    Key,           // code: an SDL scancode, the key's place on the keyboard, so WASD keeps its shape
                   // on any layout
    MouseButton,   // code: SDL's button number (1 left, 2 middle, 3 right)
    MouseMotionX,  // code unused; `value` per pixel of motion, right positive
    MouseMotionY,  // code unused; `value` per pixel of motion (SDL's y grows downwards)
    MouseWheel,    // code unused; `value` per notch away from the player
    PadButton,     // code: an SDL game-controller button
    PadAxis,       // code: an SDL game-controller axis; `value` per unit of full deflection
};

// The platform's back key (TouchControls::setBack), which is no named control.
inline constexpr std::string_view kBackKey = "(back key)";

struct DesktopBinding {
    DesktopSource source;
    int code;
    std::string_view control;  // a name of kControlNames, or kBackKey
    // Digital sources (keys and buttons): what the control reads while the source is down; an axis fed
    // by several digital sources reads the sum of the held ones (the pad's direction buttons).
    // Analogue sources: the factor applied to the reading.
    float value;
    std::string_view label;  // the source as docs/controls.md names it
};

// Mouse motion per pixel as the look axes read it: ten pixels read 1.
inline constexpr float kMouseAxisPerPixel = 0.1f;
// One wheel notch as "Mouse Scroll Wheel" reads it.
inline constexpr float kWheelPerNotch = 0.1f;

// Rows the table may hold (DesktopInput keeps a down flag per row).
inline constexpr std::size_t kMaxDesktopBindings = 96;

// Rows in table order; keys first, then the mouse, then the gamepad.
std::span<const DesktopBinding> desktopBindings();

// Whether the source is read as down/up (keys and buttons) rather than as a level or a motion.
constexpr bool isDigital(DesktopSource source) {
    return source == DesktopSource::Key || source == DesktopSource::MouseButton ||
           source == DesktopSource::PadButton;
}

}  // namespace precinct
