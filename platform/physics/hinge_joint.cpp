/*
 * Reads the angle from the live Bullet constraint; with none, the cast yields null and the angle
 * is 0.
 */
#include "platform/physics/hinge_joint.h"

#include "common/angles.h"
#include "platform/physics/internal/world_impl.h"

namespace precinct {

float HingeJoint::angle() const {
    const auto* hinge = dynamic_cast<const btHingeConstraint*>(core_->constraint.get());
    return hinge ? glm::degrees(const_cast<btHingeConstraint*>(hinge)->getHingeAngle()) : 0.0f;
}

}  // namespace precinct
