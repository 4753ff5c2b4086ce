/*
 * Drives navigation agents over small generated meshes and checks where they stand, how far they
 * still have to go and how they turn. A test builds a mesh, adds an agent, which looks for its
 * place on the mesh as it is added, gives it a destination and then steps the engine frame by
 * frame. Path, status and remaining distance are read straight after a call, while position,
 * velocity and yaw need frames to change. The agents share one navigation service, so a later
 * build, origin shift or scene load acts on agents that already exist.
 */
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "nav_fixture.h"

namespace precinct::testing {
namespace {

// Taken as the length of one step of frames(): the moving target, the turn limit and the one-frame
// travel tolerances are all worked out from it.
constexpr float kFrame = 1.0f / 60.0f;

class NavAgentTest : public NavTest {
protected:
    // Builds the 20 x 20 m ground centred on the origin. A failed ASSERT here keeps the test body
    // from running, so tests can count on a mesh; those that need another shape call build again,
    // which replaces this one.
    void SetUp() override { ASSERT_TRUE(nav.build(groundOnly())); }
    // The mesh may lie up to one cell height off the true surface, so heights are compared with
    // this and not exactly.
    float groundTolerance() const { return nav.settings.cellHeight + 1e-4f; }
};

TEST_F(NavAgentTest, EnablingNearTheMeshPutsTheObjectOnIt) {
    // Starts 0.8 m above the ground to show that placement snaps the height while x and z stay as
    // given.
    NavAgent& agent = agentAt({2, 0.8f, -3});
    EXPECT_TRUE(agent.isOnNavMesh());
    const glm::vec3 p = agent.transform().position();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.z, -3);
    EXPECT_NEAR(p.y, 0, groundTolerance());
}

struct FarCase {
    const char* name;
    glm::vec3 at;
};

// One case for each way to be out of reach: sideways and far, straight above the ground, and just
// past the limit. The last lies reach + 0.5 m from the ground's edge at x = 10, and further still
// from the mesh, which ends an agent radius inside that edge.
const FarCase kFarCases[] = {
    {"Beside", {100, 0, 100}},
    {"Above", {0, 30, 0}},
    {"JustBeyondReach", {10 + Navigation::kPlacementReach.x + 0.5f, 0, 0}},
};

class FarFromTheMeshTest : public NavAgentTest, public ::testing::WithParamInterface<FarCase> {};

TEST_P(FarFromTheMeshTest, ReportsOffTheMeshAndStaysPut) {
    const glm::vec3 at = GetParam().at;
    NavAgent& agent = agentAt(at);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({0, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    // Half a second of updates must neither pull the agent to the mesh nor drift it, hence the
    // exact comparison of positions below.
    frames(30);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), at);
    EXPECT_EQ(agent.velocity(), glm::vec3(0));
}

// The names become part of the test names, so gtest needs them unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Places, FarFromTheMeshTest, ::testing::ValuesIn(kFarCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavAgentTest, PathAndRemainingDistanceAreReadyRightAfterSettingADestination) {
    NavAgent& agent = agentAt({-6, 0, -2});
    const glm::vec3 target{5, 0, 4};
    ASSERT_TRUE(agent.setDestination(target));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Complete);
    EXPECT_EQ(agent.destination(), target);
    // Open ground: the path is the straight line.
    EXPECT_NEAR(agent.remainingDistance(), horizontalDistance(agent.transform().position(), target), 0.01f);
}

TEST_F(NavAgentTest, ATargetFollowedEveryFrameIsReachedAndMeasuredAfterEverySet) {
    NavAgent& agent = agentAt({-8, 0, -8});
    // The target gains 1.5 / 60 = 0.025 m a frame, so its 12 m take 480 frames; the remaining 120
    // or so let the agent catch up with it at rest.
    for (int i = 0; i <= 600; ++i) {
        // The target walks at 1.5 m/s from (6, 0, -6) to (6, 0, 6), then waits there.
        const glm::vec3 target{6, 0, std::min(-6.0f + 1.5f * kFrame * static_cast<float>(i), 6.0f)};
        ASSERT_TRUE(agent.setDestination(target));
        // Measured before the frame runs, so the distance must already belong to the new target
        // and not to the one set a frame earlier.
        ASSERT_NEAR(agent.remainingDistance(), horizontalDistance(agent.transform().position(), target),
                    0.02f)
            << "frame " << i;
        frames(1);
    }
    EXPECT_LT(horizontalDistance(agent.transform().position(), {6, 0, 6}), 0.1f);
}

