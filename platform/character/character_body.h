#pragma once
// A character's jointed body, on the character's root: the limbs (scene objects directly below the
// root, named by limbName), each with a collider, a rigid body and, but for the pelvis, a joint to
// the limb it hangs from (platform/character/character_builder.h makes them).
//
// Alive, the limbs' bodies are kinematic and follow the animation: `applyPose` (the animator's pose
// writer) places the limbs below the root, parents first, and every physics step gives each body its
// limb's world pose as its kinematic target (one write per limb per step; the world reads nothing
// back for them). `becomeRagdoll` turns every body dynamic where it is, moving as the animation moved
// it, and may push one limb, so the killing shot's push carries into the fall; from then on the
// simulation moves the limbs and poses are ignored. Every activation of a living body starts it in
// the rest pose, where the joints link, so their ranges always count from the rest pose.
#include <array>
#include <optional>
#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/animation/pose_clip.h"
#include "platform/character/limb.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/rigid_body.h"

namespace precinct {

class Animator;
class SceneObject;

class CharacterBody final : public Component {
public:
    // Set by the builder. A limb's rest position is its joint's place in the frame of the limb it
    // hangs from (the pelvis's: in the root's); every rest rotation is the root's.
    std::array<Handle<SceneObject>, kLimbCount> limbs{};
    std::array<Handle<RigidBody>, kLimbCount> bodies{};
    std::array<glm::vec3, kLimbCount> restPositions{};

    SceneObject* limb(Limb l) const { return limbs[static_cast<std::size_t>(l)].get(); }
    RigidBody* body(Limb l) const { return bodies[static_cast<std::size_t>(l)].get(); }
    // The limb whose object is `object` or an ancestor of it below the root (a collider's object, say).
    std::optional<Limb> limbOf(const SceneObject& object) const;

    // Makes `animator` pose this body: its pose output gets one channel per limb.
    void drive(Animator& animator);
    // Places the limbs from a pose of kLimbCount channels, each relative to its rest pose. Ignored
    // once ragdolled, and for a pose of another size.
    void applyPose(std::span<const ChannelPose> pose);

    bool isRagdoll() const { return ragdoll_; }
    // Every limb's body turns dynamic, keeping its pose and the velocity the animation gave it (from
    // its last two different kinematic targets). Does nothing the second time.
    void becomeRagdoll();
    // The same, then an impulse (newton-seconds) at `worldPoint` on the struck limb's body.
    void becomeRagdoll(Limb struck, glm::vec3 impulse, glm::vec3 worldPoint);
    // Back to the living set-up: every body kinematic again, following the next poses.
    void becomeKinematic();
    // The velocity the animation gives a limb now (m/s and rad/s, world axes), as handed on at the switch.
    glm::vec3 animatedVelocity(Limb l) const { return velocity_[static_cast<std::size_t>(l)]; }
    glm::vec3 animatedAngularVelocity(Limb l) const { return angularVelocity_[static_cast<std::size_t>(l)]; }

    void onEnable() override;
    void onPhysicsStep() override;

private:
    std::array<glm::vec3, kLimbCount> targetPos_{};
    std::array<glm::quat, kLimbCount> targetRot_{};
    std::array<float, kLimbCount> sinceChange_{};  // seconds of steps since the target last changed
    std::array<glm::vec3, kLimbCount> velocity_{};
    std::array<glm::vec3, kLimbCount> angularVelocity_{};
    bool ragdoll_ = false;
    bool targeted_ = false;  // the targets hold a pose: velocities can be derived from the next
};

}  // namespace precinct
