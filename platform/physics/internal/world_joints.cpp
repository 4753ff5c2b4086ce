// Joints between bodies: made when both bodies are in the world, dropped when either leaves.
#include <algorithm>

#include "common/angles.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

// A unit vector at right angles to `v` (unit).
glm::vec3 anyPerpendicular(glm::vec3 v) {
    const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(v, other));
}

btMatrix3x3 basisFromColumns(glm::vec3 x, glm::vec3 y, glm::vec3 z) {
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

}  // namespace

void WorldImpl::addJoint(JointCore& j) {
    if (j.world) return;
    j.world = this;
    j.registryIndex = static_cast<int>(joints_.size());
    joints_.push_back(&j);
    linkJoint(j);
}

void WorldImpl::removeJoint(JointCore& j) {
    if (j.world != this) return;
    unlinkJoint(j);
    const int i = j.registryIndex;
    joints_[static_cast<std::size_t>(i)] = joints_.back();
    joints_[static_cast<std::size_t>(i)]->registryIndex = i;
    joints_.pop_back();
    j.registryIndex = -1;
    j.world = nullptr;
}

bool WorldImpl::linkable(const JointCore& j, BodyCore*& a, BodyCore*& b) const {
    const Joint& joint = *j.owner;
    const RigidBody* own = joint.object().get<RigidBody>();
    if (!own || own->core_->world != this) return false;
    a = own->core_.get();
    b = nullptr;
    if (joint.connectedBody.id().generation == 0) return true;  // held to the world
    const RigidBody* other = joint.connectedBody.get();
    // A connected body that is gone leaves the joint holding nothing.
    if (!other || other == own || other->core_->world != this) return false;
    b = other->core_.get();
    return true;
}

void WorldImpl::linkJoint(JointCore& j) {
    if (j.constraint) return;
    BodyCore* a = nullptr;
    BodyCore* b = nullptr;
    if (!linkable(j, a, b)) return;
    syncIfNeeded();  // the frames are taken from where the bodies are now
    const Joint& joint = *j.owner;
    const Transform& t = joint.object().transform;
    const glm::vec3 pivot = t.transformPoint(joint.anchor);
    glm::vec3 axis = safeNormalize(t.transformDirection(joint.axis));
    if (axis == glm::vec3(0.0f)) axis = {1, 0, 0};

    btRigidBody& bodyA = *a->body;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    btTypedConstraint* made = nullptr;
    if (const auto* character = dynamic_cast<const CharacterJoint*>(&joint)) {
        // Bullet twists about the frame's X axis and swings about Z (swing 1) and Y (swing 2).
        glm::vec3 swing = t.transformDirection(character->swingAxis);
        swing -= axis * glm::dot(axis, swing);
        swing = glm::length(swing) > 1e-5f ? glm::normalize(swing) : anyPerpendicular(axis);
        const glm::vec3 y = glm::cross(swing, axis);
        const btTransform world(basisFromColumns(axis, y, swing), toBullet(pivot));
        btTransform frameA = bodyA.getWorldTransform().inverse() * world;
        const btTransform frameB = bodyB.getWorldTransform().inverse() * world;
        // Bullet's twist range is symmetric and measures the other body against this one (the opposite
        // sense of the joint's range): turn this body's frame to the middle of the range, negated.
        const float low = std::clamp(character->lowTwistLimit, -180.0f, 180.0f);
        const float high = std::clamp(character->highTwistLimit, low, 180.0f);
        const btScalar middle = -glm::radians((low + high) * 0.5f);
        frameA.setBasis(frameA.getBasis() * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), middle)));
        auto* cone = new btConeTwistConstraint(bodyA, bodyB, frameA, frameB);
        cone->setLimit(glm::radians(std::clamp(character->swing1Limit, 0.0f, 180.0f)),
                       glm::radians(std::clamp(character->swing2Limit, 0.0f, 180.0f)),
                       glm::radians((high - low) * 0.5f));
        made = cone;
    } else if (const auto* hinge = dynamic_cast<const HingeJoint*>(&joint)) {
        // Bullet hinges about the frame's Z axis.
        const glm::vec3 x = anyPerpendicular(axis);
        const glm::vec3 y = glm::cross(axis, x);
        const btTransform world(basisFromColumns(x, y, axis), toBullet(pivot));
        auto* h = new btHingeConstraint(bodyA, bodyB, bodyA.getWorldTransform().inverse() * world,
                                        bodyB.getWorldTransform().inverse() * world);
        if (hinge->useLimits) {
            const float lo = std::clamp(hinge->minLimit, -180.0f, 180.0f);
            h->setLimit(glm::radians(lo), glm::radians(std::clamp(hinge->maxLimit, lo, 180.0f)));
        }
        made = h;
    }
    if (!made) return;
    j.constraint.reset(made);
    j.a = a;
    j.b = b;
    world.addConstraint(made, !joint.enableCollision);
    bodyA.activate(true);
    if (b) b->body->activate(true);
}

void WorldImpl::unlinkJoint(JointCore& j) {
    if (!j.constraint) return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = nullptr;
    j.b = nullptr;
}

void WorldImpl::unlinkJointsOf(BodyCore& b) {
    for (JointCore* j : joints_)
        if (j->a == &b || j->b == &b) unlinkJoint(*j);
}

void WorldImpl::linkWaitingJoints() {
    for (JointCore* j : joints_)
        if (!j->constraint) linkJoint(*j);
}

}  // namespace precinct::physics_detail
