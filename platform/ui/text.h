#pragma once
// A text element, drawn inside its object's rect. Disabling the component hides it.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

// Where the text sits inside its rect.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
  public:
    std::string text;
    glm::vec4 color{1.0f};  // RGBA, 0..1
    TextAlignment alignment = TextAlignment::UpperLeft;
    int fontSize = 14;  // in reference units
};

}  // namespace precinct
