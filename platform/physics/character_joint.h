#pragma once
#include "platform/physics/joint.h"

namespace precinct {

// A ball-and-socket joint with a twist range about `axis` and a swing cone, for ragdoll limbs.
// Angles in degrees; twist is the joint body's turn about `axis` relative to the connected body,
// 0 where it was when linked.
class CharacterJoint final : public Joint {
public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};  // local; with `axis` fixes the swing frame
    float lowTwistLimit = -20.0f;           // -180..highTwistLimit
    float highTwistLimit = 70.0f;           // lowTwistLimit..180
    float swing1Limit = 40.0f;              // about swingAxis, 0..180
    float swing2Limit = 40.0f;              // about the axis at right angles to both, 0..180
};

}  // namespace precinct
