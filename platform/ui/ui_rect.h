#pragma once
// Where a UI element sits inside its parent's rectangle.
//
// The anchors pick a box inside the parent's rect (both in parent-normalised units: (0, 0) is its
// lower-left corner, (1, 1) its upper-right); the element is that box grown by `sizeDelta`, and its
// pivot sits at the pivot's point of the anchor box moved by `anchoredPosition`. Equal anchors give a
// fixed-size element pinned to a point of the parent; anchors (0, 0)..(1, 1) stretch it with the
// parent. The element then turns about its pivot by its transform's local z angle (positive turns
// counter-clockwise on screen) and scales by its local x and y scale; both carry over to its children.
//
// Units are the canvas's reference units. An object without a UiRect takes its parent's rect and
// placement unchanged; an object with an enabled Canvas is the full reference area; an element with
// no canvas above it lays out against a default kReferenceResolution area and is never drawn or hit.
#include <array>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/ui/rect.h"

namespace precinct {

class Canvas;
class SceneObject;

// Corners in the order lower-left, upper-left, upper-right, lower-right.
using Corners = std::array<glm::vec2, 4>;

// An element's own rectangle and the map from its space into its canvas.
struct UiPlacement {
    Rect local;                      // relative to the pivot, before rotation and scale
    glm::mat3 toCanvas{1.0f};        // 2D affine map (homogeneous) from local space to canvas units
    const Canvas* canvas = nullptr;  // null when no canvas is above

    Corners corners() const;   // in canvas units
    glm::vec2 center() const;  // the rect's centre, in canvas units
    // The exact (possibly turned) rectangle, half-open like Rect; false for a collapsed scale.
    bool contains(glm::vec2 canvasPoint) const;
};

UiPlacement uiPlacementOf(const SceneObject& object);

class UiRect : public Component {
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // The element's rectangle relative to its pivot, unturned and unscaled.
    Rect rect() const;
    Corners localCorners() const;
    // The four corners in canvas reference units, after every turn and scale up the chain.
    Corners corners() const;
    // The axis-aligned bounds of corners(); the element's exact rectangle when nothing is turned.
    Rect screenRect() const;
    // The nearest enabled canvas on this object or above, or null.
    const Canvas* canvas() const;
};

}  // namespace precinct
