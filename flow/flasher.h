#pragma once
// A warning light that pulses: every frame t runs from 0 up to 1 and back at `speed` per second of
// game time, and every part of the object that can show it follows: a sprite from grey to yellow, a
// mesh and a light from red to yellow, a canvas group's opacity from 0.4 to 1.
#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class flasher : public Component {
public:
    float speed = 0;  // set in the scene

    static constexpr glm::vec4 kGrey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    static constexpr float kMinOpacity = 0.4f;

    void listFields(FieldVisitor& f) const override;
    void onFrame() override;
};

}  // namespace precinct
