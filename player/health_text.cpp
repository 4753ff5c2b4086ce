#include "player/health_text.h"

#include "common/formats.h"
#include "platform/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace precinct {
namespace {

constexpr const char* kPrefix = "Health : ";
constexpr float kHitPointsPerBar = 100.0f;
// Room for the prefix and any number text, so redrawing never allocates.
constexpr std::size_t kTextCapacity = 48;

}  // namespace

void HealthText::onStart() {
    guiTextComponent = object().get<Text>();
    if (Text* text = guiTextComponent.get()) {
        text->color = textColor;
        text->text.reserve(kTextCapacity);
    }
}

void HealthText::onFrame() {
    if (healthGui == oldHealthGui) return;
    Text* text = guiTextComponent.get();
    Image* bar = health_bar.get();
    if (healthGui >= 0.0f || showNegativeHP) {
        if (text) {
            text->text.assign(kPrefix);
            appendShortest(text->text, healthGui);
        }
        if (bar) bar->setFillAmount(bar->fillAmount() + (healthGui - oldHealthGui) / kHitPointsPerBar);
    } else {
        if (text) {
            text->text.assign(kPrefix);
            text->text += '0';
        }
        if (bar) bar->setFillAmount(0.0f);
    }
    oldHealthGui = healthGui;
}

}  // namespace precinct
