/*
 * Fixes at compile time the set of input control names and the kind of value each one carries. A
 * caller passes a name to findControl, which bisects the sorted table and returns an index; the
 * entry there gives the kind, which decides whether a source is handed on as a button state or as
 * an axis level. Two static assertions keep the table sorted and free of duplicates, so a name
 * leads to one definite entry. The table is constant, so an index means the same control for the
 * whole run, but adding a name shifts the indices after it.
 */
#pragma once
// Every input control the game asks for by name, and what kind of value each carries.
#include <algorithm>
#include <array>
#include <string_view>

namespace precinct {

// The kind belongs to the control, not to the device: a key bound to a Button control gives only
// down or up, while one bound to an axis gives its signed binding value.
enum class ControlKind {
    Button,     // down or up
    Axis,       // a stick, trigger or pad axis: a level in [-1, 1], smoothed for `axis` queries
    MouseAxis,  // a per-frame delta, unclamped and never smoothed
};

struct ControlName {
    std::string_view name;
    ControlKind kind;
};

// Sorted by name (byte order) so lookups can bisect it.
inline constexpr std::array kControlNames{
    ControlName{"Back", ControlKind::Button},
    ControlName{"Bullet Time", ControlKind::Button},
    ControlName{"Crouch", ControlKind::Button},
    ControlName{"Drop Weapon", ControlKind::Button},
    ControlName{"Fire", ControlKind::Button},
    ControlName{"Fire Mode", ControlKind::Button},
    ControlName{"Forward", ControlKind::Button},
    ControlName{"Help", ControlKind::Button},
    ControlName{"Holster Weapon", ControlKind::Button},
    ControlName{"Joystick Look X", ControlKind::Axis},
    ControlName{"Joystick Look Y", ControlKind::Axis},
    ControlName{"Joystick Move X", ControlKind::Axis},
    ControlName{"Joystick Move Y", ControlKind::Axis},
    ControlName{"Jump", ControlKind::Button},
    ControlName{"Lean Left", ControlKind::Button},
    ControlName{"Lean Right", ControlKind::Button},
    ControlName{"Left", ControlKind::Button},
    ControlName{"Main Menu", ControlKind::Button},
    ControlName{"Melee Attack", ControlKind::Button},
    ControlName{"Mouse Scroll Wheel", ControlKind::MouseAxis},
    ControlName{"Mouse X", ControlKind::MouseAxis},
    ControlName{"Mouse Y", ControlKind::MouseAxis},
    ControlName{"Pause", ControlKind::Button},
    ControlName{"Prone", ControlKind::Button},
    ControlName{"Reload", ControlKind::Button},
    ControlName{"Right", ControlKind::Button},
    ControlName{"Select Next Grenade", ControlKind::Button},
    ControlName{"Select Next Weapon", ControlKind::Button},
    ControlName{"Select Previous Weapon", ControlKind::Button},
    ControlName{"Select Weapon 0", ControlKind::Button},
    ControlName{"Select Weapon 1", ControlKind::Button},
    ControlName{"Select Weapon 2", ControlKind::Button},
    ControlName{"Select Weapon 3", ControlKind::Button},
    ControlName{"Select Weapon 4", ControlKind::Button},
    ControlName{"Select Weapon 5", ControlKind::Button},
    ControlName{"Select Weapon 6", ControlKind::Button},
    ControlName{"Select Weapon 7", ControlKind::Button},
    ControlName{"Select Weapon 8", ControlKind::Button},
    ControlName{"Select Weapon 9", ControlKind::Button},
    ControlName{"Sprint", ControlKind::Button},
    ControlName{"Throw Grenade", ControlKind::Button},
    ControlName{"Toggle Camera", ControlKind::Button},
    ControlName{"Toggle Deadzone Aiming", ControlKind::Button},
    ControlName{"Toggle Flashlight", ControlKind::Button},
    ControlName{"Use", ControlKind::Button},
    ControlName{"Xbox Dpad X", ControlKind::Axis},
    ControlName{"Xbox Dpad Y", ControlKind::Axis},
    ControlName{"Xbox L Trigger", ControlKind::Axis},
    ControlName{"Xbox R Trigger", ControlKind::Axis},
    ControlName{"Zoom", ControlKind::Button},
};

// Byte order puts a name before longer names that begin with it, so "Fire" precedes "Fire Mode". A
// row added out of place stops the build; otherwise the bisection could miss names that are in the
// table.
static_assert(std::is_sorted(kControlNames.begin(), kControlNames.end(),
                             [](const ControlName& a, const ControlName& b) { return a.name < b.name; }),
              "kControlNames must stay sorted by name");
// The sort check accepts equal neighbours, so duplicates need their own check. Sorting has put
// equal names side by side, which makes comparing neighbours enough.
static_assert(std::adjacent_find(kControlNames.begin(), kControlNames.end(),
                                 [](const ControlName& a, const ControlName& b) {
                                     return a.name == b.name;
                                 }) == kControlNames.end(),
              "kControlNames lists each name once");

// The index of the named control in kControlNames, or -1 for a name the game does not use.
constexpr int findControl(std::string_view name) {
    // Finds the first entry not less than the name, which is a match only if the names are equal.
    const auto it = std::lower_bound(kControlNames.begin(), kControlNames.end(), name,
                                     [](const ControlName& c, std::string_view n) { return c.name < n; });
    // The end test must come first, since a name sorting after "Zoom" has no entry to compare.
    // "Bullet Time" gives 1; "Fir" lands on "Fire", differs from it and gives -1.
    return it != kControlNames.end() && it->name == name ? static_cast<int>(it - kControlNames.begin()) : -1;
}

}  // namespace precinct
