#include "player/thirst_text.h"

#include "common/formats.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"

namespace precinct {
namespace {

constexpr const char* kPrefix = "Thirst : ";
// Room for the prefix and any number text, so redrawing never allocates.
constexpr std::size_t kTextCapacity = 48;

}  // namespace

void ThirstText::onStart() {
    uiTextComponent = object().get<Text>();
    if (Text* text = uiTextComponent.get()) {
        text->color = textColor;
        text->text.reserve(kTextCapacity);
    }
}

void ThirstText::onFrame() {
    if (thirstGui == oldThirstGui) return;
    if (Text* text = uiTextComponent.get()) {
        text->text.assign(kPrefix);
        appendShortest(text->text, thirstGui);
    }
    oldThirstGui = thirstGui;
}

}  // namespace precinct
