// Cross-fades, layers and pose blending of the animator.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/animation/animator.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// An eighth of a second is exact in binary, so summed frame times carry no rounding error.
constexpr float kFrame = 0.125f;

// A clip holding each listed channel at a fixed pitch, in degrees.
std::shared_ptr<const PoseClip> holding(std::vector<std::pair<int, float>> pitches) {
    auto clip = std::make_shared<PoseClip>();
    // A single key at time 0 makes the pitch independent of the state's time, so a change in the
    // pose can only come from the weights.
    for (auto [channel, degrees] : pitches)
        clip->tracks.push_back({.channel = channel, .rotations = {rotationKey(0, {degrees, 0, 0})}});
    return clip;
}

// The pitch of a rotation about X, in degrees.
float pitchOf(const ChannelPose& p) {
    // A rotation by an angle about X stores the sine of half the angle in x and the cosine in w.
    // For 60° that is 0.5 and 0.866, whose arctangent is 30°, doubled again here.
    return glm::degrees(2.0f * std::atan2(p.rotation.x, p.rotation.w));
}

class AnimatorBlendTest : public EngineTest {
protected:
    AnimatorBlendTest() : animator(scene().create("Rig").add<Animator>()) {
        // The rig has two channels; the receiver keeps just the size of the pose it was handed.
        animator.setPoseOutput(2, [this](std::span<const ChannelPose> pose) { written = pose.size(); });
    }

    Animator& animator;
    std::size_t written = 0;
};

struct FadeCase {
    float speed;
    float duration;
    int framesAfter;  // frames after the one that took the transition
};

TEST_F(AnimatorBlendTest, ACrossFadeGivesTheEnteredStateElapsedOverDuration) {
    // From 0° to 60° on channel 0: the pose lies at 60° × the entered state's weight.
    const FadeCase cases[] = {{1, 0.5f, 1}, {1, 0.5f, 2}, {1, 0.5f, 3},
                              {1, 1.0f, 3}, {2, 1.0f, 3}, {1, 0.5f, 6}};
    for (const FadeCase& c : cases) {
        SceneObject& rig = scene().create("Case");
        Animator& a = rig.add<Animator>();
        // There is one channel and no receiver, since this test reads the result through pose().
        a.setPoseOutput(1, {});
        a.speed = c.speed;
        a.addState({.name = "Low", .loop = true, .pose = holding({{0, 0}})});
        a.addState({.name = "High", .loop = true, .pose = holding({{0, 60}})});
        a.addTrigger("Go");
        a.addTransition("Low", "High", {{AnimatorConditionMode::If, "Go"}}, std::nullopt, c.duration);
        a.setTrigger("Go");
        // The default frame length does not matter here, because the frame that takes the
        // transition adds nothing to the fade.
        frames(1);
        ASSERT_TRUE(a.isInState("High"));
        EXPECT_FLOAT_EQ(a.stateWeight("High"), 0.0f) << "the frame that takes it starts the fade";
        frames(c.framesAfter, kFrame);
        // Animator speed also speeds up the fade: three frames at speed 2 over 1 s give 0.375 × 2
        // = 0.75. Six frames over 0.5 s would give 1.5, which is capped at 1 and ends the
        // transition.
        const float expected = std::min(1.0f, c.framesAfter * kFrame * c.speed / c.duration);
        SCOPED_TRACE(::testing::Message()
                     << "speed " << c.speed << ", " << c.duration << " s, " << c.framesAfter << " frames");
        EXPECT_NEAR(a.stateWeight("High"), expected, 1e-5f);
        EXPECT_NEAR(a.stateWeight("Low"), 1.0f - expected, 1e-5f);
        EXPECT_EQ(a.isInTransition(), expected < 1.0f);
        // The angle has to grow evenly with the weight. A normalized linear mix of the quaternions
        // would give about 14.7° at weight 0.25 instead of 15°, outside this tolerance.
        EXPECT_NEAR(pitchOf(a.pose()[0]), 60.0f * expected, 1e-3f);
        scene().destroy(rig);
    }
}

