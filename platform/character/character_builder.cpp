/*
 * Assembles a character's body limb by limb, from the pelvis outwards, out of its proportions,
 * look and joint ranges. Small helpers answer for each limb where its joint rests, which way it
 * extends and what colour it has; the build loop turns the answers into colliders, kinematic
 * bodies, joints and drawn shapes. Each pass reads its parent's position and body from the
 * CharacterBody, where the parent's own pass stored them, so the loop depends on parents coming
 * first in `kLimbs`.
 */
#include "platform/character/character_builder.h"

#include "platform/character/character_body.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"

namespace precinct {

namespace {

// Ragdoll parts settle rather than spin on: some angular drag, and a little linear drag.
constexpr float kLimbDrag = 0.05f;
constexpr float kLimbAngularDrag = 0.8f;

bool isTorso(Limb l) {
    return l == Limb::Pelvis || l == Limb::Chest;
}

// Arms and legs hang down from their joints; the pelvis, the chest and the head rise.
float directionOf(Limb l) {
    // The sign places the collider's middle and points the joint's twist axis, so both follow the
    // limb away from its joint.
    return l == Limb::Pelvis || l == Limb::Chest || l == Limb::Head ? 1.0f : -1.0f;
}

// Gives the joint's place in the parent limb's frame. With the default proportions the pelvis is
// at 0.9, the chest 0.2 above it and the shoulders 0.45 - 0.05 = 0.4 above the chest's joint.
glm::vec3 restPosition(Limb l, const BodyProportions& p) {
    switch (l) {
        case Limb::Pelvis:
            return {0, p.hipHeight(), 0};
        case Limb::Chest:
            return {0, p.pelvis.length, 0};
        case Limb::Head:
            return {0, p.chest.length, 0};
        case Limb::UpperArm_L:
            return {-p.shoulderSpacing, p.chest.length - p.shoulderDrop, 0};
        case Limb::UpperArm_R:
            return {p.shoulderSpacing, p.chest.length - p.shoulderDrop, 0};
        case Limb::LowerArm_L:
        case Limb::LowerArm_R:
            return {0, -p.upperArm.length, 0};
        case Limb::UpperLeg_L:
            return {-p.hipSpacing, 0, 0};
        case Limb::UpperLeg_R:
            return {p.hipSpacing, 0, 0};
        case Limb::LowerLeg_L:
        case Limb::LowerLeg_R:
            return {0, -p.upperLeg.length, 0};
    }
    return glm::vec3(0.0f);
}

glm::vec4 colourOf(Limb l, const CharacterLook& look) {
    if (l == Limb::Head) return look.skin;
    if (l == Limb::Pelvis || l == Limb::UpperLeg_L || l == Limb::UpperLeg_R || l == Limb::LowerLeg_L ||
        l == Limb::LowerLeg_R)
        return look.trousers;
    return look.shirt;
}

void addJoint(SceneObject& o, Limb l, RigidBody& parentBody, const JointRanges& r) {
    if (l == Limb::LowerLeg_L || l == Limb::LowerLeg_R || l == Limb::LowerArm_L || l == Limb::LowerArm_R) {
        auto& hinge = o.add<HingeJoint>();
        hinge.connectedBody = &parentBody;
        // A positive turn about X carries a hanging limb towards -Z, behind a body that faces +Z;
        // that is why knees and elbows have opposite signs below.
        hinge.axis = {1, 0, 0};
        hinge.useLimits = true;
        const bool knee = l == Limb::LowerLeg_L || l == Limb::LowerLeg_R;
        // A couple of degrees past straight, so the rest pose does not sit on the stop.
        hinge.minLimit = knee ? -2.0f : -r.elbowBend;
        // With the default ranges a knee turns from -2 to 130 degrees and an elbow from -140 to 2.
        hinge.maxLimit = knee ? r.kneeBend : 2.0f;
        return;
    }
    auto& joint = o.add<CharacterJoint>();
    joint.connectedBody = &parentBody;
    // The twist axis runs along the limb, so twisting spins it about its own length and swinging
    // tilts it.
    joint.axis = {0, directionOf(l), 0};
    joint.swingAxis = {1, 0, 0};
    // The hip's ranges are the starting values and stay for the upper legs, the one pair no branch
    // below names.
    float swing = r.hipSwing, twist = r.hipTwist;
    if (l == Limb::Chest) {
        swing = r.spineSwing;
        twist = r.spineTwist;
    } else if (l == Limb::Head) {
        swing = r.neckSwing;
        twist = r.neckTwist;
    } else if (l == Limb::UpperArm_L || l == Limb::UpperArm_R) {
        swing = r.shoulderSwing;
        twist = r.shoulderTwist;
    }
    joint.lowTwistLimit = -twist;
    joint.highTwistLimit = twist;
    // Equal limits both ways make the swing cone round.
    joint.swing1Limit = swing;
    joint.swing2Limit = swing;
}

}  // namespace

CharacterBody& buildCharacterBody(Scene& scene, SceneObject& root, const BodyProportions& proportions,
                                  int layer, const CharacterLook& look, const JointRanges& ranges) {
    scene.beginBuild();
    CharacterBody& body = root.add<CharacterBody>();
    for (Limb l : kLimbs) {
        const auto i = static_cast<std::size_t>(l);
        const LimbShape& shape = proportions.shape(l);
        const float dir = directionOf(l);
        SceneObject& o = scene.create(std::string(limbName(l)), &root);
        o.setLayer(layer);
        body.restPositions[i] = restPosition(l, proportions);
        const std::optional<Limb> parent = parentLimb(l);
        // The limbs are siblings below the root, so the offsets add up instead of nesting. The
        // default left elbow is at 0.9 + 0.2 + 0.4 - 0.3 = 1.2. Plain addition is enough because
        // no limb is rotated at rest.
        const glm::vec3 parentPos = parent ? body.limb(*parent)->transform.localPosition() : glm::vec3(0.0f);
        o.transform.setLocalPosition(parentPos + body.restPositions[i]);

        // The limb's origin is its joint, so the middle is half a length along it: y = -0.225 for
        // an upper leg of 0.45.
        const glm::vec3 middle{0, dir * shape.length * 0.5f, 0};
        // Full extents, while the shape holds half widths: the default pelvis is 0.32 wide, 0.20
        // high and 0.192 deep.
        const glm::vec3 size = isTorso(l) ? glm::vec3(2 * shape.radius, shape.length,
                                                      2 * shape.radius * BodyProportions::kTorsoDepth)
                                          : glm::vec3(2 * shape.radius, shape.length, 2 * shape.radius);
        if (isTorso(l)) {
            auto& box = o.add<BoxCollider>();
            box.setSize(size);
            box.setCenter(middle);
        } else {
            auto& capsule = o.add<CapsuleCollider>();
            capsule.setRadius(shape.radius);
            capsule.setHeight(shape.length);
            capsule.setCenter(middle);
        }
        auto& rb = o.add<RigidBody>();
        rb.setKinematic(true);
        rb.setMass(shape.mass);
        rb.setDrag(kLimbDrag);
        rb.setAngularDrag(kLimbAngularDrag);
        if (parent) addJoint(o, l, *body.body(*parent), ranges);

        SceneObject& drawn = scene.create("Shape", &o);
        drawn.setLayer(layer);
        drawn.transform.setLocalPosition(middle);
        // The scale sits on the child, so the limb's own transform, which its collider and joint
        // use, stays unscaled.
        drawn.transform.setLocalScale(size);
        auto& mesh = drawn.add<MeshRenderer>();
        mesh.mesh = isTorso(l) ? MeshKind::Box : MeshKind::Capsule;
        mesh.material().color = colourOf(l, look);
        mesh.dynamic = true;

        // Stored for the limbs that hang from this one: a later pass dereferences both without a
        // null check.
        body.limbs[i] = &o;
        body.bodies[i] = &rb;
    }
    scene.endBuild();
    return body;
}

}  // namespace precinct
