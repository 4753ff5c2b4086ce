/*
 * Colours and fills the Text of a number readout, reserving its buffer up front so that later
 * rewrites can reuse it.
 */
#include "player/readout_text.h"

#include "common/formats.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"

namespace precinct {
namespace {

// Room for a label and any number text.
constexpr std::size_t kTextCapacity = 48;

}  // namespace

Handle<Text> takeReadoutText(SceneObject& object, glm::vec4 colour) {
    Text* text = object.get<Text>();
    if (text) {
        text->color = colour;
        text->text.reserve(kTextCapacity);
    }
    return text;
}

void writeReadout(Text& text, const char* label, float value) {
    // Assigning drops the old line before the number is appended: "Thirst : " and 40 give "Thirst
    // : 40".
    text.text.assign(label);
    appendShortest(text.text, value);
}

}  // namespace precinct
