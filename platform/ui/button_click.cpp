/*
 * Presses a control from code and reads its caption. clickButton runs its checks from cheap state
 * flags to the hit test, and the first that fails decides the status, so activate() is reached
 * only when all pass. captionOf searches the object tree and supplies the text that
 * findButtonsByCaption compares.
 */
#include "platform/ui/button_click.h"

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_hit_test.h"
#include "platform/ui/ui_rect.h"

namespace precinct {
namespace {

const Text* firstShownText(const SceneObject& object) {
    if (const Text* t = object.get<Text>(); t && t->enabled()) return t;
    for (const SceneObject* child : object.children()) {
        // Testing activeSelf is enough here: the walk comes down from the control, so a
        // switched-off object cuts off its whole subtree.
        if (!child->activeSelf() || child->pendingDestroy()) continue;
        if (const Text* t = firstShownText(*child)) return t;
    }
    return nullptr;
}

}  // namespace

std::string_view captionOf(const Selectable& control) {
    const Text* t = firstShownText(control.object());
    return t ? std::string_view(t->text) : std::string_view{};
}

std::string_view clickStatusText(ClickStatus status) {
    switch (status) {
        case ClickStatus::Clicked:
            return "was clicked";
        case ClickStatus::Inactive:
            return "is inactive";
        case ClickStatus::Disabled:
            return "is disabled";
        case ClickStatus::NotInteractable:
            return "is not interactable";
        case ClickStatus::NotOnCanvas:
            return "is not on a canvas";
        case ClickStatus::Obscured:
            return "is obscured";
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn when a
    // new status has no phrase.
    return "?";
}

ClickResult clickButton(const Scene& scene, Selectable& control) {
    const SceneObject& object = control.object();
    if (!object.activeInHierarchy() || object.pendingDestroy()) return {ClickStatus::Inactive, {}};
    if (!control.enabled()) return {ClickStatus::Disabled, {}};
    if (!control.interactable || !canvasGroupStateOf(object).interactable)
        return {ClickStatus::NotInteractable, {}};
    const UiPlacement placement = uiPlacementOf(object);
    if (!placement.canvas) return {ClickStatus::NotOnCanvas, {}};
    // The centre is in the canvas's own units, while the hit test takes points in the shared
    // reference area.
    SceneObject* hit = hitTest(scene, canvasToReference(*placement.canvas, placement.center()));
    if (!hit || controlReachedFrom(*hit) != &control) return {ClickStatus::Obscured, ObjectHandle(hit)};
    control.activate();
    return {ClickStatus::Clicked, {}};
}

}  // namespace precinct
