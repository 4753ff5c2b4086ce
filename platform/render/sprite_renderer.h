#pragma once
// Draws a flat image at its object's pose; shown while active and enabled.
#include <string>

#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class SpriteRenderer : public Component {
public:
    std::string sprite;     // the image's name
    glm::vec4 color{1.0f};  // multiplies the image
};

}  // namespace precinct
