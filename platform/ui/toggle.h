#pragma once
// An on/off switch (the sound toggle). Change handlers receive the new state.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

namespace precinct {

class Toggle : public Selectable {
  public:
    // The state. Writing the field directly (scene set-up) calls no handlers; setIsOn does.
    bool isOn = false;

    // Handlers run in the order added; one added during a change first runs on the next change.
    void addListener(std::function<void(bool)> handler);

    // Sets the state and, only if it changed, calls the handlers. Works whether or not the toggle is
    // interactable: this is the scripted path.
    void setIsOn(bool on);
    // The player's path: flips the state when enabled and interactable; returns whether it did.
    bool toggle();
    bool activate() override { return toggle(); }

  private:
    std::vector<std::function<void(bool)>> handlers_;
};

}  // namespace precinct
