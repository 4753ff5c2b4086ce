/*
 * Finds the element under a point by walking the canvases and their objects in reverse draw order,
 * so the first hit is the one drawn on top. Group state is gathered on the way down and each
 * object is tested on the way back up, after its children. A press then climbs from the hit object
 * to its nearest control and activates it if the groups allow.
 */
#include "platform/ui/ui_hit_test.h"

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_rect.h"

namespace precinct {
namespace {

bool takesPresses(const SceneObject& object) {
    for (const auto& c : object.components()) {
        if (c->pendingDestroy() || !c->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(c.get())) {
            // An image that is no raycast target doesn't settle the matter: a control on the same
            // object still takes the press.
            if (image->raycastTarget) return true;
        } else if (dynamic_cast<const Selectable*>(c.get())) {
            return true;
        }
    }
    return false;
}

// Draw order backwards: later children (and their subtrees) before earlier ones, all before the parent.
SceneObject* hitSubtree(SceneObject& object, CanvasGroupState outer, glm::vec2 canvasPoint) {
    const CanvasGroupState state = outer.under(object);
    const auto children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        SceneObject& child = **it;
        if (!child.activeSelf() || child.pendingDestroy() || isCanvasRoot(child)) continue;
        if (SceneObject* hit = hitSubtree(child, state, canvasPoint)) return hit;
    }
    // Children were tried without looking at this rect, so one that sticks out of its parent can
    // still be hit.
    if (state.blocksRaycasts && takesPresses(object) && uiPlacementOf(object).contains(canvasPoint))
        return &object;
    return nullptr;
}

}  // namespace

glm::vec2 canvasToReference(const Canvas& canvas, glm::vec2 canvasPoint) {
    return canvasPoint / canvas.referenceResolution * kReferenceResolution;
}

glm::vec2 referenceToCanvas(const Canvas& canvas, glm::vec2 referencePoint) {
    // Halfway across the reference area is halfway across the canvas: x = 400 on a canvas 800
    // units wide.
    return referencePoint / kReferenceResolution * canvas.referenceResolution;
}

SceneObject* hitTest(const Scene& scene, glm::vec2 referencePoint) {
    CanvasList canvases;
    for (std::size_t i = canvasesInDrawOrder(scene, canvases); i-- > 0;) {
        SceneObject& root = canvases[i]->object();
        const SceneObject* parent = root.parent();
        // A nested canvas starts its own walk, so the groups above its root are gathered here.
        const CanvasGroupState outer = parent ? canvasGroupStateOf(*parent) : CanvasGroupState{};
        if (SceneObject* hit = hitSubtree(root, outer, referenceToCanvas(*canvases[i], referencePoint)))
            return hit;
    }
    return nullptr;
}

Selectable* controlReachedFrom(const SceneObject& hit) {
    return hit.getInParent<Selectable>();
}

bool press(const Scene& scene, glm::vec2 referencePoint) {
    SceneObject* hit = hitTest(scene, referencePoint);
    if (!hit) return false;
    Selectable* control = controlReachedFrom(*hit);
    // The groups are those over the control, not over the hit object, which may be a child with
    // groups of its own.
    if (!control || !canvasGroupStateOf(control->object()).interactable) return false;
    return control->activate();
}

}  // namespace precinct
