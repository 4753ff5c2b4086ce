// A character's jointed body: limbs posed by the animator through kinematic targets, then a ragdoll.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "../physics/physics_fixture.h"
#include "common/angles.h"
#include "platform/animation/animator.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/character/limb_clips.h"
#include "platform/physics/character_joint.h"
#include "platform/physics/hinge_joint.h"

namespace precinct::testing {
namespace {

constexpr int kCharacterLayer = 13;

// Adds character helpers to the physics fixture. The tests count time in steps of 0.02 s, so
// steps(10) is 0.2 s.
class CharacterBodyTest : public PhysicsTest {
protected:
    CharacterBody& character(glm::vec3 at, const BodyProportions& proportions = {}) {
        SceneObject& root = scene().create("Criminal");
        root.transform.setPosition(at);
        return buildCharacterBody(scene(), root, proportions, kCharacterLayer);
    }
    // An animator on the character's root playing one clip, looping.
    Animator& playing(CharacterBody& body, const LimbClip& clip) {
        Animator& a = body.object().add<Animator>();
        a.addState({.name = "Clip", .length = clip.length, .loop = true, .pose = clip.pose});
        body.drive(a);
        return a;
    }
    // Where a limb's joint should be: the rest position in the frame of the limb it hangs from.
    static glm::vec3 socket(const CharacterBody& body, Limb l) {
        // The pelvis hangs from no limb and has no parent to dereference, so callers must skip it.
        const Limb parent = *parentLimb(l);
        return body.limb(parent)->transform.transformPoint(body.restPositions[static_cast<std::size_t>(l)]);
    }
};

// The right arm swings from hanging to forward and back over a second.
LimbClip armSwing() {
    // Turning -90° about X takes the hanging direction (0, -1, 0) to (0, 0, 1), which is forward.
    // The last key equals the first, so the loop has no jump.
    auto pose = std::make_shared<PoseClip>();
    pose->tracks.push_back({.channel = channelOf(Limb::UpperArm_R),
                            .rotations = {rotationKey(0, {0, 0, 0}), rotationKey(0.5f, {-90, 0, 0}),
                                          rotationKey(1, {0, 0, 0})}});
    return {pose, 1, true};
}

TEST_F(CharacterBodyTest, TheLimbsAreNamedOnTheCharactersLayerAndShotsFindTheHead) {
    CharacterBody& body = character({0, 0, 0});
    for (Limb l : kLimbs) {
        SceneObject* o = body.object().find(limbName(l));
        ASSERT_NE(o, nullptr) << limbName(l);
        EXPECT_EQ(o->layer(), kCharacterLayer);
        EXPECT_EQ(body.limbOf(*o), l);
    }
    // A level shot at eye height, from in front, only against layer 13.
    const BodyProportions p;
    // Stacks pelvis and chest on the hip height and adds half the head, which aims the ray at the
    // middle of the head.
    const float eye = p.hipHeight() + p.pelvis.length + p.chest.length + p.head.length * 0.5f;
    Hit hit;
    ASSERT_TRUE(physics.raycast({0, eye, 5}, {0, 0, -1}, hit, 10, LayerMask(1u << kCharacterLayer)));
    EXPECT_EQ(hit.collider->object().name, "Head");
    // The character stands at z = 0 and the ray comes from z = 5, so it meets the head's surface
    // one radius in front of its centre.
    EXPECT_NEAR(hit.point.z, p.head.radius, 0.01f);
}

TEST_F(CharacterBodyTest, KinematicLimbsFollowTheAnimationWithOneTargetPerLimbPerStep) {
    CharacterBody& body = character({0, 0, 0});
    Animator& animator = playing(body, armSwing());
    steps(3);
    // The counters keep running, so the test compares two readings. The three steps before this
    // keep the start-up work out of the difference.
    const PhysicsStats before = physics.stats();
    constexpr int kSteps = 10;
    steps(kSteps);
    const PhysicsStats after = physics.stats();
    EXPECT_EQ(after.kinematicTargets - before.kinematicTargets, std::uint64_t(kSteps * kLimbCount));
    EXPECT_EQ(after.transformReads - before.transformReads, 0u) << "no limb is read back from its transform";

    // The arm is a quarter of the way into its swing: its body, given the limb's pose as the target of
    // the next step, is where the animation put it.
    animator.setEnabled(false);
    // With the animator off the limb keeps its last pose, so the next step moves the body to a
    // pose that no longer changes.
    SceneObject& arm = *body.limb(Limb::UpperArm_R);
    const glm::vec3 animated = arm.transform.position();
    // A point 0.3 down the arm's own axis; subtracting the arm's position gives the direction in
    // which the arm points.
    const glm::vec3 hand = arm.transform.transformPoint({0, -0.3f, 0});
    EXPECT_GT(angleBetween(hand - animated, {0, -1, 0}), 20.0f) << "the arm has swung forward";
    steps(1);
    const RigidBody& rb = *body.body(Limb::UpperArm_R);
    EXPECT_LT(glm::length(rb.position() - animated), 1e-5f);
    EXPECT_LT(angleBetween(rb.rotation() * glm::vec3(0, -1, 0), hand - animated), 0.01f);
}

TEST_F(CharacterBodyTest, ARagdollKeepsTheVelocityTheAnimationGaveIt) {
    // Without gravity, what moves the ragdoll after the switch is the velocity it took over.
    physics.setGravity(glm::vec3(0.0f));
    CharacterBody& body = character({0, 0, 0});
    // The whole body glides forward at 1.5 m/s: a pelvis offset keyed linearly.
    auto pose = std::make_shared<PoseClip>();
    // 3 m over 2 s gives the 1.5 m/s expected below.
    pose->tracks.push_back(
        {.channel = channelOf(Limb::Pelvis), .offsets = {{0, glm::vec3(0)}, {2, {0, 0, 3}}}});
    playing(body, {pose, 2, false});
    // 0.4 s is well short of the 2 s wrap, where the looping offset would jump from 3 back to 0
    // and upset the measured velocity.
    steps(20);
    EXPECT_NEAR(body.animatedVelocity(Limb::Head).z, 1.5f, 1e-3f);
    body.becomeRagdoll();
    EXPECT_TRUE(body.isRagdoll());
    const glm::vec3 head = body.limb(Limb::Head)->transform.position();
    steps(10);  // 0.2 s more, now by the simulation
    const float moved = body.limb(Limb::Head)->transform.position().z - head.z;
    EXPECT_NEAR(moved, 1.5f * 0.2f, 0.03f) << "drag takes a little";
    EXPECT_NEAR(body.body(Limb::Chest)->velocity().z, 1.5f, 0.05f);
}

TEST_F(CharacterBodyTest, ADroppedRagdollComesToRestOnTheGroundInOnePiece) {
    ground();
    const BodyProportions thin{.upperArm = {0.32f, 0.04f, 2}, .lowerLeg = {0.5f, 0.05f, 3}};
    for (const BodyProportions& proportions : {BodyProportions{}, thin}) {
        CharacterBody& body = character({0, 0.6f, 0}, proportions);
        const LimbClips& clips = stockLimbClips();
        playing(body, clips.run);
        steps(7);
        body.becomeRagdoll(Limb::Chest, {0, 0, -40}, body.limb(Limb::Chest)->transform.position());
        // The highest speed of any limb over the whole fall, because a joint that kicks for a
        // single step would be missed by a check at the end.
        float fastest = 0;
        for (int i = 0; i < 200; ++i) {  // 4 s
            steps(1);
            for (Limb l : kLimbs) fastest = std::max(fastest, glm::length(body.body(l)->velocity()));
        }
        EXPECT_LT(fastest, 12.0f) << "nothing flies off";
        EXPECT_LT(body.limb(Limb::Head)->transform.position().y, 0.5f) << "it fell down";
        for (Limb l : kLimbs) {
            SCOPED_TRACE(limbName(l));
            EXPECT_LT(glm::length(body.body(l)->velocity()), 0.1f) << "at rest after 4 s";
            EXPECT_GT(body.limb(l)->get<Collider>()->bounds().min.y, -0.03f) << "not through the ground";
            if (l == Limb::Pelvis) continue;
            // The limb's origin is its joint, so its distance from the socket on the parent is how
            // far the joint has been pulled apart.
            EXPECT_LT(glm::length(body.limb(l)->transform.position() - socket(body, l)), 0.05f)
                << "still joined to the limb it hangs from";
            // A limb other than the pelvis has either a hinge or a CharacterJoint, and the else
            // branch dereferences the latter unchecked. The limits get 5° of give here and 8°
            // there, since a resting joint may sit slightly past them.
            if (const auto* hinge = body.limb(l)->get<HingeJoint>()) {
                EXPECT_GE(hinge->angle(), hinge->minLimit - 5);
                EXPECT_LE(hinge->angle(), hinge->maxLimit + 5);
            } else {
                const auto& joint = *body.limb(l)->get<CharacterJoint>();
                // The same local axis is carried through the limb's frame and the parent's. The
                // angle between the results is the swing alone, because a twist about the axis
                // leaves it where it is.
                const glm::vec3 along = body.limb(l)->transform.transformDirection(joint.axis);
                const glm::vec3 parentAlong =
                    body.limb(*parentLimb(l))->transform.transformDirection(joint.axis);
                EXPECT_LE(angleBetween(along, parentAlong),
                          std::max(joint.swing1Limit, joint.swing2Limit) + 8);
            }
        }
        // The next pass builds its body at the same place, so this one has to be gone first.
        scene().destroy(body.object());
        steps(1);
    }
}

TEST_F(CharacterBodyTest, APushMovesTheStruckLimbInItsDirection) {
    // Gravity would add a downward movement and spoil the comparison of directions.
    physics.setGravity(glm::vec3(0.0f));
    const glm::vec3 pushes[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (glm::vec3 push : pushes) {
        for (Limb struck : {Limb::Chest, Limb::Head, Limb::LowerLeg_L}) {
            CharacterBody& body = character({0, 0, 0});
            steps(2);
            SceneObject& part = *body.limb(struck);
            // The push goes through the middle of the collider; the transform's position is the
            // joint at the limb's end, where a push would act on it differently.
            const glm::vec3 at = part.get<Collider>()->bounds().center();
            const glm::vec3 start = part.transform.position();
            body.becomeRagdoll(struck, push * 15.0f, at);
            steps(5);
            const glm::vec3 moved = part.transform.position() - start;
            SCOPED_TRACE(::testing::Message() << limbName(struck) << " pushed " << push.x << "," << push.z);
            EXPECT_GT(glm::dot(moved, push), 0.02f);
            // A cosine above 0.7 keeps the movement within about 45° of the push. The joints pull
            // the limb aside, so an exact match can't be expected.
            EXPECT_GT(glm::dot(glm::normalize(moved), push), 0.7f);
            scene().destroy(body.object());
            steps(1);
        }
    }
}

TEST_F(CharacterBodyTest, PosesAreIgnoredOnceRagdolledAndTheSwitchHappensOnce) {
    physics.setGravity(glm::vec3(0.0f));
    CharacterBody& body = character({0, 0, 0});
    playing(body, armSwing());
    steps(5);
    body.becomeRagdoll(Limb::Chest, {0, 0, 10}, body.limb(Limb::Chest)->transform.position());
    steps(1);
    const glm::vec3 v = body.body(Limb::Chest)->velocity();
    // No step runs between reading v and the check, so a change in velocity could only come from
    // this second call.
    body.becomeRagdoll(Limb::Chest, {0, 0, 10}, body.limb(Limb::Chest)->transform.position());
    EXPECT_LT(glm::length(body.body(Limb::Chest)->velocity() - v), 1e-4f) << "no second push";
    const PhysicsStats before = physics.stats();
    steps(5);
    // The animator is still playing during these five steps, yet no limb may be given a target.
    EXPECT_EQ(physics.stats().kinematicTargets, before.kinematicTargets);
    for (Limb l : kLimbs) EXPECT_FALSE(body.body(l)->isKinematic());

    // The switch can be undone: the limbs' bodies become kinematic again.
    body.becomeKinematic();
    for (Limb l : kLimbs) EXPECT_TRUE(body.body(l)->isKinematic());
}

TEST_F(CharacterBodyTest, TheSharedAnimationFollowsAnimStateAndAttack) {
    CharacterBody& body = character({0, 0, 0});
    Animator& animator = body.object().add<Animator>();
    addCharacterAnimation(animator, stockLimbClips());
    body.drive(animator);
    const int upper = animator.layerIndex("UpperBody");
    // Layer 0 is the base, so the upper body has to be a layer above it.
    ASSERT_GT(upper, 0);
    animator.setInteger("AnimState", 1);
    steps(1);
    EXPECT_TRUE(animator.isInState("Walk"));
    animator.setInteger("AnimState", 3);
    steps(1);
    // Both this and the next check hold at once because isInState names no layer: the legs idle
    // while the upper body aims. The check on currentStateName further down asks about the upper
    // layer alone.
    EXPECT_TRUE(animator.isInState("Idle"));
    EXPECT_TRUE(animator.isInState("Aim"));
    animator.setTrigger("Attack");
    steps(1);
    EXPECT_TRUE(animator.isInState("Shoot"));
    steps(30);  // the 0.3 s shot ends and the arms go back to aiming
    EXPECT_TRUE(animator.isInState("Aim"));
    EXPECT_EQ(animator.currentStateName(upper), "Aim");
    // Aiming holds the right arm forward, level.
    const SceneObject& arm = *body.limb(Limb::UpperArm_R);
    // The arm hangs along its own -Y, so that direction in the world has to be within 5° of +Z.
    EXPECT_LT(angleBetween(arm.transform.transformDirection({0, -1, 0}), {0, 0, 1}), 5.0f);
}

TEST_F(CharacterBodyTest, AReactivatedBodyLinksItsJointsInTheRestPose) {
    CharacterBody& body = character({0, 0, 0});
    Animator& animator = playing(body, stockLimbClips().run);
    steps(20);  // 0.4 s into the stride: the left knee is bent
    const SceneObject& thigh = *body.limb(Limb::UpperLeg_L);
    const SceneObject& shin = *body.limb(Limb::LowerLeg_L);
    // Measures the knee from the transforms, independently of the hinge, so the two can be
    // compared at the end. The angle has no sign.
    auto bend = [&] { return angleBetween(thigh.transform.up(), shin.transform.up()); };
    ASSERT_GT(bend(), 20.0f);
    // Switched off while the knee is bent by more than 20°. If the joints were linked in that
    // pose, the hinge would count from the bend and not from a straight leg.
    body.object().setActive(false);
    body.object().setActive(true);
    // Read before any step runs, so the rest pose comes from the reactivation itself and not from
    // the animation.
    EXPECT_LT(bend(), 0.01f) << "back in the rest pose";
    steps(20);
    // The knee's angle counts from straight: it reads the bend the animation gives the leg, once the
    // bodies have had the pose as their targets.
    animator.setEnabled(false);
    steps(1);
    const auto& knee = *shin.get<HingeJoint>();
    EXPECT_GT(bend(), 20.0f);
    EXPECT_NEAR(knee.angle(), bend(), 0.5f);
}

TEST_F(CharacterBodyTest, AMeleeStrikeCallsTheEventTheGameAddsAtItsMoment) {
    CharacterBody& body = character({0, 0, 0});
    Animator& animator = body.object().add<Animator>();
    // With true as the third argument the Attack trigger leads to "Melee"; the test above leaves
    // it out and gets "Shoot".
    addCharacterAnimation(animator, stockLimbClips(), true, 0);
    body.drive(animator);
    int strikes = 0;
    // The arm comes down through the body's front at 0.4 s of the 0.6 s strike.
    ASSERT_TRUE(animator.addEvent("Melee", {0.4f / 0.6f, "strike", [&] { ++strikes; }}));
    // There is no "Kick" state here, and addEvent reports that by returning false.
    EXPECT_FALSE(animator.addEvent("Kick", {0.5f, "kick", [] {}}));
    animator.setTrigger("Attack");
    steps(1);
    ASSERT_TRUE(animator.isInState("Melee"));
    steps(19);  // 0.38 s into the strike
    EXPECT_EQ(strikes, 0);
    // Two more steps reach 0.42 s and so pass the event at 0.4 s.
    steps(2);
    EXPECT_EQ(strikes, 1);
    // This runs on to 0.82 s, past the end of the strike.
    steps(20);
    EXPECT_EQ(strikes, 1) << "once per strike";
}

TEST_F(CharacterBodyTest, AHitFlinchesTheChestWhileTheBaseLayerKeepsWalking) {
    CharacterBody& body = character({0, 0, 0});
    Animator& animator = body.object().add<Animator>();
    addCharacterAnimation(animator, stockLimbClips(), false, 0);
    body.drive(animator);
    animator.setInteger("AnimState", 1);
    steps(5);
    // Starts the state by name, without a trigger or parameter; "Walk" and "Hit" are then both
    // current, on different layers.
    animator.play("Hit");
    steps(3);  // 0.06 s into the flinch: the chest 9° back
    EXPECT_TRUE(animator.isInState("Walk"));
    EXPECT_TRUE(animator.isInState("Hit"));
    // The flinch bends the chest back.
    const SceneObject& chest = *body.limb(Limb::Chest);
    EXPECT_GT(angleBetween(chest.transform.up(), {0, 1, 0}), 3.0f);
    // Characters face +Z, so an up axis with a negative z leans backward.
    EXPECT_LT(chest.transform.up().z, 0.0f) << "leaning back";
    // 23 steps since play() make 0.46 s.
    steps(20);  // the 0.4 s flinch is over
    EXPECT_TRUE(animator.isInState("Steady"));
}

// The same scene twice: the same frames.
std::vector<glm::vec3> ragdollRun() {
    // Each run has its own engine, scene and physics world, so nothing carries over from the first
    // run to the second.
    Engine engine;
    engine.registerScene("Test", [](Scene&) {});
    engine.loadSceneNow(0);
    // Declared after the engine it is built on, so it is destroyed before it.
    PhysicsWorld physics(engine);
    Scene& scene = engine.scene();
    SceneObject& ground = scene.create("Ground");
    // A box 1 high centred at -0.5 has its top at y = 0, where the character stands.
    ground.transform.setPosition({0, -0.5f, 0});
    ground.add<BoxCollider>().setSize({20, 1, 20});
    SceneObject& root = scene.create("Zombie");
    CharacterBody& body = buildCharacterBody(scene, root, BodyProportions{}, kCharacterLayer);
    Animator& animator = root.add<Animator>();
    addCharacterAnimation(animator, stockLimbClips(), true);
    body.drive(animator);
    animator.setInteger("AnimState", 2);
    // Half a second of animation before the switch, then 1.5 s as a ragdoll, so both ways of
    // moving count in the result.
    for (int i = 0; i < 30; ++i) engine.frame(1.0f / 60.0f);
    body.becomeRagdoll(Limb::Head, {10, 0, -20}, body.limb(Limb::Head)->transform.position());
    for (int i = 0; i < 90; ++i) engine.frame(1.0f / 60.0f);
    std::vector<glm::vec3> at;
    // Positions are copied out because the scene ends with this function.
    for (Limb l : kLimbs) at.push_back(body.limb(l)->transform.position());
    return at;
}

TEST(CharacterBodyDeterminism, TheSameRunTwiceLandsTheSameWay) {
    const std::vector<glm::vec3> first = ragdollRun();
    const std::vector<glm::vec3> second = ragdollRun();
    // Compared exactly, without a tolerance: a small difference in a chaotic fall grows, so only
    // identical results show that the run repeats.
    for (int i = 0; i < kLimbCount; ++i) EXPECT_EQ(first[std::size_t(i)], second[std::size_t(i)]) << i;
}

}  // namespace
}  // namespace precinct::testing
