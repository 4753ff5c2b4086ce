#pragma once
#include "platform/physics/joint.h"

namespace precinct {

// A hinge about `axis`, optionally limited. Angles in degrees: the joint body's turn about `axis`
// relative to the connected body (right-hand rule in the game's numbers), 0 where it was when linked.
class HingeJoint final : public Joint {
public:
    bool useLimits = false;
    float minLimit = -45.0f;  // -180..maxLimit
    float maxLimit = 45.0f;   // minLimit..180

    // The current hinge angle in degrees; 0 while not linked.
    float angle() const;
};

}  // namespace precinct
