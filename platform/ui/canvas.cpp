#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/scene.h"

namespace precinct {

bool isCanvasRoot(const SceneObject& object) {
    const Canvas* c = object.get<Canvas>();
    return c && c->enabled();
}

std::size_t canvasesInDrawOrder(const Scene& scene, CanvasList& out) {
    std::size_t count = 0;
    bool overflowed = false;
    scene.forEachObject([&](SceneObject& o) {
        if (!o.activeInHierarchy() || o.pendingDestroy()) return;
        if (!isCanvasRoot(o)) return;
        Canvas* canvas = o.get<Canvas>();
        if (count < out.size()) {
            out[count++] = canvas;
        } else {
            overflowed = true;
        }
    });
    // Objects are visited in creation order, which is not the canvases' order once a canvas is added
    // to an older object; sort on both keys.
    std::sort(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Canvas* a, const Canvas* b) {
                  if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
                  return a->creationOrder() < b->creationOrder();
              });
    static bool overflowLogged = false;
    if (overflowed && !overflowLogged) {
        overflowLogged = true;
        logWarning("more canvases than the UI draws; those on the latest-created objects are left out");
    }
    return count;
}

}  // namespace precinct
