/*
 * Checks how TouchControls turns fed button states, axis values and mouse movements into answers
 * that stay fixed for a frame. What is fed to buttons and axes takes effect at the next frame,
 * which also works out the down and up edges and moves smoothed axes by real elapsed time. The
 * cursor lock is different and answers at once. The cases use the engine's controls, except the
 * last, which calls beginFrame() itself on controls that have no engine.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kFrame = 0.1f;  // real seconds per frame: smoothing moves 0.3 per frame

// What a button answers in one frame: held, went down, went up.
struct Edges {
    // The three are compared as a whole, so an unexpected edge fails a case just as a missing one
    // does.
    bool held, down, up;
    friend bool operator==(const Edges&, const Edges&) = default;
};

class TouchControlsTest : public EngineTest {
  protected:
    TouchControls& controls = engine.controls();
    void frame() { engine.frame(kFrame); }

    Edges edges(std::string_view name) const {
        return {controls.held(name), controls.wentDown(name), controls.wentUp(name)};
    }
};

// None of these has both down and up set, because a press and a release fed together are spread
// over two frames.
constexpr Edges kIdle{false, false, false};
constexpr Edges kPressed{true, true, false};
constexpr Edges kHeld{true, false, false};
constexpr Edges kReleased{false, false, true};

TEST_F(TouchControlsTest, PressAndReleaseEachShowForExactlyTheFollowingFrame) {
    controls.setButton("Fire", true);
    EXPECT_EQ(edges("Fire"), kIdle) << "answers change only at the next frame";
    frame();
    EXPECT_EQ(edges("Fire"), kPressed);
    frame();
    EXPECT_EQ(edges("Fire"), kHeld);
    controls.setButton("Fire", false);
    frame();
    EXPECT_EQ(edges("Fire"), kReleased);
    frame();
    EXPECT_EQ(edges("Fire"), kIdle);
}

TEST_F(TouchControlsTest, TapInsideOneFrameGivesADownFrameThenAnUpFrame) {
    controls.setButton("Reload", true);
    // The last state fed is "released", yet the press must still be seen, so the release waits for
    // the second frame.
    controls.setButton("Reload", false);
    frame();
    EXPECT_EQ(edges("Reload"), kPressed);
    frame();
    EXPECT_EQ(edges("Reload"), kReleased);
    frame();
    EXPECT_EQ(edges("Reload"), kIdle);
}

TEST_F(TouchControlsTest, ReleaseAndPressAgainInsideOneFrameGivesAnUpFrameThenADownFrame) {
    controls.setButton("Use", true);
    frame();
    controls.setButton("Use", false);
    // The button ends up pressed, but the first frame answers only the release. Otherwise the game
    // would miss that it was let go.
    controls.setButton("Use", true);
    frame();
    EXPECT_EQ(edges("Use"), kReleased);
    frame();
    EXPECT_EQ(edges("Use"), kPressed);
    frame();
    EXPECT_EQ(edges("Use"), kHeld);
}

TEST_F(TouchControlsTest, FeedingTheSameStateAgainIsNoNewPress) {
    controls.setButton("Jump", true);
    frame();
    controls.setButton("Jump", true);
    frame();
    EXPECT_EQ(edges("Jump"), kHeld);
}

TEST_F(TouchControlsTest, UnknownNameReadsNothingAndIsLoggedOnce) {
    controls.setButton("Fly", true);
    frame();
    EXPECT_EQ(edges("Fly"), kIdle);
    EXPECT_EQ(controls.axis("Fly"), 0.0f);
    EXPECT_EQ(controls.axisRaw("Fly"), 0.0f);
    std::size_t lines = 0;
    // "Fly" is used six times above, once by setButton(), three times by edges() and twice as an
    // axis, and all of that may leave one line.
    for (const Event& e : engine.events().events())
        if (e.kind == "log" && e.name.find("\"Fly\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1u);
}

TEST_F(TouchControlsTest, ButtonReadAsAnAxisIsOneWhileHeld) {
    controls.setButton("Forward", true);
    frame();
    // A button is not smoothed: a stick axis would have reached 0.3 after this one frame.
    EXPECT_EQ(controls.axis("Forward"), 1.0f);
    EXPECT_EQ(controls.axisRaw("Forward"), 1.0f);
}

// The smoothed axis after feeding `raw` for one frame of kFrame real seconds, starting from `from`
// (reached by feeding it for enough frames beforehand). The rule: 0 when raw is 0; else from 0 if
// raw points the other way; then a step of at most 3 × kFrame towards raw.
struct SmoothingCase {
    const char* name;
    float from;
    float raw;
    float expected;
};

const SmoothingCase kSmoothingCases[] = {
    {"RisesAtTheRate", 0.0f, 1.0f, 0.3f},
    {"StopsAtTheRawValue", 0.9f, 1.0f, 1.0f},
    {"FallsTowardsASmallerValue", 1.0f, 0.5f, 0.7f},
    {"SnapsToZeroOnRelease", 1.0f, 0.0f, 0.0f},
    {"ReversalRestartsFromZero", 0.6f, -1.0f, -0.3f},
    {"SmallReversalReachesItAtOnce", -0.9f, 0.2f, 0.2f},
};

class AxisSmoothingTest : public TouchControlsTest, public ::testing::WithParamInterface<SmoothingCase> {};

TEST_P(AxisSmoothingTest, FollowsTheRawValue) {
    const SmoothingCase& c = GetParam();
    controls.setAxis("Joystick Move X", c.from);
    for (int i = 0; i < 10; ++i) frame();  // 1 s: any start value is reached
    // The expected values hold only from this exact start, so the case stops here if it was not
    // reached.
    ASSERT_FLOAT_EQ(controls.axis("Joystick Move X"), c.from);
    controls.setAxis("Joystick Move X", c.raw);
    frame();
    EXPECT_NEAR(controls.axis("Joystick Move X"), c.expected, 1e-5f);
    EXPECT_FLOAT_EQ(controls.axisRaw("Joystick Move X"), c.raw);
}

INSTANTIATE_TEST_SUITE_P(Input, AxisSmoothingTest, ::testing::ValuesIn(kSmoothingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchControlsTest, SmoothingRunsOnRealTimeWhilePaused) {
    // Game time stands still at scale 0, but the axis still moves by 3 x 0.1.
    engine.time().setTimeScale(0);
    controls.setAxis("Joystick Move Y", 1.0f);
    frame();
    EXPECT_NEAR(controls.axis("Joystick Move Y"), 0.3f, 1e-5f);
}

TEST_F(TouchControlsTest, StickValuesAreClampedAndHoldUntilFedAgain) {
    // Fed once and followed by two frames: the value is cut from 4 to 1 and does not fade.
    controls.setAxis("Xbox R Trigger", 4.0f);
    frame();
    frame();
    EXPECT_EQ(controls.axisRaw("Xbox R Trigger"), 1.0f);
    // An axis can be read as a button too, and counts as held when pushed fully.
    EXPECT_TRUE(controls.held("Xbox R Trigger"));
}

TEST_F(TouchControlsTest, MouseMovementsAddUpAreUnsmoothedAndLastOneFrame) {
    controls.setAxis("Mouse X", 3.0f);
    // The two movements sum to 7.5, which is neither cut to 1 like a stick value nor approached in
    // steps.
    controls.setAxis("Mouse X", 4.5f);
    frame();
    EXPECT_EQ(controls.axisRaw("Mouse X"), 7.5f);
    EXPECT_EQ(controls.axis("Mouse X"), 7.5f);
    frame();
    EXPECT_EQ(controls.axisRaw("Mouse X"), 0.0f);
}

TEST_F(TouchControlsTest, BackKeyIsItsOwnControl) {
    controls.setBack(true);
    frame();
    EXPECT_TRUE(controls.backHeld());
    EXPECT_TRUE(controls.backWentDown());
    EXPECT_FALSE(controls.held("Back")) << "the movement control of that name is apart";
    frame();
    EXPECT_TRUE(controls.backHeld());
    EXPECT_FALSE(controls.backWentDown());
}

TEST_F(TouchControlsTest, CursorStaysFreeWhereLockingIsNotAllowed) {
    controls.setCursorLocked(true);
    EXPECT_TRUE(controls.cursorLocked());
    // This has to drop a lock already taken as well as refuse later ones. No frame is needed for
    // either.
    controls.setCursorLockAllowed(false);
    EXPECT_FALSE(controls.cursorLocked()) << "disallowing releases the lock";
    controls.setCursorLocked(true);
    EXPECT_FALSE(controls.cursorLocked());
}

TEST_F(TouchControlsTest, SameInputsGiveTheSameAnswers) {
    auto run = [](TouchControls& c) {
        std::vector<float> out;
        // The values make the axis rise, reverse, snap to zero and rise again. "Fire" goes down at
        // 1.0 and again at 0.8, in the second and fifth frames.
        const float feed[] = {0.4f, 1.0f, -0.7f, 0.0f, 0.8f};
        for (float v : feed) {
            c.setAxis("Joystick Look X", v);
            c.setButton("Fire", v > 0.5f);
            c.beginFrame(1.0f / 30);
            out.push_back(c.axis("Joystick Look X"));
            out.push_back(c.wentDown("Fire") ? 1.0f : 0.0f);
        }
        return out;
    };
    TouchControls a;
    TouchControls b;
    // The floats are compared without tolerance: equal input must give exactly equal output.
    EXPECT_EQ(run(a), run(b));
}

}  // namespace
}  // namespace precinct::testing
