#include "platform/input/touch_layout.h"

#include <array>

namespace precinct {
namespace {

constexpr glm::vec2 kButtonSize{0.10f, 0.14f};
constexpr glm::vec2 kSmallButtonSize{0.08f, 0.12f};

TouchWidget button(std::string_view name, std::string_view caption, glm::vec2 corner,
                   glm::vec2 size = kButtonSize) {
    return {TouchWidgetKind::Button, name, {}, {}, Rect{corner, size}, caption};
}

// Everything a weapon needs is under the right thumb: the big fire button with aim, reload, grenade,
// melee and use in a block around it, the weapon arrows and the fire-mode switch in a row above the
// block, with the leans at its left end. The stances keep their places in that block and sprint sits
// above the movement stick. Pausing is the HUD's own button. Every button stays clear of the HUD's
// readouts and buttons (the play scene's tests hold both to that).
const std::array kLayout{
    button("Fire", "FIRE", {0.88f, 0.20f}, {0.10f, 0.18f}),
    button("Jump", "JUMP", {0.88f, 0.42f}),
    button("Crouch", "CROUCH", {0.88f, 0.04f}),
    button("Zoom", "AIM", {0.76f, 0.20f}),
    button("Reload", "RELOAD", {0.76f, 0.04f}),
    button("Throw Grenade", "GRENADE", {0.76f, 0.42f}),
    button("Melee Attack", "MELEE", {0.64f, 0.42f}),
    button("Use", "USE", {0.64f, 0.04f}),
    button("Prone", "PRONE", {0.64f, 0.20f}),
    button("Sprint", "SPRINT", {0.28f, 0.60f}),
    button("Lean Left", "\u2190 LEAN", {0.40f, 0.57f}, kSmallButtonSize),
    button("Lean Right", "LEAN \u2192", {0.49f, 0.57f}, kSmallButtonSize),
    button("Fire Mode", "MODE", {0.58f, 0.57f}, kSmallButtonSize),
    button("Select Previous Weapon", "\u2190 GUN", {0.67f, 0.57f}, kSmallButtonSize),
    button("Select Next Weapon", "GUN \u2192", {0.76f, 0.57f}, kSmallButtonSize),
    TouchWidget{TouchWidgetKind::Stick,
                "Move Stick",
                "Joystick Move X",
                "Joystick Move Y",
                Rect{{0.0f, 0.0f}, {0.4f, 0.6f}},
                {}},
    TouchWidget{TouchWidgetKind::Zone, "Look Zone", "Joystick Look X", "Joystick Look Y",
                Rect{{0.5f, 0.0f}, {0.5f, 1.0f}}, "LOOK"},
};

}  // namespace

std::span<const TouchWidget> touchLayout() {
    return kLayout;
}

}  // namespace precinct
