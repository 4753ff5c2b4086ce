/*
 * Runs an Animator frame by frame and checks which state it is in, how far its time has come, and
 * what that time sets off. A test first declares states, parameters and transitions, then sets
 * parameters as a game would, and then runs frames, which advance the current state and let
 * transitions, events and curves take effect. The first state added is the one an animator starts
 * in and returns to on reactivation, so the order of the addState calls matters. Expected times
 * follow from counting frames, as the state's time is divided by its length.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// Frames of 1/8 s keep normalized times exact.
constexpr float kFrame = 0.125f;

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() : animator(scene().create("Rig").add<Animator>()) {}
    // Frames are exact eighths of a second unless a test asks for another length.
    void steps(int n, float dt = kFrame) { frames(n, dt); }

    Animator& animator;
};

TEST_F(AnimatorTest, TriggerMovesToItsStateAndIsConsumed) {
    animator.addState({.name = "Idle", .loop = true});
    animator.addState({.name = "Jump", .length = 0.5f});
    animator.addTrigger("CamJump");
    ASSERT_TRUE(animator.addTransition("Idle", "Jump", {{AnimatorConditionMode::If, "CamJump"}}));
    // The exit time is in lengths of the state, so 1.0 means the end of the jump. With an exit
    // time the condition list may be empty.
    ASSERT_TRUE(animator.addTransition("Jump", "Idle", {}, 1.0f));
    animator.setTrigger("CamJump");
    steps(1);
    EXPECT_TRUE(animator.isInState("Jump"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f) << "a new state starts at time 0";
    // Four frames are 0.5 s, which is the whole length of Jump, so the exit time is met exactly on
    // the fourth.
    steps(4);  // 0.5 s: the jump has reached its exit time
    EXPECT_TRUE(animator.isInState("Idle"));
    // A trigger that was still set would send Idle back into Jump on this frame.
    steps(1);
    EXPECT_TRUE(animator.isInState("Idle")) << "the trigger was used up by the first move";
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateCanUseItOrItIsReset) {
    animator.addState({.name = "Busy", .length = 0.5f});
    animator.addState({.name = "Idle", .loop = true});
    animator.addState({.name = "Fire", .length = 0.5f});
    animator.addTrigger("Fire");
    animator.addTransition("Busy", "Idle", {}, 1.0f);
    animator.addTransition("Idle", "Fire", {{AnimatorConditionMode::If, "Fire"}});
    animator.setTrigger("Fire");
    // The fourth frame ends Busy and enters Idle. The waiting trigger is not used in that same
    // frame, since one frame does not run through two transitions in a row.
    steps(4);
    EXPECT_TRUE(animator.isInState("Idle"));
    steps(1);
    EXPECT_TRUE(animator.isInState("Fire")) << "still set when Idle was reached";

    // Going back to Idle by play leaves the transition to Fire ready again, so only the reset
    // trigger can keep the animator here.
    animator.play("Idle");
    animator.setTrigger("Fire");
    animator.resetTrigger("Fire");
    steps(1);
    EXPECT_TRUE(animator.isInState("Idle"));
}

// A transition on one condition, tested with the parameter on either side of it.
struct ConditionCase {
    const char* name;
    AnimatorParameterType type;
    AnimatorConditionMode mode;
    // If and IfNot take no account of this; the Bool rows leave it at 0.
    float threshold;
    // One float serves all the types: not zero means true for a Bool, and it is cast for an
    // Integer.
    float value;  // what the game sets
    bool moves;
};

const ConditionCase kConditionCases[] = {
    {"BoolTrue", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 1, true},
    {"BoolFalseHolds", AnimatorParameterType::Bool, AnimatorConditionMode::If, 0, 0, false},
    {"BoolIfNot", AnimatorParameterType::Bool, AnimatorConditionMode::IfNot, 0, 0, true},
    {"IntEquals", AnimatorParameterType::Integer, AnimatorConditionMode::Equals, 3, 3, true},
    {"IntEqualsOther", AnimatorParameterType::Integer, AnimatorConditionMode::Equals, 3, 2, false},
    {"IntNotEqual", AnimatorParameterType::Integer, AnimatorConditionMode::NotEqual, 0, 1, true},
    {"IntGreater", AnimatorParameterType::Integer, AnimatorConditionMode::Greater, 1, 2, true},
    {"IntNotGreaterAtThreshold", AnimatorParameterType::Integer, AnimatorConditionMode::Greater, 1, 1, false},
    {"FloatLess", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.25f, true},
    {"FloatNotLess", AnimatorParameterType::Float, AnimatorConditionMode::Less, 0.5f, 0.75f, false},
};

class ConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

// The parameter starts on the side where the condition fails, so a move proves that the setter
// worked. IfNot starts from true, Less 0.5 starts from 1, and the Integer rows start from 0, which
// fails Equals 3, NotEqual 0 and Greater 1 alike.
TEST_P(ConditionTest, TransitionFollowsItsCondition) {
    const ConditionCase& c = GetParam();
    animator.addState({.name = "From", .loop = true});
    animator.addState({.name = "To", .loop = true});
    switch (c.type) {
        case AnimatorParameterType::Bool:
            animator.addBool("p", c.mode == AnimatorConditionMode::IfNot);
            animator.setBool("p", c.value != 0);
            break;
        case AnimatorParameterType::Integer:
            animator.addInteger("p");
            animator.setInteger("p", static_cast<int>(c.value));
            break;
        // The rows that get here are the Float ones.
        default:
            animator.addFloat("p", c.mode == AnimatorConditionMode::Less ? 1.0f : 0.0f);
            animator.setFloat("p", c.value);
            break;
    }
    ASSERT_TRUE(animator.addTransition("From", "To", {{c.mode, "p", c.threshold}}));
    steps(1);
    EXPECT_EQ(animator.isInState("To"), c.moves);
}

INSTANTIATE_TEST_SUITE_P(Modes, ConditionTest, ::testing::ValuesIn(kConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both transitions could be taken in the same frame. Attack wins although the move to Run was
// declared first.
TEST_F(AnimatorTest, AnyStateTransitionIsTestedBeforeTheStatesOwn) {
    animator.addState({.name = "Walk", .loop = true});
    animator.addState({.name = "Run", .loop = true});
    animator.addState({.name = "Attack", .length = 1});
    animator.addInteger("AnimState");
    animator.addTrigger("Attack");
    animator.addTransition("Walk", "Run", {{AnimatorConditionMode::Equals, "AnimState", 2}});
    animator.addAnyStateTransition("Attack", {{AnimatorConditionMode::If, "Attack"}});
    animator.setInteger("AnimState", 2);
    animator.setTrigger("Attack");
    steps(1);
    EXPECT_TRUE(animator.isInState("Attack"));
}

// Builds that would leave a transition unable to work are refused.
struct RefusedCase {
    const char* name;
    const char* from;
    const char* to;
    AnimatorCondition condition;
};

// The first three rows name something that was not declared. The others pair a mode with a
// parameter type it cannot test: If needs a Bool or a Trigger, Equals does not accept a Bool, and
// IfNot does not accept a Trigger.
const RefusedCase kRefusedCases[] = {
    {"UnknownFrom", "Nowhere", "B", {AnimatorConditionMode::If, "flag"}},
    {"UnknownTo", "A", "Nowhere", {AnimatorConditionMode::If, "flag"}},
    {"UnknownParameter", "A", "B", {AnimatorConditionMode::If, "missing"}},
    {"IfOnAnInteger", "A", "B", {AnimatorConditionMode::If, "count"}},
    {"EqualsOnABool", "A", "B", {AnimatorConditionMode::Equals, "flag", 1}},
    {"IfNotOnATrigger", "A", "B", {AnimatorConditionMode::IfNot, "go"}},
};

class RefusedTransitionTest : public AnimatorTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedTransitionTest, IsRefusedAndLogged) {
    animator.addState({.name = "A"});
    animator.addState({.name = "B"});
    animator.addBool("flag");
    animator.addInteger("count");
    animator.addTrigger("go");
    const RefusedCase& c = GetParam();
    EXPECT_FALSE(animator.addTransition(c.from, c.to, {c.condition}));
    // One line in all, so the valid declarations above log nothing.
    EXPECT_EQ(engine.events().count("log"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Builds, RefusedTransitionTest, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, TransitionWithNeitherConditionNorExitTimeIsRefused) {
    animator.addState({.name = "A"});
    animator.addState({.name = "B"});
    // With nothing to wait for, the transition could be taken at any moment. Either a condition or
    // an exit time has to be there.
    EXPECT_FALSE(animator.addTransition("A", "B", {}));
}

TEST_F(AnimatorTest, NormalizedTimeIsUnwrappedOverLoops) {
    animator.addState({.name = "Walk", .length = 0.5f, .loop = true});
    steps(9);  // 1.125 s over a 0.5 s clip
    // 1.125 s over 0.5 s gives 2.25: two full passes and a quarter of the third. The whole part is
    // kept, not wrapped away.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 9 * kFrame / 0.5f);
}

// The clip does not loop, yet its time is not held at 1: 1 s over 0.5 s reads 2.
TEST_F(AnimatorTest, FinishedStateKeepsCountingPastOne) {
    animator.addState({.name = "Reload", .length = 0.5f});
    steps(8);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 2.0f);
}

struct RateCase {
    const char* name;
    float animatorSpeed;
    float stateSpeed;
};

// The Both row doubles one speed and halves the other, so it ends where Normal does. The negative
// speed does not play backwards.
const RateCase kRateCases[] = {
    {"Normal", 1, 1},  {"AnimatorDoubled", 2, 1}, {"StateHalved", 1, 0.5f},
    {"Both", 2, 0.5f}, {"NegativeHolds", -1, 1},
};

class PlaybackRateTest : public AnimatorTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(PlaybackRateTest, RateIsAnimatorSpeedTimesStateSpeed) {
    const RateCase& c = GetParam();
    animator.addState({.name = "Bob", .length = 1, .speed = c.stateSpeed, .loop = true});
    animator.speed = c.animatorSpeed;
    steps(4);
    // Four frames are 0.5 s: doubled they give 1, halved 0.25. The lower bound of 0 covers the row
    // with speed -1, whose product would be -0.5.
    EXPECT_FLOAT_EQ(animator.normalizedTime(), std::max(0.0f, 4 * kFrame * c.animatorSpeed * c.stateSpeed));
}

INSTANTIATE_TEST_SUITE_P(Speeds, PlaybackRateTest, ::testing::ValuesIn(kRateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, AnimationHoldsStillAtTimeScaleZero) {
    animator.addState({.name = "Bob", .loop = true});
    steps(2);
    engine.time().setTimeScale(0);
    // Ten frames still run, but at scale zero they add no time, so the two from before are what
    // counts.
    steps(10);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 2 * kFrame);
}

// Events of a looping 1 s clip, counted after a number of frames of a given length.
struct EventCase {
    const char* name;
    float eventTime;
    bool loop;
    float frameLength;
    int frames;
    int expectedCalls;  // looping: passes whose event time was reached; otherwise at most once
};

// An event counts in the frame whose end lands exactly on it, as with 2.5 in the first row. Forty
// frames are 5 s, five times the clip, and a state that does not loop still calls its event once.
// Three frames stop at 0.375, short of 0.5.
const EventCase kEventCases[] = {
    {"OncePerPass", 0.5f, true, kFrame, 20, 3},            // t = 2.5: 0.5, 1.5, 2.5
    {"AtTheStartOfEveryPass", 0.0f, true, kFrame, 17, 3},  // t = 2.125: 0, 1, 2
    {"AtTheEndOfEveryPass", 1.0f, true, kFrame, 16, 2},    // t = 2: 1, 2
    {"SkippedOverByLongFrames", 0.6f, true, 0.25f, 9, 2},  // t = 2.25: 0.6, 1.6, never landed on
    {"NonLoopingOnlyOnce", 0.5f, false, kFrame, 40, 1},   {"NonLoopingAtItsEnd", 1.0f, false, kFrame, 40, 1},
    {"NotYetReached", 0.5f, false, kFrame, 3, 0},
};

class AnimationEventTest : public AnimatorTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AnimationEventTest, EventsFireOncePerPassTheyAreReachedIn) {
    const EventCase& c = GetParam();
    int calls = 0;
    AnimatorState s{.name = "Walk", .length = 1, .loop = c.loop};
    // Event times are fractions of the clip, the same as seconds here because the clip lasts one
    // second.
    s.events.push_back({c.eventTime, "Step", [&] { ++calls; }});
    animator.addState(std::move(s));
    steps(c.frames, c.frameLength);
    EXPECT_EQ(calls, c.expectedCalls);
}

INSTANTIATE_TEST_SUITE_P(Passes, AnimationEventTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, OneLongFrameOverAShortLoopCallsEveryPassInOrder) {
    std::vector<std::string> calls;
    AnimatorState s{.name = "Flicker", .length = 0.1f, .loop = true};
    s.events.push_back({0.25f, "On", [&] { calls.push_back("on"); }});
    s.events.push_back({0.75f, "Off", [&] { calls.push_back("off"); }});
    animator.addState(std::move(s));
    // The frame covers 0 to 2.5 in clip lengths. It passes On at 0.25, 1.25 and 2.25 and Off at
    // 0.75 and 1.75, and these must come in order of time, not grouped by event.
    steps(1, 0.25f);  // 2.5 passes
    EXPECT_THAT(calls, ElementsAre("on", "off", "on", "off", "on"));
}

// Both events lie within the one frame of 0.25 s. The first switches the object off, so the second
// must not be called although its time was passed as well.
TEST_F(AnimatorTest, EventThatDeactivatesTheObjectEndsTheEvaluation) {
    int later = 0;
    AnimatorState s{.name = "Die", .length = 1};
    s.events.push_back({0.1f, "Hide", [&] { animator.object().setActive(false); }});
    s.events.push_back({0.2f, "After", [&] { ++later; }});
    animator.addState(std::move(s));
    steps(1, 0.25f);
    EXPECT_EQ(later, 0);
}

TEST_F(AnimatorTest, ReactivationReturnsToTheFirstStateWithInitialParameters) {
    animator.addState({.name = "Idle", .loop = true});
    animator.addState({.name = "Walk", .loop = true});
    animator.addBool("Walking");
    // The second argument is the starting value, to which the parameter returns on reactivation. A
    // Bool declared without one starts as false.
    animator.addInteger("AnimState", 1);
    animator.addTransition("Idle", "Walk", {{AnimatorConditionMode::If, "Walking"}});
    animator.setBool("Walking", true);
    animator.setInteger("AnimState", 3);
    steps(3);
    ASSERT_TRUE(animator.isInState("Walk"));

    animator.object().setActive(false);
    // Reactivation resets at once, before another frame runs. If Walking stayed true, the next
    // frame would lead straight back to Walk.
    animator.object().setActive(true);
    EXPECT_TRUE(animator.isInState("Idle"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
    EXPECT_FALSE(animator.getBool("Walking"));
    EXPECT_EQ(animator.getInteger("AnimState"), 1);
}

TEST_F(AnimatorTest, DisabledAnimatorIsNotEvaluated) {
    animator.addState({.name = "Idle", .loop = true});
    steps(2);
    animator.setEnabled(false);
    steps(4);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 2 * kFrame);
    // Disabling takes the animator off the system's list, rather than leaving it there to be
    // skipped.
    EXPECT_EQ(AnimationSystem::enrolledCount(), 0u);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtTheGivenTime) {
    animator.addState({.name = "Idle", .loop = true});
    animator.addState({.name = "Reload", .length = 2});
    // The jump takes effect in the call itself, with no frame between. The time is a fraction of
    // the length, so 0.25 is half a second into this clip.
    animator.play("Reload", 0.25f);
    EXPECT_TRUE(animator.isInState("Reload"));
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.25f);
    // An unknown name leaves the current state playing.
    animator.play("Missing");
    EXPECT_TRUE(animator.isInState("Reload"));
}

TEST_F(AnimatorTest, UndeclaredParametersAreIgnoredAndReadAsZero) {
    animator.addBool("Walking");
    // The name exists but as a Bool, so setting or reading it as an Integer counts as undeclared
    // and gives 0.
    animator.setInteger("Walking", 4);
    animator.setBool("Sprinting", true);
    EXPECT_FALSE(animator.getBool("Sprinting"));
    EXPECT_EQ(animator.getInteger("Walking"), 0);
    EXPECT_FALSE(animator.hasParameter("Sprinting"));
}

// At a quarter of the pass the vector is a quarter of the way to (2, 4, 0), which is (0.5, 1, 0).
// The roll is halfway to its key at 0.5, so it reads 5. Curves use the time within the pass,
// unlike normalizedTime, which would be 1.25.
TEST_F(AnimatorTest, CurvesWriteTheirFieldAtTheStateTime) {
    glm::vec3 camPosAnim{0.0f};
    float roll = 0;
    AnimatorState s{.name = "Bob", .length = 1, .loop = true};
    s.vec3Curves.push_back({{{0, {0, 0, 0}}, {1, {2, 4, 0}}}, [&](glm::vec3 v) { camPosAnim = v; }});
    s.floatCurves.push_back({{{0, 0}, {0.5f, 10}, {1, 0}}, [&](float v) { roll = v; }});
    animator.addState(std::move(s));
    steps(10);  // 1.25 s: a quarter into the second pass
    EXPECT_FLOAT_EQ(camPosAnim.x, 0.5f);
    EXPECT_FLOAT_EQ(camPosAnim.y, 1.0f);
    EXPECT_FLOAT_EQ(roll, 5.0f);
}

// Twelve frames are 1.5 s, three times the length. The curve has to hold its last value of 3; time
// wrapped as in a loop would bring it back to 0.
TEST_F(AnimatorTest, FinishedStateHoldsItsCurvesAtTheLastKey) {
    float value = 0;
    AnimatorState s{.name = "Land", .length = 0.5f};
    s.floatCurves.push_back({{{0, 0}, {0.5f, 3}}, [&](float v) { value = v; }});
    animator.addState(std::move(s));
    steps(12);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

// Two engines may exist side by side, each advancing its own animators. This engine runs no frame
// here, so four frames of the other must leave its time at 0; shared evaluation would have moved
// it to 0.5.
TEST_F(AnimatorTest, AnotherEnginesSystemLeavesThisEnginesAnimatorsAlone) {
    animator.addState({.name = "Idle", .loop = true});
    {
        Engine other;
        other.registerScene("Only", [](Scene&) {});
        other.loadSceneNow(0);
        for (int i = 0; i < 4; ++i) other.frame(kFrame);
    }
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0.0f);
}

}  // namespace
}  // namespace precinct::testing
