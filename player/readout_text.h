#pragma once
// What the number readouts share: each takes the text on its own object, colours it and keeps room
// for its longest line, then rewrites it as a label and a number only when the number changes.
#include <glm/glm.hpp>

#include "platform/handle.h"

namespace precinct {

class SceneObject;
class Text;

// The Text on `object`, given `colour` and room enough that rewriting it never allocates.
Handle<Text> takeReadoutText(SceneObject& object, glm::vec4 colour);
// "Label : 75": the label followed by the number in its shortest decimal form.
void writeReadout(Text& text, const char* label, float value);

}  // namespace precinct
