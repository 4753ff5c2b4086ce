#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace precinct::testing {
namespace {

class NavMeshBuildTest : public NavTest {};

TEST_F(NavMeshBuildTest, FlatGroundGivesAMeshAtItsHeight) {
    ASSERT_TRUE(nav.build(groundOnly()));
    EXPECT_TRUE(nav.hasMesh());
    EXPECT_GT(nav.stats().polygons, 0);
    const std::optional<glm::vec3> p = nav.nearestPoint({3, 1, -4});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->x, 3.0f, 1e-4f);
    EXPECT_NEAR(p->z, -4.0f, 1e-4f);
    EXPECT_GE(p->y, 0.0f);
    EXPECT_LE(p->y, nav.settings.cellHeight + 1e-4f);
}

// A 6 x 3 x 6 m box standing on the ground at the origin: solid inside, walkable on top.
struct SolidProbe {
    const char* name;
    glm::vec3 at;
    glm::vec3 reach;
    bool found;
    float height;  // of the mesh point found
};

const SolidProbe kSolidProbes[] = {
    {"FloorInsideIsNotWalkable", {0, 0, 0}, {0.5f, 1.0f, 0.5f}, false, 0},
    {"TopIsWalkable", {0, 3.5f, 0}, {0.5f, 1.0f, 0.5f}, true, 3},
    {"GroundBesideIsWalkable", {6, 0.5f, 0}, {0.5f, 1.0f, 0.5f}, true, 0},
    {"GroundWithinAnAgentRadiusOfTheWallIsKeptFree", {3.4f, 0.5f, 0}, {0.1f, 1.0f, 0.1f}, false, 0},
};

class SolidProbeTest : public NavMeshBuildTest, public ::testing::WithParamInterface<SolidProbe> {};