TEST_F(NavAgentTest, DestinationFarFromTheMeshGivesNoPath) {
    NavAgent& agent = agentAt({0, 0, 0});
    EXPECT_FALSE(agent.setDestination({60, 0, 0}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
}

TEST_F(NavAgentTest, AnUnreachableDestinationGivesAPartialPathToTheNearestReachablePoint) {
    NavGeometry g = groundOnly();
    addGround(g, {30, 0}, 3);  // an island 17 m off the main ground
    ASSERT_TRUE(nav.build(g));
    NavAgent& agent = agentAt({0, 0, 0});
    // Makes sure the island has mesh of its own. Without it the destination would be refused
    // outright, as in the test above, and not give a partial path.
    ASSERT_TRUE(nav.nearestPoint({30, 0, 0}));
    ASSERT_TRUE(agent.setDestination({30, 0, 0}));
    EXPECT_EQ(agent.pathStatus(), NavPathStatus::Partial);
    frames(600);
    // It ends at the near edge of the main ground, which stops an agent radius short of x = 10.
    const glm::vec3 p = agent.transform().position();
    EXPECT_GT(p.x, 10.0f - agent.radius - 1.0f);
    EXPECT_LT(p.x, 10.0f);
    EXPECT_LT(glm::length(agent.velocity()), 0.1f);
}

// A wall across the ground with a way round its +X end; the agent starts on one side and is sent
// straight through it to the other.
struct WallCase {
    const char* name;
    float thickness;
};

const WallCase kWallCases[] = {{"Thick", 0.5f}, {"ThinnerThanACell", 0.05f}};

class RoundAWallTest : public NavAgentTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(RoundAWallTest, ReachesADestinationBehindAWallByGoingRoundIt) {
    const float t = GetParam().thickness;
    constexpr float wallEnd = 6.0f;  // the wall runs from x = -10 to here along z = 0
    NavGeometry g = groundOnly();
    // Centre x = (6 - 10) / 2 = -2 and half-width (6 + 10) / 2 = 8 make the wall span x = -10 to
    // 6, which leaves 4 m of ground open at the +X end.
    g.addBox({(wallEnd - 10.0f) / 2, 1.5f, 0}, {(wallEnd + 10.0f) / 2, 1.5f, t / 2});
    ASSERT_TRUE(nav.build(g));
    NavAgent& agent = agentAt({0, 0, -5});
    const glm::vec3 target{0, 0, 5};
    ASSERT_TRUE(agent.setDestination(target));
    // Any way round passes x >= wallEnd while crossing the wall's line.
    EXPECT_GE(agent.remainingDistance(), 2 * std::hypot(wallEnd, 5 - t / 2));

    // Sampled once a frame by the condition below, and kept with |= so that one bad frame is
    // remembered to the end of the run.
    bool crossedTheWall = false;
    const bool arrived = runUntil(
        [&] {
            const glm::vec3 p = agent.transform().position();
            // Inside the wall means short of its end and within half its thickness of z = 0;
            // passing z = 0 beyond x = 6 is the way round and does not count.
            crossedTheWall |= p.x < wallEnd && std::abs(p.z) < t / 2;
            return horizontalDistance(p, target) < 0.1f;
        },
        1200);
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(crossedTheWall);
}

INSTANTIATE_TEST_SUITE_P(Walls, RoundAWallTest, ::testing::ValuesIn(kWallCases),
                         [](const auto& info) { return std::string(info.param.name); });

class StoppingDistanceTest : public NavAgentTest, public ::testing::WithParamInterface<float> {};

TEST_P(StoppingDistanceTest, BrakesToAStopAtItsStoppingDistance) {
    NavAgent& agent = agentAt({-8, 0, 0});
    agent.stoppingDistance = GetParam();
    const glm::vec3 target{8, 0, 0};
    ASSERT_TRUE(agent.setDestination(target));
    // Gets the agent moving first. runUntil tests its condition before running a frame, so an
    // agent still at rest would count as having already braked.
    frames(10);
    ASSERT_TRUE(runUntil([&] { return glm::length(agent.velocity()) < 1e-4f; }, 900));
    // Braking is planned per frame, so it may end up to one frame's travel either side.
    const float tolerance = agent.speed * kFrame + 0.01f;
    // With the target at x = 8, a stopping distance of 2 should leave the agent near x = 6, its
    // path still held.
    EXPECT_NEAR(agent.remainingDistance(), GetParam(), tolerance);
    EXPECT_NEAR(horizontalDistance(agent.transform().position(), target), GetParam(), tolerance);
    EXPECT_TRUE(agent.hasPath());
}

// Left to gtest's numbered names, since a printed value such as 0.5 holds a dot, which test names
// may not.
INSTANTIATE_TEST_SUITE_P(Distances, StoppingDistanceTest, ::testing::Values(0.5f, 2.0f, 4.0f));

TEST_F(NavAgentTest, StoppingHoldsThePathAndResumingWalksOnToTheDestination) {
    NavAgent& agent = agentAt({-8, 0, 0});
    const glm::vec3 target{8, 0, 0};
    ASSERT_TRUE(agent.setDestination(target));
    frames(60);
    agent.isStopped = true;
    // Waits for a velocity of exactly zero, so that the held position taken next is final and not
    // a point on the braking distance.
    ASSERT_TRUE(runUntil([&] { return glm::length(agent.velocity()) == 0.0f; }, 300));
    const glm::vec3 held = agent.transform().position();
    frames(60);
    EXPECT_LT(glm::length(agent.transform().position() - held), 1e-4f);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.remainingDistance(), horizontalDistance(held, target), 0.01f);

    agent.isStopped = false;
    EXPECT_TRUE(
        runUntil([&] { return horizontalDistance(agent.transform().position(), target) < 0.1f; }, 900));
}

TEST_F(NavAgentTest, ResettingThePathBrakesToAStop) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    frames(60);
    agent.resetPath();
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    EXPECT_TRUE(runUntil([&] { return glm::length(agent.velocity()) == 0.0f; }, 300));
    // Still short of halfway, so the agent braked near where it was and did not walk on to the old
    // destination.
    EXPECT_LT(agent.transform().position().x, 0.0f);
}

