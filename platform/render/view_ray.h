#pragma once
// A ray out of a camera, in world space.
#include <glm/glm.hpp>

namespace precinct {

struct ViewRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

}  // namespace precinct
