#pragma once
// The bob values on the camera rig that the rig's animation clips drive; the view camera, the aim
// component and the weapon pivot read them. Data only: the rig plays no bob clips, so they stay at rest.
#include <glm/glm.hpp>

#include "platform/component.h"

namespace precinct {

class CamAndWeapAnims : public Component {
public:
    glm::vec3 camPosAnim{0.0f};     // camera position bob, metres
    glm::vec3 camAngleAnim{0.0f};   // camera angle bob, degrees
    glm::vec3 weapPosAnim{0.0f};    // weapon position bob, metres
    glm::vec3 weapAngleAnim{0.0f};  // weapon angle bob, degrees
};

}  // namespace precinct
