// The frame profile charges each stage of the frame with the time spent in it: work placed in one
// stage shows there, the stages together fit inside the frame, and with no profile set nothing is
// written.
#include <chrono>

#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace precinct::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough to stand out against the empty stages' clock reads, short enough for a quick test.
constexpr double kSpin = 0.002;
// Two steps at the default fixed step of 0.02 s.
constexpr float kFrame = 0.04f;
constexpr int kSteps = 2;

void spin() {
    const auto until = Clock::now() + std::chrono::duration<double>(kSpin);
    while (Clock::now() < until) {
    }
}

// Busy in every component pass, and in a routine resumed every frame.
class Busy : public Component {
public:
    void onStart() override {
        spin();
        startRoutine(everyFrame());
    }
    void onReadControls() override { spin(); }
    void onPhysicsStep() override { spin(); }
    void onFrame() override { spin(); }
    void onAfterFrame() override { spin(); }

private:
    Routine everyFrame() {
        for (;;) {
            co_await nextFrame();
            spin();
        }
    }
};

// Busy in the system hooks.
class BusySystem : public EngineSystem {
public:
    void frameBegin(Engine&) override { spin(); }
    void physicsStep(Engine&, float) override { spin(); }
    void afterRoutines(Engine&) override { spin(); }
    void beforeAudio(Engine&) override { spin(); }
    void present(Engine&) override { spin(); }
};

struct StageCase {
    const char* name;
    double FrameProfile::*stage;
    int spins;  // in the measured frame
};

class FrameProfileTest : public EngineTest {
protected:
    FrameProfileTest() {
        engine.addSystem(system);
        scene().create("Busy").add<Busy>();
    }
    ~FrameProfileTest() override { engine.removeSystem(system); }

    BusySystem system;
};

TEST_F(FrameProfileTest, EachStageHoldsTheWorkDoneInItAndTheStagesFitInTheFrame) {
    engine.frame(kFrame);                // the start and the routine's first step are behind us
    scene().create("Late").add<Busy>();  // starts in the measured frame
    FrameProfile profile;
    engine.setProfile(&profile);
    const auto before = Clock::now();
    engine.frame(kFrame);
    const double frame = std::chrono::duration<double>(Clock::now() - before).count();
    engine.setProfile(nullptr);

    const StageCase cases[] = {
        {"input", &FrameProfile::input, 1},
        {"starts", &FrameProfile::starts, 1},
        {"controls", &FrameProfile::controls, 1},
        {"physicsCalls", &FrameProfile::physicsCalls, kSteps},
        {"simulation", &FrameProfile::simulation, kSteps},
        {"frameCalls", &FrameProfile::frameCalls, 1},
        {"routines", &FrameProfile::routines, 1},
        {"systems", &FrameProfile::systems, 1},
        {"afterFrame", &FrameProfile::afterFrame, 1},
        {"audio", &FrameProfile::audio, 1},
        {"present", &FrameProfile::present, 1},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_GE(profile.*c.stage, kSpin * c.spins);
    }
    EXPECT_EQ(profile.frames, 1u);
    EXPECT_LE(profile.total(), frame);
}

TEST_F(FrameProfileTest, FramesAddUpUntilTheProfileIsTakenAway) {
    FrameProfile profile;
    engine.setProfile(&profile);
    engine.frame(kFrame);
    engine.frame(kFrame);
    engine.setProfile(nullptr);
    const double total = profile.total();
    EXPECT_EQ(profile.frames, 2u);
    // At least the frame calls of both frames.
    EXPECT_GE(profile.frameCalls, 2 * kSpin);

    engine.frame(kFrame);
    EXPECT_EQ(profile.frames, 2u);
    EXPECT_EQ(profile.total(), total);
}

}  // namespace
}  // namespace precinct::testing
