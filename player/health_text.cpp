/*
 * Compares `healthGui` with the value last drawn and, when they differ, writes the text and moves
 * the bar. Both handles are looked up again for each redraw, so either may be missing.
 */
#include "player/health_text.h"

#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/readout_text.h"

namespace precinct {
namespace {

constexpr const char* kPrefix = "Health : ";
constexpr float kHitPointsPerBar = 100.0f;

}  // namespace

void HealthText::onStart() {
    guiTextComponent = takeReadoutText(object(), textColor);
}

void HealthText::onFrame() {
    if (healthGui == oldHealthGui) return;
    Text* text = guiTextComponent.get();
    Image* bar = health_bar.get();
    if (healthGui >= 0.0f || showNegativeHP) {
        if (text) writeReadout(*text, kPrefix, healthGui);
        if (bar) bar->setFillAmount(bar->fillAmount() + (healthGui - oldHealthGui) / kHitPointsPerBar);
    } else {
        if (text) writeReadout(*text, kPrefix, 0.0f);
        if (bar) bar->setFillAmount(0.0f);
    }
    // Stored last, because the bar's change is worked out from the old value.
    oldHealthGui = healthGui;
}

}  // namespace precinct