TEST_F(NavAgentTest, NothingMovesWhileTheTimeScaleIsZero) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    frames(20);
    engine.time().setTimeScale(0);
    // Taken while the agent is in mid-walk, so any movement during the pause would show in the
    // exact comparison.
    const glm::vec3 paused = agent.transform().position();
    frames(60);
    EXPECT_EQ(agent.transform().position(), paused);
    engine.time().setTimeScale(1);
    frames(5);
    EXPECT_GT(agent.transform().position().x, paused.x);
}

TEST_F(NavAgentTest, WarpMovesTheAgentOntoTheMeshAndKeepsItsDestination) {
    NavAgent& agent = agentAt({-8, 0, 0});
    const glm::vec3 target{8, 0, 0};
    ASSERT_TRUE(agent.setDestination(target));
    ASSERT_TRUE(agent.warp({4, 1.0f, 6}));
    const glm::vec3 p = agent.transform().position();
    EXPECT_FLOAT_EQ(p.x, 4);
    EXPECT_FLOAT_EQ(p.z, 6);
    EXPECT_NEAR(p.y, 0, groundTolerance());
    EXPECT_TRUE(agent.hasPath());
    // No frame has run since the warp: the path must already start from the new place.
    EXPECT_NEAR(agent.remainingDistance(), horizontalDistance(p, target), 0.01f);
}

TEST_F(NavAgentTest, WarpOutOfReachOfTheMeshFailsAndChangesNothing) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    const glm::vec3 before = agent.transform().position();
    // 190 m past the ground's edge. A failed warp must leave position, path and place on the mesh
    // as they were.
    EXPECT_FALSE(agent.warp({200, 0, 0}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.transform().position(), before);
}

