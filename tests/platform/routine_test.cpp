/*
 * Checks when routines start, resume and end, using a component whose coroutines log each step as
 * text. A test starts routines on the host, advances the engine by whole frames and compares the
 * journal, so both the steps and their order are verified. Starting runs a routine up to its first
 * wait, and later steps come from the frame loop in start order. Stopping, deactivating or
 * destroying the owner takes effect at once, without waiting for a frame.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// Hosts routines that write their steps into a journal.
class Host : public Component {
public:
    std::vector<std::string> steps;

    // The tag is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle after the first wait.
    Routine timed(std::string tag, double seconds) {
        steps.push_back(tag + ":begin");
        co_await waitSeconds(seconds);
        steps.push_back(tag + ":end");
    }
    Routine everyFrame(std::string tag, int count) {
        for (int i = 0; i < count; ++i) {
            steps.push_back(tag + ":" + std::to_string(i));
            co_await nextFrame();
        }
    }
    Routine unscaled(double seconds) {
        co_await waitUnscaled(seconds);
        steps.push_back("unscaled:end");
    }
    Routine waiter(RoutineHandle other) {
        co_await waitFor(other);
        steps.push_back("waiter:end");
    }
    // Started as "Self", it logs self:0, then starts itself under the same name from inside, which
    // logs self:1 and then self:2, where the counter stops it. Each outer run is replaced while it
    // is still executing, so its frame has to outlast the nested call, and only the innermost run
    // may log self:resumed.
    Routine restartsItself() {
        steps.push_back("self:" + std::to_string(restarts));
        if (restarts++ < 2) startRoutine("Self", restartsItself());
        co_await nextFrame();
        steps.push_back("self:resumed");
    }
    int restarts = 0;
};

class RoutineTest : public EngineTest {
protected:
    // One frame runs before each test body, so tests begin with a host that has already been
    // through a frame.
    RoutineTest() : host(scene().create("Host").add<Host>()) { engine.frame(1.0f / 60); }
    Host& host;
};

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
    host.startRoutine("Wait", host.timed("a", 1));
    EXPECT_THAT(host.steps, ElementsAre("a:begin"));
    EXPECT_TRUE(host.isRoutineRunning("Wait"));
}

TEST_F(RoutineTest, TimedWaitEndsOnTheFirstFrameAtOrPastItsTime) {
    host.startRoutine(host.timed("a", 0.5));
    frames(29, 1.0f / 60);  // 0.483 s
    EXPECT_THAT(host.steps, ElementsAre("a:begin"));
    frames(1, 1.0f / 60);  // 0.5 s
    EXPECT_THAT(host.steps, ElementsAre("a:begin", "a:end"));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameNeverResumeInTheFrameThatStartedThem) {
    host.startRoutine(host.timed("zero", 0));
    host.startRoutine(host.everyFrame("f", 3));
    EXPECT_THAT(host.steps, ElementsAre("zero:begin", "f:0"));
    engine.frame(1.0f / 60);
    EXPECT_THAT(host.steps, ElementsAre("zero:begin", "f:0", "zero:end", "f:1"));
}

TEST_F(RoutineTest, NamedStartReplacesTheRunningOneButAnonymousStartsRunSideBySide) {
    host.startRoutine("Pop", host.timed("first", 1));
    host.startRoutine("Pop", host.timed("second", 1));
    host.startRoutine(host.timed("x", 1));
    host.startRoutine(host.timed("y", 1));
    // The second "Pop" took the place of the first, leaving it, x and y. That is why first:end is
    // absent from the journal below.
    EXPECT_EQ(host.runningRoutineCount(), 3);
    frames(61);
    EXPECT_THAT(host.steps, ElementsAre("first:begin", "second:begin", "x:begin", "y:begin", "second:end",
                                        "x:end", "y:end"));
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    host.startRoutine("A", host.timed("a", 0.1));
    host.startRoutine("B", host.timed("b", 0.1));
    host.stopRoutine("A");
    EXPECT_FALSE(host.isRoutineRunning("A"));
    frames(10);
    EXPECT_THAT(host.steps, ElementsAre("a:begin", "b:begin", "b:end"));
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponent) {
    host.startRoutine("A", host.timed("a", 0.1));
    host.startRoutine(host.everyFrame("f", 100));
    host.stopAllRoutines();
    EXPECT_EQ(host.runningRoutineCount(), 0);
    frames(10);
    EXPECT_THAT(host.steps, ElementsAre("a:begin", "f:0"));
}

TEST_F(RoutineTest, RoutinesDieWhenTheirObjectIsDeactivatedAndDoNotComeBack) {
    host.startRoutine("A", host.timed("a", 0.1));
    host.object().setActive(false);
    EXPECT_EQ(host.runningRoutineCount(), 0);
    host.object().setActive(true);
    frames(10);
    EXPECT_THAT(host.steps, ElementsAre("a:begin"));
}

TEST_F(RoutineTest, RoutinesDieWhenTheirObjectIsDestroyed) {
    // The host reference is unusable once the object is gone, so the test keeps a handle, which
    // can be asked whether its target still exists.
    Handle<Host> h = &host;
    host.startRoutine(host.everyFrame("f", 100));
    scene().destroy(host.object());
    // Checked before any frame runs: the routines end inside destroy itself, while the handle is
    // tested after the next frame.
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    frames(1);
    EXPECT_FALSE(h);
}

TEST_F(RoutineTest, StartOnAnInactiveObjectIsRefused) {
    host.object().setActive(false);
    // Calling timed only creates the coroutine, and its body waits for startRoutine to run it. A
    // refused start therefore leaves no a:begin.
    RoutineHandle r = host.startRoutine("A", host.timed("a", 0.1));
    EXPECT_FALSE(engine.routines().running(r));
    EXPECT_TRUE(host.steps.empty()) << "not even the first step runs";
}

TEST_F(RoutineTest, NothingScaledResumesAtTimeScaleZeroButUnscaledWaitsDo) {
    host.startRoutine(host.timed("a", 0));
    host.startRoutine(host.everyFrame("f", 5));
    host.startRoutine(host.unscaled(0.5));
    // Set after the starts, so all three are already waiting. Even the zero-second wait is held,
    // since it needs a frame in which scaled time runs.
    engine.time().setTimeScale(0);
    frames(60);
    EXPECT_THAT(host.steps, ElementsAre("a:begin", "f:0", "unscaled:end"));
    engine.time().setTimeScale(1);
    frames(1);
    EXPECT_THAT(host.steps, ElementsAre("a:begin", "f:0", "unscaled:end", "a:end", "f:1"));
}

TEST_F(RoutineTest, WaitForResumesOnceTheOtherRoutineHasEnded) {
    RoutineHandle inner = host.startRoutine(host.timed("inner", 0.1));
    host.startRoutine(host.waiter(inner));
    frames(5, 1.0f / 60);
    EXPECT_THAT(host.steps, ElementsAre("inner:begin"));
    frames(1,
           1.0f / 60);  // 0.1 s: inner ends, and the waiter, later in start order, follows in the same pass
    EXPECT_THAT(host.steps, ElementsAre("inner:begin", "inner:end", "waiter:end"));
}

TEST_F(RoutineTest, WaitForARoutineThatStartedLaterResumesTheFrameAfter) {
    RoutineHandle inner{};
    host.startRoutine(host.waiter(inner));  // an empty handle: already over
    // Waiting on something already over still suspends: the waiter resumes in the next frame, not
    // inside its start call.
    EXPECT_TRUE(host.steps.empty());
    frames(1);
    EXPECT_THAT(host.steps, ElementsAre("waiter:end"));
}

TEST_F(RoutineTest, ARoutineMayRestartItsOwnNameFromInsideItself) {
    host.startRoutine("Self", host.restartsItself());
    EXPECT_THAT(host.steps, ElementsAre("self:0", "self:1", "self:2"));
    EXPECT_EQ(host.runningRoutineCount(), 1) << "each restart replaced the one before";
    frames(2);
    EXPECT_THAT(host.steps, ElementsAre("self:0", "self:1", "self:2", "self:resumed"));
}

TEST_F(RoutineTest, ARoutineStartedOnAnotherComponentBelongsToThatComponent) {
    Host& other = scene().create("Other").add<Host>();
    // The coroutine's body belongs to host, so its steps land in host's journal, but its lifetime
    // follows other, the component that started it. Deactivating other therefore ends it while
    // host stays active.
    other.startRoutine("Select", host.timed("borrowed", 0.1));
    EXPECT_TRUE(other.isRoutineRunning("Select"));
    EXPECT_FALSE(host.isRoutineRunning("Select"));
    other.object().setActive(false);
    frames(10);
    EXPECT_THAT(host.steps, ElementsAre("borrowed:begin"));
}

TEST_F(RoutineTest, StoppedHandleReadsAsNotRunningEvenAfterItsSlotIsReused) {
    RoutineHandle first = host.startRoutine(host.timed("a", 1));
    host.stopRoutine(first);
    RoutineHandle second = host.startRoutine(host.timed("b", 1));
    // A handle has to identify one particular start and not just a storage slot, or the first
    // would read as running once the second took its place.
    EXPECT_FALSE(engine.routines().running(first));
    EXPECT_TRUE(engine.routines().running(second));
    host.stopRoutine(first);  // stale: must not stop the new one
    EXPECT_TRUE(engine.routines().running(second));
}

}  // namespace
}  // namespace precinct::testing