TEST_P(SolidProbeTest, BoxesBlockTheirInsideAndCarryTheirTop) {
    const SolidProbe& c = GetParam();
    NavGeometry g = groundOnly();
    g.addBox({0, 1.5f, 0}, {3, 1.5f, 3});
    ASSERT_TRUE(nav.build(g));
    const std::optional<glm::vec3> p = nav.nearestPoint(c.at, c.reach);
    ASSERT_EQ(p.has_value(), c.found);
    if (c.found) {
        EXPECT_GE(p->y, c.height - 1e-4f);
        EXPECT_LE(p->y, c.height + nav.settings.cellHeight + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, SolidProbeTest, ::testing::ValuesIn(kSolidProbes),
                         [](const auto& info) { return std::string(info.param.name); });

// A 10 x 10 m ramp tilted about the X axis; walkable exactly when gentler than maxSlope (45 degrees),
// whichever way its triangles are wound.
struct SlopeCase {
    const char* name;
    float degrees;
    bool reversedWinding;
    bool walkable;
};

const SlopeCase kSlopeCases[] = {
    {"Gentle", 30, false, true},
    {"GentleReversed", 30, true, true},
    {"Steep", 60, false, false},
    {"SteepReversed", 60, true, false},
};

class SlopeTest : public NavMeshBuildTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, OnlySlopesWithinTheLimitAreWalkable) {
    const SlopeCase& c = GetParam();
    const float rise = 10.0f * std::tan(glm::radians(c.degrees));
    const glm::vec3 a{-5, 0, 0}, b{5, 0, 0}, d{5, rise, 10}, e{-5, rise, 10};
    NavGeometry g;
    if (c.reversedWinding) {
        g.addTriangle(a, d, b);
        g.addTriangle(a, e, d);
    } else {
        g.addTriangle(a, b, d);
        g.addTriangle(a, d, e);
    }
    EXPECT_EQ(nav.build(g), c.walkable);
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest, ::testing::ValuesIn(kSlopeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LayerCase {
    const char* name;
    int groundLayer;
    LayerMask walkable;
    bool meshed;
};

const LayerCase kLayerCases[] = {
    {"WorldByDefault", layer::kWorld, NavBuildSettings{}.walkableLayers, true},
    {"NpcNeverByDefault", layer::kNpc, NavBuildSettings{}.walkableLayers, false},
    {"WaterNeverByDefault", layer::kWater, NavBuildSettings{}.walkableLayers, false},
    {"ChosenLayer", 5, layerBit(5), true},
    {"OutsideTheChosenLayers", layer::kWorld, layerBit(5), false},
};

class WalkableLayerTest : public NavMeshBuildTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(WalkableLayerTest, OnlyWalkableLayersTakePart) {
    const LayerCase& c = GetParam();
    NavGeometry g;
    addGround(g, {0, 0}, 10, 0, c.groundLayer);
    nav.settings.walkableLayers = c.walkable;
    EXPECT_EQ(nav.build(g), c.meshed);
}

INSTANTIATE_TEST_SUITE_P(Layers, WalkableLayerTest, ::testing::ValuesIn(kLayerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshBuildTest, NoWalkableGeometryLogsOneLineNamingTheSceneAndLeavesAgentsOffTheMesh) {
    ASSERT_TRUE(nav.build(groundOnly()));
    NavAgent& agent = agentAt({0, 0, 0});
    ASSERT_TRUE(agent.isOnNavMesh());
    const std::size_t logsBefore = engine.events().count("log");

    NavGeometry wallsOnly;
    wallsOnly.addBox({0, 2, 0}, {0.2f, 2, 5});
    EXPECT_FALSE(nav.build(wallsOnly));

    EXPECT_EQ(engine.events().count("log"), logsBefore + 1);
    const std::string& line = engine.events().events().back().name;
    EXPECT_NE(line.find("'Test'"), std::string::npos) << line;
    EXPECT_NE(line.find("no walkable geometry"), std::string::npos) << line;
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    frames(10);
    EXPECT_FALSE(agent.isOnNavMesh());
}

TEST_F(NavMeshBuildTest, EmptyGeometryBuildsNoMesh) {
    EXPECT_FALSE(nav.build(NavGeometry{}));
    EXPECT_FALSE(nav.hasMesh());
    EXPECT_FALSE(nav.nearestPoint({0, 0, 0}));
}

TEST_F(NavMeshBuildTest, NonFiniteAndSizelessShapesAreLeftOutAndTheRestBuilds) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    NavGeometry g = groundOnly();
    g.addTriangle({nan, 0, 0}, {1, 0, 0}, {0, 0, 1});
    g.addBox({0, 1, 0}, {0, 1, 1});
    g.addSphere({0, 1, 0}, -1);
    g.addCapsule({0, 0, 0}, {0, std::numeric_limits<float>::infinity(), 0}, 0.5f);
    EXPECT_TRUE(nav.build(g));
    EXPECT_TRUE(nav.nearestPoint({0, 0, 0}));
}

TEST_F(NavMeshBuildTest, TheMeshMovesWithTheOriginOffset) {
    NavGeometry g = groundOnly();
    g.addBox({0, 1.5f, 0}, {3, 1.5f, 3});
    ASSERT_TRUE(nav.build(g));
    const glm::vec3 shift{250, 0, -400};
    const std::optional<glm::vec3> before = nav.nearestPoint({3.2f, 0, 1}, {2, 1, 2});
    nav.shiftOrigin(shift);
    const std::optional<glm::vec3> after = nav.nearestPoint(glm::vec3(3.2f, 0, 1) + shift, {2, 1, 2});
    ASSERT_TRUE(before);
    ASSERT_TRUE(after);
    EXPECT_NEAR(after->x, before->x + shift.x, 1e-3f);
    EXPECT_NEAR(after->y, before->y + shift.y, 1e-3f);
    EXPECT_NEAR(after->z, before->z + shift.z, 1e-3f);
    EXPECT_FALSE(nav.nearestPoint({3.2f, 0, 1}, {2, 1, 2})) << "the old place is now off the mesh";
}

TEST_F(NavMeshBuildTest, LargeAreasSpanSeveralTiles) {
    const float tileWorld = static_cast<float>(nav.settings.tileCells) * nav.settings.cellSize;
    ASSERT_TRUE(nav.build(groundOnly(tileWorld * 1.5f)));
    EXPECT_EQ(nav.stats().tiles, 9);
    EXPECT_TRUE(nav.nearestPoint({tileWorld * 1.2f, 0, -tileWorld * 1.2f}));
}

// Boxes reach the mesh through their filled inside and the cells round their outline; these show the
// outline's part, which cells whose centre lies outside the box depend on.

TEST_F(NavMeshBuildTest, AWallThinnerThanACellBlocks) {
    NavGeometry g = groundOnly();
    const float half = nav.settings.cellSize / 8;
    g.addBox({0, 1.5f, 0}, {half, 1.5f, 10});
    ASSERT_TRUE(nav.build(g));
    NavPath path;
    EXPECT_EQ(nav.findPath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Partial);
    const std::optional<NavRayHit> hit = nav.raycast({-5, 0, 3}, {5, 0, 3});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->hit);
    EXPECT_LE(hit->point.x, -half - nav.settings.agentRadius + 1e-3f);
    // Beyond the radius by up to two cells (see NavBuildSettings::cellSize).
    EXPECT_GE(hit->point.x, -half - nav.settings.agentRadius - 2 * nav.settings.cellSize - 1e-3f);
}

TEST_F(NavMeshBuildTest, AKerbLowerThanTheClimbIsSteppedStraightOver) {
    // A pavement 0.15 m high: its top's edge is walkable right to the kerb, so nothing closes the
    // street off from it.
    NavGeometry g = groundOnly();
    g.addBox({4, 0.075f, 0}, {3, 0.075f, 8});
    ASSERT_TRUE(nav.build(g));
    NavPath path;
    ASSERT_EQ(nav.findPath({-5, 0, 0}, {4, 0.15f, 0}, path), NavPathStatus::Complete);
    EXPECT_EQ(path.corners().size(), 2u);
    const std::optional<NavRayHit> hit = nav.raycast({-5, 0, 2}, {5, 0.15f, 2});
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->hit);
}

TEST_F(NavMeshBuildTest, ABoxTurnedAboutTheUprightBlocksItsTurnedOutline) {
    // 2 x 3 x 8 m, its long side turned 45 degrees onto the diagonal x = z.
    NavGeometry g = groundOnly();
    g.addBox({0, 1.5f, 0}, {1, 1.5f, 4}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    ASSERT_TRUE(nav.build(g));
    const glm::vec3 reach{0.1f, 1.0f, 0.1f};
    // On the diagonal, 2.8 m along the long side: inside the turned box, outside the unturned one.
    EXPECT_FALSE(nav.nearestPoint({2, 0.5f, 2}, reach));
    // Across the other diagonal, 2.8 m out from the long side: ground the unturned box would cover.
    EXPECT_TRUE(nav.nearestPoint({2, 0.5f, -2}, reach));
}

TEST_F(NavMeshBuildTest, ABoxTiltedIntoARampCarriesWalkersUpItsTop) {
    // 4 x 1 x 12 m tilted 20 degrees about x: its top rises along +z from the ground's level at its
    // low end (its bottom sunk into the ground) to 4.1 m.
    const float tilt = glm::radians(20.0f);
    const glm::quat turn = glm::angleAxis(-tilt, glm::vec3(1, 0, 0));
    const glm::vec3 lowTopEdge{0, 0, -6};
    const glm::vec3 centre = lowTopEdge + turn * glm::vec3(0, -0.5f, 6);
    NavGeometry g = groundOnly(12);
    g.addBox(centre, {2, 0.5f, 6}, turn);
    ASSERT_TRUE(nav.build(g));
    const glm::vec3 upTheRamp = lowTopEdge + turn * glm::vec3(0, 0, 9);
    ASSERT_GT(upTheRamp.y, 2.5f);
    NavPath path;
    ASSERT_EQ(nav.findPath({0, 0, -10}, upTheRamp, path), NavPathStatus::Complete);
    EXPECT_NEAR(path.corners().back().y, upTheRamp.y, 2 * nav.settings.cellHeight + 0.05f);
}

}  // namespace
}  // namespace precinct::testing
