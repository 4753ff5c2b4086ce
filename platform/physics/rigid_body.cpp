/*
 * Applies settings, forces and pose reads to a simulated body while it is in a physics world, and
 * falls back to plain fields and the object's transform while it is not. core_->world is the
 * switch: enabling hands core_ to the world, disabling or destruction takes it out, and
 * core_->body is touched only after that pointer has been tested. Setters store the value first
 * and then tell the world. Pose reads sync pending transform writes before looking at the body,
 * and pushes wake it, since Bullet does not move a sleeping one.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/log.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/scene_object.h"

namespace precinct {

namespace {

using physics_detail::finite;
using physics_detail::toBullet;
using physics_detail::toGame;

}  // namespace

RigidBody::RigidBody() : core_(std::make_unique<physics_detail::BodyCore>(*this)) {
    core_->maxAngularVelocity = maxAngularVelocity_;
}

// The world was handed a reference to core_, so the body has to leave it before core_ is freed.
RigidBody::~RigidBody() {
    if (core_->world) core_->world->removeBody(*core_);
}

// With no world for the engine yet, the body stays outside; a world made later takes in the active
// bodies itself.
void RigidBody::onEnable() {
    if (auto* world = physics_detail::WorldImpl::of(engine())) world->addBody(*core_);
}

void RigidBody::onDisable() {
    if (core_->world) core_->world->removeBody(*core_);
}

// Returns from the calling method, so it fits only void methods and has to come before any state
// changes. `what` must be a string literal because it is joined to its neighbours, and the uses
// need no semicolon.
#define PRECINCT_REFUSE_NONFINITE(value, what)                     \
    if (!finite(value)) {                                          \
        logWarning(std::string("RigidBody on '") + object().name + \
                   "' was given a non-finite " what "; ignored");  \
        return;                                                    \
    }

namespace {
// Lets the macro take plain floats as well as the vectors and quaternions covered by the shared
// overloads.
bool finite(float v) {
    return std::isfinite(v);
}
}  // namespace

void RigidBody::setMass(float kg) {
    PRECINCT_REFUSE_NONFINITE(kg, "mass")
    mass_ = kg;
    if (core_->world) core_->world->bodySettingsChanged(*core_);
}

// Negative drag is stored as 0, so -0.5 becomes 0; the same holds for angular drag.
void RigidBody::setDrag(float drag) {
    PRECINCT_REFUSE_NONFINITE(drag, "drag")
    drag_ = std::max(0.0f, drag);
    if (core_->world) core_->world->bodySettingsChanged(*core_);
}

void RigidBody::setAngularDrag(float drag) {
    PRECINCT_REFUSE_NONFINITE(drag, "angular drag")
    angularDrag_ = std::max(0.0f, drag);
    if (core_->world) core_->world->bodySettingsChanged(*core_);
}

void RigidBody::setUseGravity(bool on) {
    if (on == useGravity_) return;
    useGravity_ = on;
    if (core_->world) {
        core_->world->bodySettingsChanged(*core_);
        // Runs after the settings update and tests the core's kinematic flag, not kinematic_,
        // because a dynamic body without a valid mass is simulated as kinematic.
        if (!core_->kinematic) core_->body->activate(true);
    }
}

void RigidBody::setKinematic(bool on) {
    if (on == kinematic_) return;
    kinematic_ = on;
    if (core_->world) core_->world->bodySettingsChanged(*core_);
}

void RigidBody::setFreezeRotation(bool on) {
    if (on == freezeRotation_) return;
    freezeRotation_ = on;
    if (core_->world) core_->world->bodySettingsChanged(*core_);
}

// Zero and negative limits are dropped without a log line. The field and the core's copy have to
// change together, as the constructor also makes them start equal.
void RigidBody::setMaxAngularVelocity(float radiansPerSecond) {
    PRECINCT_REFUSE_NONFINITE(radiansPerSecond, "maximum angular velocity")
    if (radiansPerSecond > 0) maxAngularVelocity_ = core_->maxAngularVelocity = radiansPerSecond;
}

glm::vec3 RigidBody::velocity() const {
    return core_->world ? toGame(core_->body->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(glm::vec3 v) {
    PRECINCT_REFUSE_NONFINITE(v, "velocity")
    if (!core_->world) {
        // Kept for when the body joins a world; inside one, the Bullet body holds the velocity and
        // this field is not updated here.
        velocity_ = v;
        return;
    }
    if (core_->kinematic) return;
    core_->body->setLinearVelocity(toBullet(v));
    core_->body->activate(true);
}

glm::vec3 RigidBody::angularVelocity() const {
    return core_->world ? toGame(core_->body->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(glm::vec3 w) {
    PRECINCT_REFUSE_NONFINITE(w, "angular velocity")
    if (!core_->world) {
        angularVelocity_ = w;
        return;
    }
    // Frozen rotation refuses spin only inside the world; outside it, the value is still stored
    // above.
    if (core_->kinematic || freezeRotation_) return;
    core_->body->setAngularVelocity(toBullet(w));
    core_->body->activate(true);
}

glm::vec3 RigidBody::position() const {
    if (!core_->world) return transform().position();
    core_->world->syncIfNeeded();
    // Bullet's pose is the object's pose times core_->frame, so the inverse frame recovers the
    // object. With an unrotated body at (0, 5, 0) and a frame offset of (0, 1, 0), the object is
    // at (0, 4, 0).
    return toGame((core_->body->getWorldTransform() * core_->frame.inverse()).getOrigin());
}

glm::quat RigidBody::rotation() const {
    if (!core_->world) return transform().rotation();
    core_->world->syncIfNeeded();
    return toGame((core_->body->getWorldTransform() * core_->frame.inverse()).getRotation());
}

glm::vec3 RigidBody::worldCenterOfMass() const {
    // Outside the world there is no Bullet body to ask, so the object's position stands in for the
    // centre of mass.
    if (!core_->world) return transform().position();
    core_->world->syncIfNeeded();
    return toGame(core_->body->getCenterOfMassPosition());
}

void RigidBody::addForce(glm::vec3 force, ForceMode mode) {
    PRECINCT_REFUSE_NONFINITE(force, "force")
    if (!core_->world || core_->kinematic) return;
    btRigidBody& body = *core_->body;
    const btVector3 f = toBullet(force);
    switch (mode) {
        case ForceMode::Force:
            body.applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying first cancels it: 3 m/s² on a 2 kg body
            // is applied as 6 N.
            body.applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f);
            break;
    }
    body.activate(true);
}

void RigidBody::addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    PRECINCT_REFUSE_NONFINITE(force, "force")
    PRECINCT_REFUSE_NONFINITE(worldPoint, "force position")
    if (!core_->world || core_->kinematic) return;
    // A pending teleport would leave the centre of mass stale and give the wrong lever arm below.
    core_->world->syncIfNeeded();
    btRigidBody& body = *core_->body;
    const btVector3 f = toBullet(force);
    // Bullet expects the point relative to the centre of mass, in world axes, not as a world
    // position.
    const btVector3 arm = toBullet(worldPoint) - body.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            body.applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body.applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body.applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of f times mass changes the linear velocity by f, while the arm still
            // adds spin that depends on the inertia.
            body.applyImpulse(f * mass_, arm);
            break;
    }
    body.activate(true);
}

void RigidBody::addTorque(glm::vec3 torque, ForceMode mode) {
    PRECINCT_REFUSE_NONFINITE(torque, "torque")
    if (!core_->world || core_->kinematic) return;
    btRigidBody& body = *core_->body;
    const btVector3 t = toBullet(torque);
    // Acceleration and velocity change ignore the inertia; the others go through it.
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    // An inverse inertia with a zero determinant, such as an all-zero one, cannot be inverted;
    // Acceleration then applies no torque.
    const bool canInvert = inverseInertia.determinant() != btScalar(0);
    switch (mode) {
        case ForceMode::Force:
            body.applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse gives the inertia, which cancels the inverse inertia Bullet
            // applies when it turns torque into angular acceleration.
            if (canInvert) body.applyTorque(inverseInertia.inverse() * t);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses Bullet's angular factor, so it is applied
            // here to keep locked axes from turning.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

// Turns the torque into world axes with the synced rotation, so a teleport written just before
// counts. After a 90° turn about +y, a torque about local x acts about world -z.
void RigidBody::addRelativeTorque(glm::vec3 torque, ForceMode mode) {
    PRECINCT_REFUSE_NONFINITE(torque, "torque")
    addTorque(rotation() * torque, mode);
}

void RigidBody::addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    PRECINCT_REFUSE_NONFINITE(force, "explosion force")
    PRECINCT_REFUSE_NONFINITE(center, "explosion centre")
    PRECINCT_REFUSE_NONFINITE(radius, "explosion radius")
    PRECINCT_REFUSE_NONFINITE(upwardsModifier, "explosion upward modifier")
    if (!core_->world || core_->kinematic) return;
    const glm::vec3 com = worldCenterOfMass();
    const float distance = glm::length(com - center);
    if (radius > 0 && distance > radius) return;
    // Falloff uses the distance to the real centre, not the lowered one: force 100 and radius 10
    // at distance 4 give 0.6, so 60 is applied.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre tilts the push upwards. With the centre at the origin, a modifier of 2
    // and the body at (2, 0, 0), this is (2, 2, 0), a 45° lift.
    const glm::vec3 away = com - (center - glm::vec3(0.0f, upwardsModifier, 0.0f));
    const float len = glm::length(away);
    // A body right at the lowered centre has no direction to normalise, so it is pushed straight
    // up.
    const glm::vec3 dir = len > 1e-6f ? away / len : glm::vec3(0.0f, 1.0f, 0.0f);
    addForce(dir * (force * falloff), mode);
}

void RigidBody::moveKinematic(glm::vec3 position, glm::quat rotation) {
    PRECINCT_REFUSE_NONFINITE(position, "kinematic target")
    PRECINCT_REFUSE_NONFINITE(rotation, "kinematic target rotation")
    if (!core_->world) return;
    if (!core_->kinematic) {
        if (!core_->reportedDynamicTarget)
            logWarning("RigidBody on '" + object().name + "' is dynamic; its kinematic target is ignored");
        // Nothing here clears the flag, so a target sent at every step logs once rather than
        // flooding the log.
        core_->reportedDynamicTarget = true;
        return;
    }
    // Callers may pass a rotation that is not unit length; it is normalised because a pose needs a
    // unit quaternion.
    core_->world->moveKinematic(*core_, position, glm::normalize(rotation));
}

bool RigidBody::isSleeping() const {
    // Kinematic bodies and bodies outside the world report false, whatever Bullet's activation
    // state.
    return core_->world && !core_->kinematic && !core_->body->isActive();
}

void RigidBody::wakeUp() {
    if (core_->world) core_->body->activate(true);
}

#undef PRECINCT_REFUSE_NONFINITE

}  // namespace precinct
