// Which routine a character runs: guarding, patrolling back and forth, hunting, and staying inert off
// the mesh.
#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/event_log.h"

#include "ai_fixture.h"

namespace precinct::testing {
namespace {

// SetUp builds the mesh before the test body runs, so characters added there find it ready. A test
// that wants the player near calls placePlayer again.
class AiRoutineTest : public AiTest {
protected:
    void SetUp() override {
        buildMesh();
        placePlayer({-40.0f, -40.0f});  // out of every character's ranges
    }
    // A waypoint group with its points in child order.
    SceneObject& route(std::initializer_list<glm::vec2> points) {
        SceneObject& group = scene().create("Route");
        // The vec2's y becomes the world z. Points become children in list order, and the tests
        // rely on that when they look up group.child(i).
        for (glm::vec2 p : points) scene().create("Point", &group).transform.setPosition({p.x, 0.0f, p.y});
        return group;
    }
};

TEST_F(AiRoutineTest, WithoutARouteGuardsItsSpot) {
    AI& ai = addNpc({5.0f, 0.0f, 5.0f});
    seconds(1.0f);
    EXPECT_TRUE(ai.isRoutineRunning("StandWatch"));
    EXPECT_FALSE(ai.isRoutineRunning("Patrol"));
    // The bound is the character's own pickNextDestDist, not a fixed number, so the check follows
    // that setting.
    EXPECT_LT(flatDistance(ai.transform().position(), {5.0f, 0.0f, 5.0f}), ai.pickNextDestDist);
}

TEST_F(AiRoutineTest, StandWatchGuardsEvenWithARoute) {
    SceneObject& group = route({{10.0f, 0.0f}, {10.0f, 10.0f}});
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        a.waypointGroup = group.handle();
        a.standWatch = true;
    });
    seconds(1.0f);
    EXPECT_TRUE(ai.isRoutineRunning("StandWatch"));
}

// Waypoint numbers count from 1; 0 or one past the end gives no patrol start.
struct FirstWaypointCase {
    const char* name;
    int firstWaypoint;
    bool patrols;
};
// The route in this test has two points, so 2 is the last valid number and 3 is one past the end.
const FirstWaypointCase kFirstWaypoints[] = {
    {"First", 1, true}, {"Second", 2, true}, {"Zero", 0, false}, {"PastTheEnd", 3, false}};

class FirstWaypointTest : public AiRoutineTest, public ::testing::WithParamInterface<FirstWaypointCase> {};

