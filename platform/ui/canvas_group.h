#pragma once
// Opacity and press rules shared by a whole subtree (a panel fading in, a dialog that is shown but
// not yet live). Groups nest: opacities multiply and the flags must hold at every level.
#include "platform/component.h"

namespace precinct {

class SceneObject;

class CanvasGroup : public Component {
  public:
    float alpha = 1.0f;  // 0..1; values outside are clamped where groups are combined
    bool interactable = true;
    bool blocksRaycasts = true;  // false lets presses fall through everything in the group
};

// What the enabled groups on an object and its ancestors add up to.
struct CanvasGroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This state with the enabled groups on `object` itself applied.
    CanvasGroupState under(const SceneObject& object) const;
};

// The combined state of every enabled group on the object and its ancestors.
CanvasGroupState canvasGroupStateOf(const SceneObject& object);

}  // namespace precinct