TEST_F(AnimatorBlendTest, LayersBlendOverTheLayersBeneathOnTheirChannelsOnly) {
    // Base: arm (0) at 20°, leg (1) at 30°. Upper layer over the arm alone, weight 0.25: arm 80°,
    // leg 50° (masked out).
    animator.addState({.name = "Walk", .loop = true, .pose = holding({{0, 20}, {1, 30}})});
    // The mask has one bit per channel, so bit 0 lets the layer touch the arm and nothing else.
    const int upper = animator.addLayer("UpperBody", 0.25f, 1u << 0);
    animator.addState({.name = "Aim", .loop = true, .pose = holding({{0, 80}, {1, 50}})}, upper);
    frames(1, kFrame);
    // A quarter of the way from 20° to 80° is 35°.
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 20 + 0.25f * (80 - 20), 1e-3f);
    EXPECT_NEAR(pitchOf(animator.pose()[1]), 30.0f, 1e-3f);
    EXPECT_EQ(written, 2u);

    animator.setLayerWeight(upper, 1);
    frames(1, kFrame);
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 80.0f, 1e-3f);
    // At weight 0 the arm goes back to the base layer's pose, with no rest of the upper layer left
    // in it.
    animator.setLayerWeight(upper, 0);
    frames(1, kFrame);
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 20.0f, 1e-3f);
}

TEST_F(AnimatorBlendTest, AStateWithoutAClipLeavesItsLayerToTheLayersBeneath) {
    animator.addState({.name = "Walk", .loop = true, .pose = holding({{0, 20}})});
    // No weight or mask is given, and the expected poses below rely on the layer then acting fully
    // on channel 0.
    const int upper = animator.addLayer("UpperBody");
    // Being first in its layer, this state is where the layer starts. Without a clip it must not
    // pull the arm towards a zero rotation, so the walk's 20° shows through.
    animator.addState({.name = "Unarmed", .loop = true}, upper);
    animator.addState({.name = "Aim", .loop = true, .pose = holding({{0, 80}})}, upper);
    // The trigger may share its name with a state.
    animator.addTrigger("Aim");
    animator.addTransition("Unarmed", "Aim", {{AnimatorConditionMode::If, "Aim"}}, std::nullopt, 0.5f);
    frames(1, kFrame);
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 20.0f, 1e-3f);
    animator.setTrigger("Aim");
    frames(3, kFrame);  // the fade is two frames in: weight 0.5 between the walk's 20° and the aim's 80°
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 50.0f, 1e-3f);
    // A layer number asks about that layer; without one the answer is for the base layer.
    EXPECT_EQ(animator.currentStateName(upper), "Aim");
    EXPECT_EQ(animator.currentStateName(), "Walk") << "the base layer goes its own way";
}

TEST_F(AnimatorBlendTest, BothStatesOfAFadeFireTheirEventsUntilItEnds) {
    std::vector<std::string> heard;
    // Neither state gives a length, and the times below count on the default of one second.
    animator.addState(
        {.name = "Walk", .loop = true, .events = {{0.5f, "step", [&] { heard.push_back("walk-step"); }}}});
    animator.addState(
        {.name = "Run", .loop = true, .events = {{0.25f, "stride", [&] { heard.push_back("run-stride"); }}}});
    animator.addTrigger("Go");
    animator.addTransition("Walk", "Run", {{AnimatorConditionMode::If, "Go"}}, std::nullopt, 1.0f);
    animator.setTrigger("Go");
    frames(1, kFrame);  // Walk at 0.125, Run enters
    frames(2, kFrame);  // Run reaches 0.25
    // Walk has reached 0.375 by now, so its step is still ahead.
    EXPECT_THAT(heard, ElementsAre("run-stride"));
    frames(1, kFrame);  // Walk, fading out, reaches 0.5
    EXPECT_THAT(heard, ElementsAre("run-stride", "walk-step"));
    frames(12, kFrame);  // Run at 1.875; the fade ended with Walk at 1.125, short of its step at 1.5
    EXPECT_FALSE(animator.isInTransition());
    // Run passes its stride at 0.25 and again at 1.25; the next would come at 2.25.
    EXPECT_THAT(heard, ElementsAre("run-stride", "walk-step", "run-stride"));
}

