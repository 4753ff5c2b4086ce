#pragma once
// The HUD ammunition readout: "12 / 48" (magazine and reserve) or "48" alone for a weapon without a
// magazine. The weapon in hand writes the numbers every frame; the text is the Text on this object
// and is redrawn only in frames where a number (or the form) changed. Each readout exists twice on
// the canvas, as the text and as its drop shadow, and both get the values.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Text;

class AmmoText : public Component {
public:
    int ammoGui = 0;       // rounds in the magazine, written by the weapon
    int ammoGui2 = 0;      // reserve rounds (all rounds of a weapon without a magazine)
    bool showMags = true;  // written by the weapon: false shows `ammoGui2` alone
    int oldAmmo = -512;    // the values last drawn; start out of range so the first frame draws
    int oldAmmo2 = -512;
    glm::vec4 textColor{0.0f};     // scene-set; given to the text at start
    Handle<Text> uiTextComponent;  // the Text on this object, found at start

    void onStart() override;
    void onFrame() override;

private:
    bool drawnShowMags_ = true;
};

}  // namespace precinct
