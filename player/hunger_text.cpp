/*
 * Redraws the hunger line when `hungerGui` differs from the value last drawn, which is noted even
 * if there is no text to write to.
 */
#include "player/hunger_text.h"

#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "player/readout_text.h"

namespace precinct {

void HungerText::onStart() {
    uiTextComponent = takeReadoutText(object(), textColor);
}

void HungerText::onFrame() {
    if (hungerGui == oldHungerGui) return;
    if (Text* text = uiTextComponent.get()) writeReadout(*text, "Hunger : ", hungerGui);
    oldHungerGui = hungerGui;
}

}  // namespace precinct