TEST_F(NavAgentTest, APositionWrittenByOtherCodeIsTakenAsAWarp) {
    NavAgent& agent = agentAt({-8, 0, 0});
    const glm::vec3 target{8, 0, 0};
    ASSERT_TRUE(agent.setDestination(target));
    frames(30);
    // Writes the transform directly, not through warp(); the agent has to notice the change at its
    // next update.
    agent.transform().setPosition({0, 0, 7});
    frames(1);
    const glm::vec3 p = agent.transform().position();
    // The same frame may also walk a step towards the target, so one frame's travel is allowed.
    EXPECT_LT(horizontalDistance(p, {0, 0, 7}), agent.speed * kFrame + 1e-3f) << "not pulled back";
    EXPECT_TRUE(agent.hasPath());
    EXPECT_TRUE(
        runUntil([&] { return horizontalDistance(agent.transform().position(), target) < 0.1f; }, 900));
}

TEST_F(NavAgentTest, AnOffMeshAgentMovedNearTheMeshJoinsIt) {
    NavAgent& agent = agentAt({40, 0, 0});
    ASSERT_FALSE(agent.isOnNavMesh());
    agent.transform().setPosition({3, 0.5f, 3});
    frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

// Yaw in degrees, from -180 to 180: facing +Z gives 0, and facing +X gives atan2(1, 0) = 90.
float yawOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(NavAgentTest, TurnsTowardsItsMotionNoFasterThanItsAngularSpeed) {
    NavAgent& agent = agentAt({-8, 0, 0});
    agent.angularSpeed = 90;
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));  // along +X: a yaw of 90 from facing +Z
    for (int i = 1; i <= 30; ++i) {
        frames(1);
        // At 90 degrees a second the limit is 1.5 degrees a frame, so at most 45 after the 30
        // frames checked here. The full quarter turn needs 60 frames; the 60 run after this loop
        // leave room to spare.
        EXPECT_LE(yawOf(agent.transform()), agent.angularSpeed * kFrame * static_cast<float>(i) + 1e-3f);
    }
    frames(60);
    EXPECT_NEAR(yawOf(agent.transform()), 90, 1.0f);
}

TEST_F(NavAgentTest, WithoutUpdateRotationTheGameOwnsTheRotation) {
    NavAgent& agent = agentAt({-8, 0, 0});
    agent.updateRotation = false;
    // A yaw of 200 points well away from the +X walk, so any turning by the agent would change it.
    agent.transform().setRotation(eulerToQuat({0, 200, 0}));
    const glm::quat turned = agent.transform().rotation();
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    frames(60);
    EXPECT_GT(agent.transform().position().x, -6.0f);
    EXPECT_EQ(agent.transform().rotation(), turned);
}

TEST_F(NavAgentTest, AStandingAgentLeavesTheRotationTheGameGivesIt) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    frames(60);
    agent.isStopped = true;
    // The agent turns while it moves, so it must be fully at rest before the game's own rotation
    // is given.
    ASSERT_TRUE(runUntil([&] { return glm::length(agent.velocity()) == 0.0f; }, 300));
    agent.transform().setRotation(eulerToQuat({0, -45, 0}));
    const glm::quat faced = agent.transform().rotation();
    frames(30);
    EXPECT_EQ(agent.transform().rotation(), faced);
}

