#pragma once
// A push button: a press runs its click handlers.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

namespace precinct {

class Button : public Selectable {
  public:
    // Set by the pointer while a finger or mouse button is held down on the button; drawing shows the
    // pressed look. Nothing else reads it.
    bool pressed = false;

    // Handlers run in the order added. A handler added while a click runs first runs on the next click.
    // Handlers outlive frames: capture handles, not pointers to scene objects.
    void addListener(std::function<void()> handler);

    // Runs the handlers when enabled and interactable; returns whether it did.
    bool click();
    bool activate() override { return click(); }

  private:
    std::vector<std::function<void()>> handlers_;
};

}  // namespace precinct
