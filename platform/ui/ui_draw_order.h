#pragma once
// The order UI is drawn in, which is also the order presses look through (backwards): canvases by
// sort order then creation order; inside a canvas an object before its children, children in
// order, so later siblings and children draw on top. Inactive objects and objects pending
// destruction are skipped with their subtrees; a nested canvas is drawn in its own turn.
#include <cstddef>

#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"

namespace precinct {

namespace ui_detail {
template <class Visit>
void drawSubtree(const Canvas& canvas, SceneObject& object, CanvasGroupState outer, Visit& visit) {
    const CanvasGroupState state = outer.under(object);
    visit(canvas, object, state);
    for (SceneObject* child : object.children()) {
        if (!child->activeSelf() || child->pendingDestroy() || isCanvasRoot(*child)) continue;
        drawSubtree(canvas, *child, state, visit);
    }
}
}  // namespace ui_detail

// Calls visit(const Canvas&, SceneObject&, const CanvasGroupState&) for every object on a canvas, in
// draw order, with the combined canvas-group state that applies to it. Allocates nothing.
template <class Visit>
void forEachInDrawOrder(const Scene& scene, Visit&& visit) {
    CanvasList canvases;
    const std::size_t count = canvasesInDrawOrder(scene, canvases);
    for (std::size_t i = 0; i < count; ++i) {
        SceneObject& root = canvases[i]->object();
        const SceneObject* parent = root.parent();
        ui_detail::drawSubtree(*canvases[i], root, parent ? canvasGroupStateOf(*parent) : CanvasGroupState{},
                               visit);
    }
}

}  // namespace precinct
