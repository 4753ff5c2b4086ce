#pragma once
// The HUD hunger readout, "Hunger : 40". The hub writes `hungerGui`; the text is the Text on this
// object and is redrawn only in frames where the value changed. Each readout exists twice on the
// canvas, as the text and as its drop shadow, and both get the value.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Text;

class HungerText : public Component {
public:
    float hungerGui = 0.0f;        // written by the hub: whole hunger points
    float oldHungerGui = -512.0f;  // the value last drawn; starts out of range so the first frame draws
    glm::vec4 textColor{0.0f};     // scene-set; given to the text at start
    Handle<Text> uiTextComponent;  // the Text on this object, found at start

    void onStart() override;
    // On a change the text reads "Hunger : " and the value in its shortest decimal form.
    void onFrame() override;
};

}  // namespace precinct
