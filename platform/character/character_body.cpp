/*
 * Moves a character's limbs by animation while it lives and hands them to the physics simulation
 * when it falls. Poses arrive through the callback that `drive` installs and become limb
 * transforms; each physics step then sends those transforms to the kinematic bodies and works out
 * how fast each limb is moving. The switch to ragdoll gives those velocities to the bodies. From
 * then on `ragdoll_` makes both the pose and the step do nothing, until `becomeKinematic` clears
 * it.
 */
#include "platform/character/character_body.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {

std::optional<Limb> CharacterBody::limbOf(const SceneObject& object) const {
    // The walk starts at the object itself and stops short of the root, so the root, or an object
    // outside this body, yields no limb.
    for (const SceneObject* o = &object; o && o != &this->object(); o = o->parent())
        for (Limb l : kLimbs)
            if (limb(l) == o) return l;
    return std::nullopt;
}

void CharacterBody::drive(Animator& animator) {
    // The callback holds a handle rather than `this`, so a pose that arrives after the body is
    // gone is dropped.
    Handle<CharacterBody> self(this);
    animator.setPoseOutput(kLimbCount, [self](std::span<const ChannelPose> pose) {
        if (CharacterBody* body = self.get()) body->applyPose(pose);
    });
}

void CharacterBody::applyPose(std::span<const ChannelPose> pose) {
    if (ragdoll_ || pose.size() != static_cast<std::size_t>(kLimbCount)) return;
    // Poses relative to the root, parents first (the limb order guarantees it).
    std::array<glm::vec3, kLimbCount> position{};
    std::array<glm::quat, kLimbCount> rotation{};
    for (Limb l : kLimbs) {
        const auto i = static_cast<std::size_t>(l);
        const std::optional<Limb> parent = parentLimb(l);
        const glm::vec3 parentPos = parent ? position[static_cast<std::size_t>(*parent)] : glm::vec3(0.0f);
        const glm::quat parentRot =
            parent ? rotation[static_cast<std::size_t>(*parent)] : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        // With the hips at 0.9 and the pelvis pitched by 90 degrees, a chest resting 0.2 above
        // them lands at (0, 0.9, 0.2).
        position[i] = parentPos + parentRot * (restPositions[i] + pose[i].offset);
        rotation[i] = glm::normalize(parentRot * pose[i].rotation);
        if (SceneObject* o = limbs[i].get()) {
            o->transform.setLocalPosition(position[i]);
            o->transform.setLocalRotation(rotation[i]);
        }
    }
}

void CharacterBody::onEnable() {
    // The first step after this only records targets, so a jump made while disabled does not count
    // as speed.
    targeted_ = false;
    velocity_.fill(glm::vec3(0.0f));
    angularVelocity_.fill(glm::vec3(0.0f));
    // The root's components wake before the limbs' bodies and joints rejoin the world, and a joint
    // measures its range from where its limbs are when it links: in the rest pose.
    if (!ragdoll_) applyPose(std::array<ChannelPose, kLimbCount>{});
}

void CharacterBody::onPhysicsStep() {
    if (ragdoll_) return;
    const float step = time().frameTime();
    for (std::size_t i = 0; i < static_cast<std::size_t>(kLimbCount); ++i) {
        RigidBody* b = bodies[i].get();
        const SceneObject* o = limbs[i].get();
        // A body the game switched to dynamic itself is the simulation's.
        if (!b || !o || !b->isKinematic()) continue;
        const glm::vec3 pos = o->transform.position();
        const glm::quat rot = o->transform.rotation();
        if (targeted_) {
            sinceChange_[i] += step;
            if (pos != targetPos_[i] || rot != targetRot_[i]) {
                // The animation moves once a frame and the steps need not match the frames: the
                // velocity spans every step since the limb last moved.
                const float span = sinceChange_[i];
                // A limb seen 0.06 m further on at the third 0.02 s step since its last move gets
                // 1 m/s.
                velocity_[i] = (pos - targetPos_[i]) / span;
                glm::quat turn = rot * glm::inverse(targetRot_[i]);
                // Both signs of a quaternion are the same turn; a non-negative w picks the short
                // way, 120 degrees instead of 240 for w = -0.5.
                if (turn.w < 0) turn = -turn;
                // Rounding can carry w just past 1, where acos gives NaN.
                const float angle = 2.0f * std::acos(std::clamp(turn.w, -1.0f, 1.0f));
                const glm::vec3 axis(turn.x, turn.y, turn.z);
                const float sine = glm::length(axis);
                angularVelocity_[i] = sine > 1e-6f ? axis / sine * (angle / span) : glm::vec3(0.0f);
                sinceChange_[i] = 0;
            }
        } else {
            sinceChange_[i] = 0;
        }
        targetPos_[i] = pos;
        targetRot_[i] = rot;
        b->moveKinematic(pos, rot);
    }
    targeted_ = step > 0;
}

void CharacterBody::becomeRagdoll() {
    if (ragdoll_) return;
    ragdoll_ = true;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kLimbCount); ++i) {
        RigidBody* b = bodies[i].get();
        if (!b) continue;
        b->setKinematic(false);
        b->setVelocity(velocity_[i]);
        b->setAngularVelocity(angularVelocity_[i]);
    }
}

void CharacterBody::becomeRagdoll(Limb struck, glm::vec3 impulse, glm::vec3 worldPoint) {
    // Read before the call below sets the flag: only the hit that starts the ragdoll pushes.
    const bool already = ragdoll_;
    becomeRagdoll();
    if (already) return;
    // Comes after the velocities are set, so the push adds to the animated motion.
    if (RigidBody* b = body(struck)) b->addForceAtPosition(impulse, worldPoint, ForceMode::Impulse);
}

void CharacterBody::becomeKinematic() {
    ragdoll_ = false;
    targeted_ = false;
    for (const Handle<RigidBody>& h : bodies)
        if (RigidBody* b = h.get()) b->setKinematic(true);
    velocity_.fill(glm::vec3(0.0f));
    angularVelocity_.fill(glm::vec3(0.0f));
}

}  // namespace precinct
