#pragma once
// Turns a shop display model about its own vertical axis: a fixed step every frame, whatever the
// frame's length or the time scale, so the model keeps turning in a menu opened at time scale 0.
#include "platform/component.h"

namespace precinct {

class GunRotate : public Component {
public:
    static constexpr float kDegreesPerFrame = 1.0f;

    void onFrame() override;
};

}  // namespace precinct
