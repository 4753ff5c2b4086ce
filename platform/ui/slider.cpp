/*
 * Clamps and stores the slider's value, then calls the handlers in the order they were added.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace precinct {

void Slider::setValue(float value) {
    // std::clamp is undefined when max < min, so that case is answered first.
    const float clamped = max < min ? min : std::clamp(std::isnan(value) ? min : value, min, max);
    if (clamped == value_) return;
    value_ = clamped;
    const std::size_t count = handlers_.size();
    for (std::size_t i = 0; i < count; ++i) handlers_[i](clamped);
}

void Slider::addListener(std::function<void(float)> handler) {
    handlers_.push_back(std::move(handler));
}

}  // namespace precinct
