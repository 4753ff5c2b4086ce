#pragma once
// A value between `min` and `max`. Change handlers receive the new value.
#include <functional>
#include <vector>

#include "platform/ui/selectable.h"

namespace precinct {

class Slider : public Selectable {
  public:
    float min = 0.0f;
    float max = 1.0f;

    float value() const { return value_; }
    // Clamped to [min, max] (to min when max < min, NaN as min); the handlers run only when the stored
    // value changes.
    // Changing min or max does not re-clamp the stored value until the next setValue.
    void setValue(float value);

    void addListener(std::function<void(float)> handler);

    // A press on a slider changes nothing: dragging its handle is not modelled.
    bool activate() override { return false; }

  private:
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> handlers_;
};

}  // namespace precinct