TEST_F(NavAgentTest, DisablingLeavesTheCrowdAndEnablingPlacesItAgain) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    agent.setEnabled(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(nav.stats().agents, 0);
    agent.transform().setPosition({2, 0.5f, 2});
    // Enabling places the agent at once, with no frame between, but the path given up on disabling
    // does not come back.
    agent.setEnabled(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_NEAR(agent.transform().position().y, 0, groundTolerance());
}

TEST_F(NavAgentTest, ADestroyedAgentGivesUpItsPlace) {
    NavAgent& agent = agentAt({-8, 0, 0});
    ASSERT_TRUE(agent.setDestination({8, 0, 0}));
    scene().destroy(agent.object());
    // The agent reference is not read from here on, since its object has been destroyed; only the
    // service's counts are.
    frames(2);
    EXPECT_EQ(nav.stats().agents, 0);
    EXPECT_EQ(nav.stats().agentsOnMesh, 0);
}

TEST_F(NavAgentTest, ARecentredWorldKeepsAgentsOnTheirWay) {
    NavAgent& agent = agentAt({-8, 0, -1});
    const glm::vec3 target{8, 0, 3};
    ASSERT_TRUE(agent.setDestination(target));
    frames(60);
    // What the world recentre does: every root moves by -p, and the mesh with them.
    const glm::vec3 shift{-300, 0, 250};
    const glm::vec3 before = agent.transform().position();
    // The object and the mesh must both move before the next frame. With only one of them moved,
    // the agent would stand about 390 m from its place on the mesh.
    agent.transform().setPosition(before + shift);
    nav.shiftOrigin(shift);
    frames(1);
    EXPECT_LT(horizontalDistance(agent.transform().position(), before + shift), agent.speed * kFrame + 1e-3f);
    // The agent's stored destination moves with the mesh, here to (-292, 0, 253), so the game need
    // not set it again.
    EXPECT_EQ(agent.destination(), target + shift);
    EXPECT_TRUE(runUntil(
        [&] { return horizontalDistance(agent.transform().position(), target + shift) < 0.1f; }, 900));
}

TEST_F(NavAgentTest, AgentsWaitingOffTheMeshArePlacedByTheNextBuild) {
    NavAgent& agent = agentAt({30, 0, 0});
    ASSERT_FALSE(agent.isOnNavMesh());
    NavGeometry g = groundOnly();
    addGround(g, {30, 0}, 5);
    ASSERT_TRUE(nav.build(g));
    // Checked without running a frame: the build itself places waiting agents. The new ground
    // spans x = 25 to 35, well round the agent at 30.
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, ARequestedRebuildTakesInAMapSectionSwitchedOn) {
    SceneObject& section = scene().create("L2");
    section.setActive(false);
    // Reads the section's active state when the mesh is built, not when the rebuild is requested.
    // It holds the section by reference, so the section must outlive its use.
    nav.geometrySource = [&](Scene&, LayerMask, NavGeometry& g) {
        addGround(g, {0, 0}, 10);
        if (section.activeSelf()) addGround(g, {30, 0}, 5);
    };
    nav.requestRebuild();
    frames(1);
    NavAgent& agent = agentAt({30, 0, 0});
    EXPECT_FALSE(agent.isOnNavMesh());

    section.setActive(true);
    nav.requestRebuild();
    nav.requestRebuild();
    // Read after both requests, so the count below shows two things: a request does not build at
    // once, and several before a frame merge into one build.
    const std::uint64_t builds = nav.stats().builds;
    frames(1);
    EXPECT_EQ(nav.stats().builds, builds + 1);
    EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavAgentTest, UnloadingTheSceneDropsTheMeshAndTheSceneSettings) {
    // Changes a setting and the offset from their defaults, so that the checks after the load can
    // tell a reset from values never touched.
    nav.settings.walkableLayers = layerBit(5);
    nav.shiftOrigin({10, 0, 10});
    engine.loadSceneNow(1);
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_EQ(nav.settings.walkableLayers, NavBuildSettings{}.walkableLayers);
    EXPECT_EQ(nav.originOffset(), glm::vec3(0));
}

// Based on EngineTest and not NavTest, whose own service would have the default table size; this
// one has room for two agents.
class FullAgentTableTest : public EngineTest {
protected:
    Navigation nav{engine, 2};
};

TEST_F(FullAgentTableTest, AgentsBeyondTheTableStayOffTheMeshAndAreCounted) {
    ASSERT_TRUE(nav.build(groundOnly()));
    NavAgent* agents[3];
    for (int i = 0; i < 3; ++i) {
        SceneObject& o = scene().create("Agent " + std::to_string(i));
        // At x = 0, 2 and 4 all three stand on the ground, so the third can only be refused for
        // lack of room.
        o.transform.setPosition({static_cast<float>(i) * 2, 0, 0});
        agents[i] = &o.add<NavAgent>();
    }
    EXPECT_TRUE(agents[0]->isOnNavMesh());
    EXPECT_TRUE(agents[1]->isOnNavMesh());
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    EXPECT_EQ(nav.stats().agentsRefused, 1u);
    // The refusal must be the latest event and name the object, so that the agent left out can be
    // found.
    EXPECT_NE(engine.events().events().back().name.find("'Agent 2'"), std::string::npos);
    // The table stays full, so later updates must not let the third agent in.
    frames(10);
    EXPECT_FALSE(agents[2]->isOnNavMesh());
}

}  // namespace
}  // namespace precinct::testing
