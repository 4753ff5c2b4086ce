#pragma once
// Where the on-screen controls sit and what they feed. Areas are normalised to the screen: (0, 0) is
// its lower-left corner, (1, 1) its upper-right, y upwards (as in the UI). The overlay draws
// from the same table, so what the player sees is what the fingers are tested against.
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/ui/rect.h"

namespace precinct {

enum class TouchWidgetKind {
    Stick,   // deflection from where the finger went down feeds axisX/axisY
    Button,  // held while a finger that went down on it is inside it
    Zone,    // finger motion feeds axisX/axisY as a speed
};

struct TouchWidget {
    TouchWidgetKind kind;
    std::string_view name;   // a button's control name; a label for sticks and zones
    std::string_view axisX;  // control names fed by sticks and zones; empty for buttons
    std::string_view axisY;
    Rect area;
    std::string_view caption;  // drawn on the widget: a short form of the name, at most 8 bytes
};

// A stick reads full deflection this far from where the finger went down, per screen axis (about 90
// reference units both ways on a 16:9 screen). Longer deflections are cut to unit length.
inline constexpr glm::vec2 kStickRadius{0.07f, 0.125f};
// A finger moving this fast over the look zone, in screens per second per axis, reads as full
// deflection; faster is clamped.
inline constexpr glm::vec2 kLookZoneFullSpeed{0.5f, 0.9f};

// In priority order: a finger that goes down where widgets overlap takes the first (buttons come
// before the stick and the look zone they sit over).
std::span<const TouchWidget> touchLayout();

}  // namespace precinct
