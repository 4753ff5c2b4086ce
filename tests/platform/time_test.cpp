/*
 * Drives the engine with chosen frame lengths and checks how real time turns into scaled clocks,
 * physics steps and recorded events. A counting component in the scene tallies its hooks, and the
 * fixture starts it with a zero-length frame before a test body runs. Time scale and step length
 * are set before the frames they should affect. The last test builds engines of its own to compare
 * whole runs.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace precinct::testing {
namespace {

class StepCounter : public Component {
public:
    int steps = 0;
    int frames = 0;
    float lastStepTime = 0;
    void onPhysicsStep() override {
        ++steps;
        // During a physics step frameTime() gives the fixed step, not the length of the
        // surrounding frame, so it is captured here.
        lastStepTime = time().frameTime();
    }
    void onFrame() override { ++frames; }
};

class TimeTest : public EngineTest {
protected:
    TimeTest() : counter(scene().create("Counter").add<StepCounter>()) {
        engine.frame(0.0f);  // starts the counter
        // Drops the frame call made while starting, so that tests count from zero. A zero-length
        // frame adds no physics step.
        counter.frames = 0;
    }
    StepCounter& counter;
};

struct StepCase {
    const char* name;
    float timeScale;
    float fixedStep;
    int frames;
    float frameLength;
    int expectedSteps;  // floor(frames × frameLength × timeScale / fixedStep), capped per frame
};

// Steps come from scaled time: at half speed with a halved step the real-time step rate is unchanged.
const StepCase kStepCases[] = {
    {"Normal", 1.0f, 0.02f, 60, 1.0f / 60, 50},        {"HalfSpeed", 0.5f, 0.02f, 60, 1.0f / 60, 25},
    {"BulletTime", 0.5f, 0.01f, 60, 1.0f / 60, 50},    {"Paused", 0.0f, 0.02f, 60, 1.0f / 60, 0},
    {"LongFramesAreCut", 1.0f, 0.02f, 4, 1.0f, 4 * 8},  // 0.25 s per frame would be 12 steps: cap 8
};

class FixedStepTest : public TimeTest, public ::testing::WithParamInterface<StepCase> {};

// For HalfSpeed, 60 frames of 1/60 s at scale 0.5 give 0.5 s of scaled time, which is 25 steps of
// 0.02 s. BulletTime halves the step too and gets 50.
TEST_P(FixedStepTest, StepCountFollowsScaledTime) {
    const StepCase& c = GetParam();
    engine.time().setTimeScale(c.timeScale);
    engine.time().setFixedStep(c.fixedStep);
    frames(c.frames, c.frameLength);
    EXPECT_EQ(counter.steps, c.expectedSteps);
    EXPECT_EQ(counter.frames, c.frames);
    if (c.expectedSteps > 0) {
        EXPECT_FLOAT_EQ(counter.lastStepTime, c.fixedStep);
    }
}

INSTANTIATE_TEST_SUITE_P(Time, FixedStepTest, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TimeTest, CatchUpBeyondTheCapIsDroppedNotCarriedOver) {
    frames(1, 1.0f);  // cut to 0.25 s: 8 steps, the remaining 0.09 s are dropped
    EXPECT_EQ(counter.steps, 8);
    frames(1, 0.01f);
    // Had the 0.09 s been kept, this frame would bring it to 0.10 s and run five more steps. On
    // its own, 0.01 s is less than one step.
    EXPECT_EQ(counter.steps, 8);
}

TEST_F(TimeTest, ClocksAtTimeScaleZero) {
    engine.time().setTimeScale(0);
    const double now = engine.time().now();
    const double unscaled = engine.time().unscaledNow();
    frames(10, 0.1f);
    EXPECT_DOUBLE_EQ(engine.time().now(), now);
    EXPECT_FLOAT_EQ(engine.time().frameTime(), 0);
    EXPECT_FLOAT_EQ(engine.time().smoothFrameTime(), 0);
    // Ten frames of 0.1 s add one second to the unscaled clock while the scaled one stands still.
    EXPECT_NEAR(engine.time().unscaledNow() - unscaled, 1.0, 1e-6);
    EXPECT_FLOAT_EQ(engine.time().unscaledFrameTime(), 0.1f);
}

TEST_F(TimeTest, TimeScaleChangesAreRecordedOnce) {
    engine.time().setTimeScale(0);
    engine.time().setTimeScale(0);
    engine.time().setTimeScale(1);
    // The scale starts at 1, so going to 0 and back to 1 are two changes. The repeated 0 adds
    // nothing.
    EXPECT_EQ(engine.events().count("timescale"), 2u);
    EXPECT_EQ(engine.events().count("timescale", "0"), 1u);
}

TEST_F(TimeTest, SmoothedFrameTimeFollowsTheFrameLength) {
    frames(60, 1.0f / 30);
    EXPECT_NEAR(engine.time().smoothFrameTime(), 1.0f / 30, 1e-4);
    engine.time().setTimeScale(0.5f);
    frames(1, 1.0f / 30);
    // The new scale shows in full after a single frame. It is not eased in like a change of frame
    // length.
    EXPECT_NEAR(engine.time().smoothFrameTime(), 0.5f / 30, 1e-4);
}

TEST_F(TimeTest, SameInputsGiveTheSameClocksAndRandomValues) {
    auto run = [](std::uint64_t seed) {
        Engine e(EngineSettings{seed, {}, 0.02f});
        e.registerScene("S", [](Scene&) {});
        e.loadSceneNow(0);
        std::vector<double> out;
        for (int i = 0; i < 30; ++i) {
            e.frame(1.0f / 60);
            out.push_back(e.time().now());
            out.push_back(e.random().value());
        }
        return out;
    };
    EXPECT_EQ(run(7), run(7));
    // The clock values are the same for both seeds, so the difference has to come from the random
    // values.
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace precinct::testing
