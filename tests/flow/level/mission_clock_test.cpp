#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"

namespace precinct::testing {
namespace {

class MissionClockTest : public PlaySceneTest {
protected:
    MissionClockTest() {
        loadMission(1);
        frames(1);
    }
    // Runs one frame that leaves `remaining` seconds on the clock.
    void runTo(float remaining) {
        manager().time = remaining + kFrame;
        frames(1);
    }
};

struct ClockCase {
    float remaining;
    const char* shows;
};

// Whole minutes, then the rest of the minute rounded to a whole second: so 59.7 s reads "0:60".
const ClockCase kClockTexts[] = {
    {125.3f, "2:5"},
    {59.7f, "0:60"},
    {600.2f, "10:0"},
    {0.4f, "0:0"},
};

class ClockTextTest : public MissionClockTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTextTest, ShowsMinutesAndRoundedSeconds) {
    runTo(GetParam().remaining);
    EXPECT_EQ(manager().Timertext->text, GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P(Times, ClockTextTest, ::testing::ValuesIn(kClockTexts));

TEST_F(MissionClockTest, RunningOutFailsTheMission) {
    const std::size_t mark = eventMark();
    manager().time = 0.05f;
    frames(4);
    EXPECT_EQ(manager().outcome, MissionOutcome::Failed);
    EXPECT_TRUE(shown("Fail_Penal"));
    EXPECT_FALSE(shown("_touchCanvas"));
    EXPECT_FALSE(shown("Touch_penal"));
    EXPECT_FALSE(shown("_pauseButton"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    const auto requests = adRequestsSince(mark);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], "service.initialise");
    EXPECT_EQ(requests[1], "showInterstitial");
}

TEST_F(MissionClockTest, FailureAsksTheServiceWithoutConsent) {
    manager().time = 0.01f;
    frames(1);
    EXPECT_EQ(lastAdDetail("service.initialise"), "no-consent");
}

struct FailOnceCase {
    const char* name;
    int mission;
    float remaining;  // put on the clock after the first frame; below 0 leaves it alone
    bool landsOnZero;
};

const FailOnceCase kFailOnce[] = {
    {"RunsOut", 1, 0.01f, false},
    // Equal steps can land exactly on 0, and every later frame at time scale 0 steps by 0.
    {"LandsExactlyOnZero", 1, PlaySceneTest::kFrame, true},
    // No row applies: the clock starts at 0 and fails in the first frame, which may step by 0.
    {"MissionOutOfRange", 21, -1, false},
};

class FailOnceTest : public PlaySceneTest, public ::testing::WithParamInterface<FailOnceCase> {};

TEST_P(FailOnceTest, NothingMoreHappensAfterTheFailure) {
    const FailOnceCase& c = GetParam();
    loadMission(c.mission);
    frames(1);
    if (c.remaining >= 0) manager().time = c.remaining;
    frames(1);
    ASSERT_TRUE(shown("Fail_Penal"));
    if (c.landsOnZero) {
        ASSERT_EQ(manager().time, 0.0f);
    }
    const std::size_t inits = adRequests("service.initialise");
    const std::size_t shows = adRequests("showInterstitial");
    frames(30);
    EXPECT_EQ(adRequests("service.initialise"), inits);
    EXPECT_EQ(adRequests("showInterstitial"), shows);
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, FailOnceTest, ::testing::ValuesIn(kFailOnce),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionClockTest, AWonMissionIsNotFailedByTheClock) {
    ASSERT_TRUE(manager().settleOutcome(MissionOutcome::Won));
    manager().time = 0.01f;
    frames(10);
    EXPECT_EQ(manager().outcome, MissionOutcome::Won);
    EXPECT_FALSE(shown("Fail_Penal"));
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
}

TEST_F(MissionClockTest, TheFirstOutcomeStands) {
    EXPECT_TRUE(manager().settleOutcome(MissionOutcome::Failed));
    EXPECT_FALSE(manager().settleOutcome(MissionOutcome::Won));
    EXPECT_EQ(manager().outcome, MissionOutcome::Failed);
    EXPECT_FALSE(shown("_pauseButton"));
}

}  // namespace
}  // namespace precinct::testing
