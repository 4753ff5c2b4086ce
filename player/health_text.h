#pragma once
// The HUD health readout, "Health : 75", with the health bar below it. The hub writes `healthGui`;
// the text is the Text on this object and is redrawn only in frames where the value changed. Each
// readout exists twice on the canvas, as the text and as its drop shadow, and both get the value.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Image;
class Text;

class HealthText : public Component {
public:
    // Scene-set, optional: the bar whose fill follows the value, 100 hit points to a full bar.
    Handle<Image> health_bar;
    float healthGui = 0.0f;         // written by the hub: whole hit points
    float oldHealthGui = -512.0f;   // the value last drawn; starts out of range so the first frame draws
    glm::vec4 textColor{0.0f};      // scene-set; given to the text at start
    bool showNegativeHP = true;     // false: a negative value reads 0 and empties the bar
    Handle<Text> guiTextComponent;  // the Text on this object, found at start

    void onStart() override;
    // On a change: the text reads "Health : " and the value in its shortest decimal form, and the
    // bar's fill moves by the change / 100; a negative value without showNegativeHP reads
    // "Health : 0" with an empty bar.
    void onFrame() override;
};

}  // namespace precinct
