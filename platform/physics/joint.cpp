/*
 * Ties a joint to the physics world: enabling adds its core, disabling or destroying removes it,
 * and linked() reports whether a constraint exists at the moment.
 */
#include "platform/physics/joint.h"

#include "platform/physics/internal/world_impl.h"

namespace precinct {

Joint::Joint() : core_(std::make_unique<physics_detail::JointCore>(*this)) {}

Joint::~Joint() {
    if (core_->world) core_->world->removeJoint(*core_);
}

bool Joint::linked() const {
    return core_->constraint != nullptr;
}

void Joint::onEnable() {
    if (auto* world = physics_detail::WorldImpl::of(engine())) world->addJoint(*core_);
}

void Joint::onDisable() {
    if (core_->world) core_->world->removeJoint(*core_);
}

}  // namespace precinct
