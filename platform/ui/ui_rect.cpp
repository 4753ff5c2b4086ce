/*
 * Works out where an element lies by recursing up to the nearest canvas root and composing one
 * placement per level on the way back. Each placement holds a rect around the element's own pivot
 * and the matrix from that space to canvas units. Nothing is cached, so each query walks the chain
 * again and sees the current anchors and transforms.
 */
#include "platform/ui/ui_rect.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/ui/canvas.h"

namespace precinct {
namespace {

Corners cornersOf(const Rect& r) {
    return {r.min(), glm::vec2(r.min().x, r.max().y), r.max(), glm::vec2(r.max().x, r.min().y)};
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

// Translate(pivot) * Rotate(angle) * Scale(scale), column-major.
glm::mat3 elementToParent(glm::vec2 pivotInParent, float degrees, glm::vec2 scale) {
    const float c = std::cos(glm::radians(degrees));
    const float s = std::sin(glm::radians(degrees));
    // The columns are the scaled x axis, the scaled y axis and the pivot's position, so a point is
    // scaled, then turned, then moved.
    return glm::mat3(glm::vec3(c * scale.x, s * scale.x, 0.0f), glm::vec3(-s * scale.y, c * scale.y, 0.0f),
                     glm::vec3(pivotInParent, 1.0f));
}

}  // namespace

Corners UiPlacement::corners() const {
    Corners out = cornersOf(local);
    for (glm::vec2& p : out) p = apply(toCanvas, p);
    return out;
}

glm::vec2 UiPlacement::center() const {
    return apply(toCanvas, local.center());
}

bool UiPlacement::contains(glm::vec2 canvasPoint) const {
    // A zero scale on either axis gives a zero determinant and no inverse to map the point with.
    if (std::abs(glm::determinant(toCanvas)) < 1e-12f) return false;
    return local.contains(apply(glm::inverse(toCanvas), canvasPoint));
}

UiPlacement uiPlacementOf(const SceneObject& object) {
    if (isCanvasRoot(object)) {
        const Canvas* canvas = object.get<Canvas>();
        return {Rect{{0.0f, 0.0f}, canvas->referenceResolution}, glm::mat3(1.0f), canvas};
    }
    const SceneObject* parent = object.parent();
    const UiPlacement outer =
        parent ? uiPlacementOf(*parent)
               : UiPlacement{Rect{{0.0f, 0.0f}, kReferenceResolution}, glm::mat3(1.0f), nullptr};
    const UiRect* r = object.get<UiRect>();
    if (!r) return outer;

    // For a parent rect at (-100, -50) of size (200, 100), anchors (0, 0)..(1, 1) give the box
    // (-100, -50)..(100, 50). A sizeDelta of (-20, -20) leaves a size of (180, 80), and a centred
    // pivot with no offset lands on (0, 0).
    const glm::vec2 anchorLow = outer.local.position + r->anchorMin * outer.local.size;
    const glm::vec2 anchorHigh = outer.local.position + r->anchorMax * outer.local.size;
    const glm::vec2 size = anchorHigh - anchorLow + r->sizeDelta;
    const glm::vec2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * r->pivot + r->anchoredPosition;
    const glm::vec3 scale = object.transform.localScale();
    const float angle = object.transform.localEulerAngles().z;
    // The rect starts at minus the pivot's share of the size, which puts the pivot at the local
    // origin that rotation and scale work about.
    return {Rect{-r->pivot * size, size},
            outer.toCanvas * elementToParent(pivotInParent, angle, glm::vec2(scale)), outer.canvas};
}

Rect UiRect::rect() const {
    return uiPlacementOf(object()).local;
}

Corners UiRect::localCorners() const {
    return cornersOf(rect());
}

Corners UiRect::corners() const {
    return uiPlacementOf(object()).corners();
}

Rect UiRect::screenRect() const {
    const Corners c = corners();
    glm::vec2 low = c[0];
    glm::vec2 high = c[0];
    for (glm::vec2 p : c) {
        low = glm::min(low, p);
        high = glm::max(high, p);
    }
    return Rect{low, high - low};
}

const Canvas* UiRect::canvas() const {
    return uiPlacementOf(object()).canvas;
}

}  // namespace precinct
