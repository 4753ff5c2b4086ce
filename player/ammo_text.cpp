/*
 * Rewrites the readout when a number or showMags differs from what was last drawn: 12 and 48 give
 * "12 / 48", or "48" with showMags false.
 */
#include "player/ammo_text.h"

#include "common/formats.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "player/readout_text.h"

namespace precinct {

void AmmoText::onStart() {
    uiTextComponent = takeReadoutText(object(), textColor);
}

void AmmoText::onFrame() {
    if (ammoGui == oldAmmo && ammoGui2 == oldAmmo2 && showMags == drawnShowMags_) return;
    if (Text* text = uiTextComponent.get()) {
        std::string& out = text->text;
        // Clearing keeps the string's storage for the next redraw.
        out.clear();
        if (showMags) {
            appendInt(out, ammoGui);
            out.append(" / ");
        }
        appendInt(out, ammoGui2);
    }
    oldAmmo = ammoGui;
    oldAmmo2 = ammoGui2;
    drawnShowMags_ = showMags;
}

}  // namespace precinct
