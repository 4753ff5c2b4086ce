/*
 * Changes the toggle's state: toggle() checks that the control can act, then goes through setIsOn
 * like the scripted path.
 */
#include "platform/ui/toggle.h"

#include <utility>

namespace precinct {

void Toggle::addListener(std::function<void(bool)> handler) {
    handlers_.push_back(std::move(handler));
}

void Toggle::setIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the handlers run, so they read the new state.
    isOn = on;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) handlers_[i](on);
}

bool Toggle::toggle() {
    if (!canActivate()) return false;
    setIsOn(!isOn);
    return true;
}

}  // namespace precinct