TEST_F(AnimatorBlendTest, AnEventOfTheLeavingStateThatChangesStateStopsTheEvaluation) {
    std::vector<std::string> heard;
    // The callback changes state while Walk is still being evaluated as the leaving half of the
    // fade. The frame must not carry on with Walk and Run afterwards, or it would work on a fade
    // that has ended.
    animator.addState({.name = "Walk", .loop = true, .events = {{0.5f, "stop", [&] {
                                                                     heard.push_back("walk-stop");
                                                                     animator.play("Idle");
                                                                 }}}});
    animator.addState({.name = "Run", .loop = true});
    animator.addState({.name = "Idle", .loop = true});
    animator.addTrigger("Go");
    animator.addTransition("Walk", "Run", {{AnimatorConditionMode::If, "Go"}}, std::nullopt, 1.0f);
    animator.setTrigger("Go");
    // Walk is at 0.125 when Run enters, and three more frames bring it to 0.5, where the event
    // fires.
    frames(4, kFrame);
    EXPECT_THAT(heard, ElementsAre("walk-stop"));
    EXPECT_TRUE(animator.isInState("Idle"));
    EXPECT_FALSE(animator.isInTransition()) << "play ends the fade";
}

TEST_F(AnimatorBlendTest, ATransitionDuringAFadeFadesFromTheStateBeingLeft) {
    animator.addState({.name = "A", .loop = true, .pose = holding({{0, 0}})});
    animator.addState({.name = "B", .loop = true, .pose = holding({{0, 40}})});
    animator.addState({.name = "C", .loop = true, .pose = holding({{0, 80}})});
    animator.addTrigger("Go");
    animator.addTransition("A", "B", {{AnimatorConditionMode::If, "Go"}}, std::nullopt, 1.0f);
    // Both transitions wait for the same trigger. The first move uses it up, which is why it is
    // set again below.
    animator.addTransition("B", "C", {{AnimatorConditionMode::If, "Go"}}, std::nullopt, 0.5f);
    animator.setTrigger("Go");
    frames(2, kFrame);
    animator.setTrigger("Go");
    frames(1, kFrame);  // B → C taken; A stops at once
    // Had its fade gone on, A would still hold 0.75 here. A fade mixes two states, so the new one
    // drops the oldest.
    EXPECT_EQ(animator.stateWeight("A"), 0.0f);
    frames(2, kFrame);  // half-way from B (40°) to C (80°)
    // Two frames after the one that took it, the fade stands at 0.25 s of 0.5 s.
    EXPECT_NEAR(animator.stateWeight("C"), 0.5f, 1e-5f);
    EXPECT_NEAR(pitchOf(animator.pose()[0]), 60.0f, 1e-3f);
}

TEST_F(AnimatorBlendTest, ReactivationEndsFadesAndRestoresLayerWeights) {
    animator.addState({.name = "A", .loop = true});
    animator.addState({.name = "B", .loop = true});
    const int upper = animator.addLayer("UpperBody", 0.5f);
    // This starts a fade directly, without a trigger or a declared transition.
    animator.crossFade("B", 1.0f);
    animator.setLayerWeight(upper, 1);
    animator.object().setActive(false);
    // The reset happens on activation itself, as no frame is run before the checks. It goes to the
    // first state added and to the weight given to addLayer, not to the one set later.
    animator.object().setActive(true);
    EXPECT_TRUE(animator.isInState("A"));
    EXPECT_FALSE(animator.isInTransition());
    EXPECT_FLOAT_EQ(animator.layerWeight(upper), 0.5f);
}

TEST_F(AnimatorBlendTest, TransitionsAcrossLayersAndDuplicateLayersAreRefused) {
    animator.addState({.name = "Walk", .loop = true});
    const int upper = animator.addLayer("UpperBody");
    animator.addState({.name = "Aim", .loop = true}, upper);
    animator.addTrigger("Go");
    // A transition stays within one layer, so Aim on the upper layer cannot be reached from Walk
    // on the base.
    EXPECT_FALSE(animator.addTransition("Walk", "Aim", {{AnimatorConditionMode::If, "Go"}}));
    EXPECT_EQ(animator.addLayer("UpperBody"), -1);
    // There is no layer 7, so the state is not added, and asking for its weight gives 0.
    animator.addState({.name = "Nowhere"}, 7);
    EXPECT_EQ(animator.stateWeight("Nowhere"), 0.0f);
    // One line for each refusal: the transition, the second layer and the state. The weight query
    // adds none.
    EXPECT_EQ(engine.events().count("log"), 3u);
}

}  // namespace
}  // namespace precinct::testing
