#pragma once
// The health-bar kit: a character's bar floating over its head. Two thin boxes below the object
// carrying it, a dark back and a fill whose length is the shown value's share of `maxValue`, grown
// from the bar's left end. Boxes rather than a flat quad, so the bar reads from any side without
// turning towards the camera.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class HealthBar : public Component {
public:
    float maxValue = 100.0f;             // a full bar
    glm::vec3 offset{0.0f, 2.1f, 0.0f};  // the bar's centre above the object's origin
    float width = 0.6f;                  // metres, when full
    float thickness = 0.06f;
    glm::vec4 backColor{0.1f, 0.1f, 0.1f, 1.0f};
    glm::vec4 fillColor{0.8f, 0.1f, 0.1f, 1.0f};

    ObjectHandle back;  // made on create
    ObjectHandle fill;

    int value() const { return value_; }
    // Shows `v`, clamped to 0..maxValue for the fill's length; at 0 or less the whole bar is hidden.
    void SetValue(int v);

    void onCreate() override;

private:
    void placeFill();
    int value_ = 100;
};

}  // namespace precinct
