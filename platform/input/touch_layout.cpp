#include "platform/input/touch_layout.h"

#include <array>

namespace precinct {
namespace {

constexpr glm::vec2 kButtonSize{0.10f, 0.14f};
constexpr glm::vec2 kSmallButtonSize{0.08f, 0.12f};

TouchWidget button(std::string_view name, glm::vec2 corner, glm::vec2 size = kButtonSize) {
    return {TouchWidgetKind::Button, name, {}, {}, Rect{corner, size}};
}

// The fire button is the big one under the right thumb; the others ring it, prone beside aim. Weapon
// cycling and pause sit along the top edge, sprint above the movement stick, the two leans above the
// right thumb's buttons, where a finger that is looking reaches them.
const std::array kLayout{
    button("Fire", {0.88f, 0.20f}, {0.10f, 0.18f}),
    button("Jump", {0.88f, 0.42f}),
    button("Crouch", {0.88f, 0.04f}),
    button("Zoom", {0.76f, 0.20f}),
    button("Reload", {0.76f, 0.04f}),
    button("Throw Grenade", {0.76f, 0.42f}),
    button("Use", {0.64f, 0.04f}),
    button("Sprint", {0.04f, 0.64f}),
    button("Prone", {0.64f, 0.20f}),
    button("Lean Left", {0.52f, 0.62f}, kSmallButtonSize),
    button("Lean Right", {0.62f, 0.62f}, kSmallButtonSize),
    button("Select Previous Weapon", {0.64f, 0.84f}, kSmallButtonSize),
    button("Select Next Weapon", {0.74f, 0.84f}, kSmallButtonSize),
    button("Pause", {0.90f, 0.86f}, kSmallButtonSize),
    TouchWidget{TouchWidgetKind::Stick, "Move Stick", "Joystick Move X", "Joystick Move Y",
                Rect{{0.0f, 0.0f}, {0.4f, 0.6f}}},
    TouchWidget{TouchWidgetKind::Zone, "Look Zone", "Joystick Look X", "Joystick Look Y",
                Rect{{0.5f, 0.0f}, {0.5f, 1.0f}}},
};

}  // namespace

std::span<const TouchWidget> touchLayout() {
    return kLayout;
}

}  // namespace precinct