TEST_P(FirstWaypointTest, StartsAPatrolOnlyAtAnExistingWaypoint) {
    SceneObject& group = route({{10.0f, 0.0f}, {10.0f, 10.0f}});
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        a.waypointGroup = group.handle();
        a.firstWaypoint = GetParam().firstWaypoint;
    });
    seconds(1.0f);
    // The two checks are opposites: a number without a waypoint must fall back to guarding, not
    // leave the character without a routine.
    EXPECT_EQ(ai.isRoutineRunning("Patrol"), GetParam().patrols);
    EXPECT_EQ(ai.isRoutineRunning("StandWatch"), !GetParam().patrols);
    if (GetParam().patrols) {
        // Waypoint 2 is child 1, as children count from 0. The nearest point is 10 m off, too far
        // to reach in one second even at a 6 m/s run, so curWayPoint still holds the starting one.
        EXPECT_EQ(ai.curWayPoint.get(), group.child(GetParam().firstWaypoint - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Patrol, FirstWaypointTest, ::testing::ValuesIn(kFirstWaypoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiRoutineTest, PatrolWalksTheRouteBackAndForth) {
    SceneObject& group = route({{6.0f, 0.0f}, {6.0f, 8.0f}, {-2.0f, 8.0f}});
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        a.waypointGroup = group.handle();
        a.walkOnPatrol = false;  // run, so the route takes seconds, not half a minute
    });
    // Waypoints visited, in order, as curWayPoint moves on.
    std::vector<int> visited;
    // Stops at six waypoints or after 2000 steps. A character that stalls therefore fails on a
    // short list instead of hanging the test.
    for (int i = 0; i < 40 * 50 && visited.size() < 6; ++i) {
        steps(1);
        const SceneObject* point = ai.curWayPoint.get();
        int index = -1;
        for (std::size_t c = 0; c < group.children().size(); ++c)
            if (group.child(c) == point) index = static_cast<int>(c);
        // The target is read after every step but recorded only when it changes, so a waypoint
        // held for many steps counts once. An index of -1, when curWayPoint is empty or not in
        // this group, is skipped.
        if (index >= 0 && (visited.empty() || visited.back() != index)) visited.push_back(index);
    }
    const std::vector<int> expected{0, 1, 2, 1, 0, 1};
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(ai.isRoutineRunning("Patrol"));
}

// One call of PickNextWaypoint: index is the child it is at, next the child returned, and
// backwards and backwardsAfter are countBackwards before and after. With 3 points, going forward
// from index 2 finds no child 3, so the answer is 1 and the flag turns true.
struct NextWaypointCase {
    const char* name;
    int points;
    int index;
    bool backwards;
    int next;
    bool backwardsAfter;
};
const NextWaypointCase kNextWaypoints[] = {
    {"ForwardInTheMiddle", 3, 0, false, 1, false}, {"ForwardAtTheEnd", 3, 2, false, 1, true},
    {"BackwardInTheMiddle", 3, 1, true, 0, true},  {"BackwardAtTheStart", 3, 0, true, 1, false},
    {"TwoPointsAlternate", 2, 1, false, 0, true},
};

class NextWaypointTest : public AiRoutineTest, public ::testing::WithParamInterface<NextWaypointCase> {};

// Calls the method directly, without running any frames, so the points need no positions and the
// character no mesh. The direction is kept in countBackwards on the character, which is why the
// flag is checked along with the returned index.
TEST_P(NextWaypointTest, ReversesAtBothEnds) {
    const NextWaypointCase& c = GetParam();
    SceneObject& group = scene().create("Route");
    for (int i = 0; i < c.points; ++i) scene().create("Point", &group);
    AI& ai = scene().create("Walker").add<AI>();
    ai.waypointGroup = group.handle();
    ai.countBackwards = c.backwards;
    EXPECT_EQ(ai.PickNextWaypoint(c.index), c.next);
    EXPECT_EQ(ai.countBackwards, c.backwardsAfter);
}

INSTANTIATE_TEST_SUITE_P(Patrol, NextWaypointTest, ::testing::ValuesIn(kNextWaypoints),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiRoutineTest, PatrolOnceGuardsTheLastWaypoint) {
    SceneObject& group = route({{5.0f, 0.0f}, {5.0f, 6.0f}});
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        a.waypointGroup = group.handle();
        a.patrolOnce = true;
        a.walkOnPatrol = false;
    });
    // The way is 5 m to the first point and 6 m to the second, about 2 s at a 6 m/s run, so ten
    // seconds leave plenty of time to arrive and settle.
    seconds(10.0f);
    EXPECT_TRUE(ai.isRoutineRunning("StandWatch"));
    EXPECT_FALSE(ai.isRoutineRunning("Patrol"));
    // Guarding works from startPosition, which must now be the last waypoint exactly. The
    // character itself only has to stop near it, hence the tolerance in the next check.
    EXPECT_EQ(ai.startPosition, group.child(1)->transform.position());
    EXPECT_LT(flatDistance(ai.transform().position(), {5.0f, 0.0f, 6.0f}), ai.pickNextDestDist);
}

TEST_F(AiRoutineTest, FootstepsSoundOnlyWhileItMoves) {
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        a.footSteps = {AudioClip::make("step", 0.2f)};
        a.walkStepTime = 0.5f;
    });
    seconds(3.0f);
    EXPECT_EQ(engine.events().count("sound", "step"), 0u);  // guarding its own spot
    ai.GoToPosition({0.0f, 0.0f, 12.0f}, false);            // not ordered to run: it walks
    seconds(4.0f);
    // A step as it sets off and one every walkStepTime after: 8 in 4 s, give or take the pass it
    // starts on and the agent's acceleration.
    const std::size_t steps = engine.events().count("sound", "step");
    EXPECT_GE(steps, 6u);
    EXPECT_LE(steps, 9u);
}

TEST_F(AiRoutineTest, TheModelTurnsToItsMovingYawWhileItMoves) {
    // At 6 m/s the 20 m take over 3 s, so the character is still on its way when the yaw is read
    // after 2 s.
    SceneObject& group = route({{0.0f, 20.0f}});
    SceneObject* model = nullptr;
    AI& ai = addNpc({0.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) {
        model = &scene().create("Model", &a.object());
        a.objectWithAnims = model->handle();
        a.waypointGroup = group.handle();
        a.movingYaw = 90.0f;
        a.idleYaw = 0.0f;
    });
    seconds(2.0f);  // at most 180 degrees a second: there within half a second of setting off
    EXPECT_NEAR(ai.yawAmt, 90.0f, 1e-3f);
    // The yaw is local to the character, so the direction it walks in does not enter into it.
    EXPECT_NEAR(model->transform.localEulerAngles().y, 90.0f, 0.01f);
}

