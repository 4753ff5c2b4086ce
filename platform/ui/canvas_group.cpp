/*
 * Combines the canvas groups from the root object down to the given one, so a single false flag
 * above switches off everything below.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace precinct {

CanvasGroupState CanvasGroupState::under(const SceneObject& object) const {
    CanvasGroupState s = *this;
    for (const auto& c : object.components()) {
        if (c->pendingDestroy() || !c->enabled()) continue;
        if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get())) {
            // Alphas multiply down the chain: a parent at 0.5 over a child at 0.4 gives 0.2.
            // Clamping stops a group from brightening what its ancestors faded.
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}

CanvasGroupState canvasGroupStateOf(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    return (parent ? canvasGroupStateOf(*parent) : CanvasGroupState{}).under(object);
}

}  // namespace precinct
