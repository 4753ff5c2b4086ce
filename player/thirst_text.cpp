/*
 * Rewrites the thirst readout only on frames where the value differs from the last one handled.
 */
#include "player/thirst_text.h"

#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "player/readout_text.h"

namespace precinct {

void ThirstText::onStart() {
    uiTextComponent = takeReadoutText(object(), textColor);
}

void ThirstText::onFrame() {
    if (thirstGui == oldThirstGui) return;
    if (Text* text = uiTextComponent.get()) writeReadout(*text, "Thirst : ", thirstGui);
    // Stored even when there is no Text, so the same value is not tried again.
    oldThirstGui = thirstGui;
}

}  // namespace precinct