TEST_F(AiRoutineTest, AHunterRunsAtThePlayerFromAcrossTheMap) {
    // Overrides the place from SetUp. The two are 60 m apart, twice the attackRange of 30, so the
    // target has to come from huntPlayer and not from the search or from sight.
    placePlayer({-30.0f, 0.0f});
    AI& ai = addNpc({30.0f, 0.0f, 0.0f}, 0.0f, [](AI& a) { a.huntPlayer = true; });
    seconds(0.5f);
    EXPECT_TRUE(ai.isRoutineRunning("AttackTarget"));
    // The callback sets no faction, so the 2 comes from the character itself when it is a hunter.
    EXPECT_EQ(ai.factionNum, 2);
    EXPECT_EQ(ai.target, rig.player);
    const float before = flatDistance(ai.transform().position(), playerPosition());
    seconds(3.0f);
    // Running at 6 m/s for most of 3 s.
    EXPECT_LT(flatDistance(ai.transform().position(), playerPosition()), before - 12.0f);
    EXPECT_TRUE(ai.isRoutineRunning("AttackTarget"));
}

// huntPlayer is set while StandWatch is already running, so the routine has to notice the change
// and end. Both checks are needed, as a guard left running beside the attack would pass the second
// alone.
TEST_F(AiRoutineTest, StandWatchHandsOverWhenTheCharacterTurnsHunter) {
    AI& ai = addNpc({5.0f, 0.0f, 5.0f});
    seconds(1.0f);
    ASSERT_TRUE(ai.isRoutineRunning("StandWatch"));
    ai.huntPlayer = true;
    seconds(1.0f);
    EXPECT_FALSE(ai.isRoutineRunning("StandWatch"));
    EXPECT_TRUE(ai.isRoutineRunning("AttackTarget"));
}

TEST_F(AiRoutineTest, OffTheMeshItLogsOnceAndStaysInert) {
    // Counted before the character is added, so a line logged while it is being set up is
    // included. Two seconds of steps must add no more than that one.
    const std::size_t before = logLines();
    AI& ai = addNpc({kFloorHalf + 20.0f, 0.0f, 0.0f});
    seconds(2.0f);
    EXPECT_EQ(logLines(), before + 1);
    EXPECT_EQ(ai.runningRoutineCount(), 0);
}

}  // namespace
}  // namespace precinct::testing

namespace precinct::testing {
namespace {

// One scene run on its own engine: a hunter and two patrolling characters of hostile factions.
struct MeleeRun : AiTest {
    // googletest declares TestBody pure virtual, so this empty body is what lets the struct be
    // created as a plain local object. SetUp is not called on such an object, so play prepares
    // everything itself.
    void TestBody() override {}
    std::vector<glm::vec3> play() {
        // The wall goes up before the mesh is built, so that the mesh takes it in. It stands on
        // the straight line between the hunter and the player.
        wall({0.0f, 8.0f}, {8.0f, 3.0f, 0.5f});
        buildMesh();
        placePlayer({0.0f, 0.0f});
        SceneObject& group = scene().create("Route");
        scene().create("A", &group).transform.setPosition({12.0f, 0.0f, 12.0f});
        scene().create("B", &group).transform.setPosition({-12.0f, 0.0f, 12.0f});
        // A braced list is evaluated from left to right, so the characters are added, and their
        // state is later compared, in the same order in both runs.
        std::vector<AI*> npcs{
            &addNpc({0.0f, 0.0f, 20.0f}, 180.0f, [](AI& a) { a.huntPlayer = true; }),
            &addNpc({12.0f, 0.0f, 14.0f}, 0.0f, [&](AI& a) { a.waypointGroup = group.handle(); }),
            &addNpc({-12.0f, 0.0f, 14.0f}, 0.0f,
                    [&](AI& a) {
                        a.factionNum = 3;
                        a.waypointGroup = group.handle();
                        // Waypoint 2 is B, 2 m from where this character stands.
                        a.firstWaypoint = 2;
                    }),
        };
        seconds(6.0f);
        std::vector<glm::vec3> state;
        for (AI* ai : npcs) {
            state.push_back(ai->transform().position());
            state.push_back(ai->transform().forward());
            // Packs three scalars into one vector, the two yes-or-no values as 1 or 0, so that a
            // single vector comparison covers them. Each character gives three entries, nine in
            // all.
            state.push_back({ai->attackTime, static_cast<float>(ai->target ? 1 : 0), ai->targetVisible});
        }
        return state;
    }
};

TEST(AiDeterminism, TheSameSceneTwiceEndsInTheSameState) {
    std::vector<glm::vec3> first, second;
    {
        // The inner scope destroys the first run before the second is built, so the two never
        // exist together.
        MeleeRun run;
        first = run.play();
    }
    {
        MeleeRun run;
        second = run.play();
    }
    // Exact equality on purpose: a tolerance would hide small differences between the runs.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace precinct::testing
