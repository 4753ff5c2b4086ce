#pragma once
// Clicking UI controls by what they say, for the script console: the click goes through the same
// checks and the same hit test a finger would, so a script cannot press what a player could not.
#include <concepts>
#include <string_view>
#include <vector>

#include "platform/scene.h"
#include "platform/ui/selectable.h"

namespace precinct {

// The text of the first enabled Text on the control's object or below it (depth first, in child
// order), skipping objects switched off themselves; the control's own ancestors do not matter.
// Empty when there is none. Valid until that text changes.
std::string_view captionOf(const Selectable& control);

enum class ClickStatus {
    Clicked,
    Inactive,         // the control's object is not active in the hierarchy
    Disabled,         // the control component is disabled
    NotInteractable,  // the control, or a canvas group over it, is not interactable
    NotOnCanvas,      // no canvas above it, so nothing can be pressed there
    Obscured,         // a press at the centre of its rect reaches something else (or nothing)
};

struct ClickResult {
    ClickStatus status = ClickStatus::Clicked;
    // For Obscured: what the press landed on instead; empty when it landed on nothing.
    ObjectHandle landedOn;

    bool clicked() const { return status == ClickStatus::Clicked; }
};

// A short English phrase for the status ("is inactive", "is obscured"...), to follow a control's name.
std::string_view clickStatusText(ClickStatus status);

// Checks, in this order, activity, the component's enabled state, interactability and that a press
// at the centre of the control's rect reaches this control; then activates it (a button clicks, a
// toggle flips).
ClickResult clickButton(const Scene& scene, Selectable& control);

// Replaces `out` with the controls of type T on active objects whose caption is exactly `caption`,
// in creation order; more than one means the caption is ambiguous.
template <class T>
requires std::derived_from<T, Selectable>
void findButtonsByCaption(const Scene& scene, std::string_view caption, std::vector<T*>& out) {
    out.clear();
    scene.findAll<T>(out);
    std::erase_if(out, [caption](const T* control) { return captionOf(*control) != caption; });
}

}  // namespace precinct
