#pragma once
// Finding what a press lands on, and pressing it.
//
// Points are in reference units of kReferenceResolution, origin at the lower-left of the screen, y up.
// A canvas with another reference resolution reads the point scaled to its own units, as both fill
// the screen.
#include <glm/glm.hpp>

namespace precinct {

class Canvas;
class Scene;
class SceneObject;
class Selectable;

// The topmost object under the point that takes presses: one with an enabled Image that is a
// raycast target, or with an enabled control (Button, Toggle, Slider), whose placement contains the
// point and whose canvas groups all block raycasts. Null when nothing takes the press there.
SceneObject* hitTest(const Scene& scene, glm::vec2 referencePoint);

// The control a press on `hit` reaches: the nearest Selectable on it or on an ancestor, or null.
Selectable* controlReachedFrom(const SceneObject& hit);

// A tap at the point: the topmost element must be a control or lie inside one (a lock overlay drawn
// over a button takes the press itself), and that control must be enabled and interactable, in
// interactable canvas groups. A button clicks, a toggle flips. Returns whether a control acted.
bool press(const Scene& scene, glm::vec2 referencePoint);

glm::vec2 canvasToReference(const Canvas& canvas, glm::vec2 canvasPoint);
glm::vec2 referenceToCanvas(const Canvas& canvas, glm::vec2 referencePoint);

}  // namespace precinct
