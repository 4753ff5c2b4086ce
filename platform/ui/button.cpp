#include "platform/ui/button.h"

#include <utility>

namespace precinct {

void Button::addListener(std::function<void()> handler) {
    handlers_.push_back(std::move(handler));
}

bool Button::click() {
    if (!canActivate()) return false;
    // Index loop over the count at entry: a handler may add listeners, which reallocates.
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) handlers_[i]();
    return true;
}

}  // namespace precinct
