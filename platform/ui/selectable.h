#pragma once
// The common part of the UI controls a press can reach (buttons, toggles, sliders).
#include "platform/component.h"

namespace precinct {

class Selectable : public Component {
  public:
    // A control that is not interactable still takes presses (it blocks what is under it) but
    // ignores them.
    bool interactable = true;

    // What a press on the control does. Refuses, returning false, when the component is disabled or
    // not interactable; it does not look at object activity or canvas groups (the UI press does).
    virtual bool activate() = 0;

  protected:
    bool canActivate() const { return interactable && enabled(); }
};

}  // namespace precinct
