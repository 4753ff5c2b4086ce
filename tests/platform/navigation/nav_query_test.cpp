// Queries without an agent on a small mesh of known shape: a 20 x 20 m floor cut by a wall that
// leaves a gap at its north end, and a 4 x 4 m island beyond a hole east of the floor.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/random.h"
#include "nav_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kFloorHalf = 10.0f;
// The wall: x in [-kWallHalf, kWallHalf], z from the floor's south edge to kWallEnd, 3 m tall.
constexpr float kWallHalf = 0.5f;
constexpr float kWallEnd = 5.0f;
constexpr float kIslandX = 20.0f;
constexpr float kIslandHalf = 2.0f;
constexpr float kEps = 1e-3f;

class NavQueryTest : public NavTest {
protected:
    NavQueryTest() {
        NavGeometry g;
        addGround(g, {0, 0}, kFloorHalf);
        addGround(g, {kIslandX, 0}, kIslandHalf);
        const float wallLength = kWallEnd + kFloorHalf;
        g.addBox({0, 1.5f, kWallEnd - wallLength / 2}, {kWallHalf, 1.5f, wallLength / 2});
        EXPECT_TRUE(nav.build(g));
    }

    // How far in from the geometry's edge the mesh ends, wall or drop: the agent's radius, and up to
    // two cells more (see NavBuildSettings::cellSize).
    float minClearance() const { return nav.settings.agentRadius; }
    float maxClearance() const { return nav.settings.agentRadius + 2 * nav.settings.cellSize; }
    bool onMesh(glm::vec3 p) const {
        const std::optional<glm::vec3> s = nav.snapToMesh(p, 0.01f);
        return s && glm::length(*s - p) < 0.01f;
    }
    static bool crossesWall(glm::vec3 a, glm::vec3 b) {
        // Sampled finely enough that no step jumps the 1 m wall.
        for (int i = 0; i <= 100; ++i) {
            const glm::vec3 p = glm::mix(a, b, static_cast<float>(i) / 100.0f);
            if (std::abs(p.x) < kWallHalf && p.z < kWallEnd) return true;
        }
        return false;
    }
    static bool onIsland(glm::vec3 p) { return p.x > kFloorHalf; }
};

// --- Paths ---

TEST_F(NavQueryTest, APathGoesRoundTheWallThroughTheGap) {
    const glm::vec3 from{-5, 0, 0}, to{5, 0, 0};
    NavPath path;
    ASSERT_EQ(nav.findPath(from, to, path), NavPathStatus::Complete);
    ASSERT_GE(path.corners().size(), 3u);
    EXPECT_LT(horizontalDistance(path.corners().front(), from), kEps);
    EXPECT_LT(horizontalDistance(path.corners().back(), to), kEps);
    for (std::size_t i = 1; i < path.corners().size(); ++i)
        EXPECT_FALSE(crossesWall(path.corners()[i - 1], path.corners()[i])) << "segment " << i;
    // No shorter than the straight lines through the wall's end, and not much longer: the corners
    // keep an agent's radius (and a cell) off the wall's end.
    const float throughEnd = 2.0f * std::hypot(5.0f, kWallEnd);
    const float clearance = nav.settings.agentRadius + nav.settings.cellSize;
    const float roundEnd = 2.0f * std::hypot(5.0f - kWallHalf - clearance, kWallEnd + clearance) +
                           2.0f * (kWallHalf + clearance);
    EXPECT_GE(path.length(), throughEnd);
    EXPECT_LE(path.length(), roundEnd + kEps);
}

TEST_F(NavQueryTest, APathWithNoWallInTheWayIsOneStraightLine) {
    const glm::vec3 from{-5, 0, -5}, to{-5, 0, 5};
    NavPath path;
    ASSERT_EQ(nav.findPath(from, to, path), NavPathStatus::Complete);
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_NEAR(path.length(), 10.0f, 0.01f);
}

TEST_F(NavQueryTest, APathToTheIslandStopsAtTheFloorsEdgeNearestIt) {
    NavPath path;
    ASSERT_EQ(nav.findPath({-5, 0, 0}, {kIslandX, 0, 0}, path), NavPathStatus::Partial);
    const glm::vec3 end = path.corners().back();
    EXPECT_LE(end.x, kFloorHalf - minClearance() + kEps);
    EXPECT_GE(end.x, kFloorHalf - maxClearance() - kEps);
    EXPECT_NEAR(end.z, 0.0f, 0.05f);
}

TEST_F(NavQueryTest, APathToTheSamePointHasItsStartAndEnd) {
    NavPath path;
    ASSERT_EQ(nav.findPath({-5, 0, -5}, {-5, 0, -5}, path), NavPathStatus::Complete);
    ASSERT_EQ(path.corners().size(), 2u);
    EXPECT_FLOAT_EQ(path.length(), 0.0f);
}

TEST_F(NavQueryTest, APathFromOrToNowhereIsNoneAndLeavesNoCorners) {
    NavPath path;
    ASSERT_EQ(nav.findPath({-5, 0, 0}, {5, 0, 0}, path), NavPathStatus::Complete);
    // Far outside the floor, below and above it beyond the reach, inside the wall's solid.
    const glm::vec3 nowhere[] = {{0, 0, 60}, {-5, -10, 0}, {-5, 10, 0}};
    for (const glm::vec3& p : nowhere) {
        EXPECT_EQ(nav.findPath(p, {5, 0, 0}, path), NavPathStatus::None);
        EXPECT_TRUE(path.corners().empty());
        EXPECT_EQ(nav.findPath({-5, 0, 0}, p, path), NavPathStatus::None);
        EXPECT_TRUE(path.corners().empty());
    }
}

// --- Random points ---

struct Circle {
    const char* name;
    glm::vec3 centre;
    float radius;
};

// A small circle inside one big polygon, one wholly on the floor, one crossing the wall, one
// reaching past the hole over the island, and one mostly off the mesh.
const Circle kCircles[] = {
    {"TinyInsideOnePolygon", {-5, 0, -5}, 0.3f}, {"WhollyOnTheFloor", {-5, 0, -5}, 3.0f},
    {"AcrossTheWall", {-2, 0, -4}, 5.0f},        {"OverTheHole", {8, 0, 0}, 14.0f},
    {"MostlyOffTheMesh", {-3, 0, 0}, 60.0f},
};

class NavRandomPointTest : public NavQueryTest, public ::testing::WithParamInterface<Circle> {};

TEST_P(NavRandomPointTest, PointsAreOnTheMeshWithinTheRadiusAndWalkableFromTheCentre) {
    const Circle& c = GetParam();
    Random random(7);
    NavPath path;
    for (int i = 0; i < 200; ++i) {
        const std::optional<glm::vec3> p = nav.randomPointAround(c.centre, c.radius, random);
        ASSERT_TRUE(p) << "draw " << i;
        EXPECT_TRUE(onMesh(*p)) << "draw " << i;
        EXPECT_LE(horizontalDistance(*p, c.centre), c.radius + kEps) << "draw " << i;
        EXPECT_FALSE(onIsland(*p)) << "draw " << i;
        EXPECT_EQ(nav.findPath(c.centre, *p, path), NavPathStatus::Complete) << "draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Circles, NavRandomPointTest, ::testing::ValuesIn(kCircles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavQueryTest, RandomPointsSpreadEvenlyOverAWalkableCircle) {
    // Uniform over the area: the inner disc of half the radius holds a quarter of the points, and
    // each half of the circle half of them.
    const glm::vec3 centre{-5, 0, -5};
    constexpr float kRadius = 3.0f;
    constexpr int kDraws = 800;
    Random random(11);
    int inner = 0, east = 0;
    for (int i = 0; i < kDraws; ++i) {
        const glm::vec3 p = *nav.randomPointAround(centre, kRadius, random);
        if (horizontalDistance(p, centre) < kRadius / 2) ++inner;
        if (p.x > centre.x) ++east;
    }
    // Four standard deviations of the counts.
    EXPECT_NEAR(inner, kDraws / 4, 4.0 * std::sqrt(kDraws * 0.25 * 0.75));
    EXPECT_NEAR(east, kDraws / 2, 4.0 * std::sqrt(kDraws * 0.25));
}

TEST_F(NavQueryTest, OneSeedGivesOneSequenceOfRandomPoints) {
    auto draw = [this](std::uint64_t seed) {
        Random random(seed);
        std::vector<glm::vec3> out;
        for (int i = 0; i < 50; ++i) out.push_back(*nav.randomPointAround({-2, 0, -4}, 5.0f, random));
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

// --- Rays ---

struct Ray {
    const char* name;
    glm::vec3 from, to;
    bool hit;
    glm::vec3 normal;  // the edge's, facing back at the ray
    float edge;        // x or z of the geometry's edge the ray meets; when it hits
    bool alongX;       // the ray runs along x
};

const Ray kRays[] = {
    {"StoppedByTheWall", {-5, 0, 0}, {5, 0, 0}, true, {-1, 0, 0}, -kWallHalf, true},
    {"StoppedByTheWallFromTheOtherSide", {5, 0, -3}, {-5, 0, -3}, true, {1, 0, 0}, kWallHalf, true},
    {"StoppedByTheFloorsEdge", {-5, 0, -5}, {-50, 0, -5}, true, {1, 0, 0}, -kFloorHalf, true},
    {"StoppedAtTheHole", {5, 0, 0}, {kIslandX, 0, 0}, true, {-1, 0, 0}, kFloorHalf, true},
    {"StoppedByTheFloorsNorthEdge", {-5, 0, 0}, {-5, 0, 30}, true, {0, 0, -1}, kFloorHalf, false},
    {"ThroughTheGap", {-5, 0, 8}, {5, 0, 8}, false, {}, 0, true},
    {"AlongTheWall", {-3, 0, -8}, {-3, 0, 3}, false, {}, 0, false},
};

class NavRaycastTest : public NavQueryTest, public ::testing::WithParamInterface<Ray> {};

TEST_P(NavRaycastTest, TheRayStopsWhereTheMeshEnds) {
    const Ray& r = GetParam();
    const std::optional<NavRayHit> hit = nav.raycast(r.from, r.to);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->hit, r.hit);
    EXPECT_TRUE(onMesh(hit->point));
    EXPECT_NEAR(hit->point.y, 0.0f, nav.settings.cellHeight + kEps);
    if (r.hit) {
        const float at = r.alongX ? hit->point.x : hit->point.z;
        const float inward = r.alongX ? r.normal.x : r.normal.z;
        EXPECT_LE(std::abs(at - r.edge), maxClearance() + kEps);
        EXPECT_GE(std::abs(at - r.edge), minClearance() - kEps);
        EXPECT_GT((at - r.edge) * inward, 0.0f) << "stopped on the far side";
        EXPECT_NEAR(glm::dot(hit->normal, r.normal), 1.0f, 1e-3f);
        // Off the straight line only by float noise.
        EXPECT_NEAR(r.alongX ? hit->point.z : hit->point.x, r.alongX ? r.from.z : r.from.x, 1e-3f);
    } else {
        EXPECT_LT(horizontalDistance(hit->point, r.to), kEps);
        EXPECT_EQ(hit->normal, glm::vec3(0.0f));
    }
    EXPECT_NEAR(hit->distance, horizontalDistance(r.from, hit->point), kEps);
}

INSTANTIATE_TEST_SUITE_P(Rays, NavRaycastTest, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavQueryTest, ARayFollowsTheGroundsHeight) {
    // A 20 m wide ramp rising along x at 20 degrees: the ray runs in the horizontal, its stop is on the
    // ramp at the height its x gives.
    const float slope = std::tan(glm::radians(20.0f));
    NavGeometry g;
    const glm::vec3 a{-10, -10 * slope, -10}, b{10, 10 * slope, -10}, c{10, 10 * slope, 10},
        d{-10, -10 * slope, 10};
    g.addTriangle(a, b, c);
    g.addTriangle(a, c, d);
    ASSERT_TRUE(nav.build(g));
    const std::optional<NavRayHit> up = nav.raycast({-5, -5 * slope, 0}, {5, 0, 0});
    ASSERT_TRUE(up);
    EXPECT_FALSE(up->hit);
    EXPECT_NEAR(up->point.x, 5.0f, kEps);
    // On the mesh's own surface there, which lies on the ramp within its voxels: nearer the ramp's
    // height than half the climb from the start.
    const std::optional<glm::vec3> surface = nav.nearestPoint({5, 5 * slope + 1, 0}, {0.01f, 2, 0.01f});
    ASSERT_TRUE(surface);
    EXPECT_NEAR(up->point.y, surface->y, kEps);
    EXPECT_NEAR(up->point.y, 5 * slope, 5 * slope);
    EXPECT_NEAR(up->distance, 10.0f, kEps);
}

// --- Snapping ---

struct Snap {
    const char* name;
    glm::vec3 point;
    float maxDistance;
    bool found;
    glm::vec3 expected;  // within a cell of it, when found
};

const Snap kSnaps[] = {
    {"FromAboveWithinReach", {3, 1.5f, 3}, 2.0f, true, {3, 0, 3}},
    {"FromAboveOutOfReach", {3, 1.5f, 3}, 1.0f, false, {}},
    // The mesh ends 0.5 to 0.9 m in from the floor's edge and off the wall (see maxClearance): the
    // middles, within a cell.
    {"FromBesideTheFloorWithinReach", {11, 0, -3}, 2.0f, true, {kFloorHalf - 0.7f, 0, -3}},
    {"FromBesideTheFloorOutOfReach", {11, 0, -3}, 1.0f, false, {}},
    {"FromInsideTheWall", {-0.2f, 0.5f, -3}, 1.5f, true, {-kWallHalf - 0.7f, 0, -3}},
    {"FarFromEverything", {0, 0, 60}, 20.0f, false, {}},
};

class NavSnapTest : public NavQueryTest, public ::testing::WithParamInterface<Snap> {};

TEST_P(NavSnapTest, SnapsOntoTheNearestMeshPointWithinTheDistance) {
    const Snap& s = GetParam();
    const std::optional<glm::vec3> p = nav.snapToMesh(s.point, s.maxDistance);
    ASSERT_EQ(p.has_value(), s.found);
    if (!s.found) return;
    EXPECT_LE(glm::length(*p - s.point), s.maxDistance + kEps);
    EXPECT_NEAR(p->x, s.expected.x, nav.settings.cellSize);
    EXPECT_NEAR(p->y, s.expected.y, nav.settings.cellHeight + kEps);
    EXPECT_NEAR(p->z, s.expected.z, nav.settings.cellSize);
}

INSTANTIATE_TEST_SUITE_P(Snaps, NavSnapTest, ::testing::ValuesIn(kSnaps),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Degenerate input ---

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(NavQueryTest, NonFinitePointsAreNotFound) {
    const glm::vec3 onFloor{-5, 0, 0};
    const glm::vec3 bad[] = {{kNaN, 0, 0},  {0, kNaN, 0},  {0, 0, kNaN},  {kInf, 0, 0},
                             {0, -kInf, 0}, {1e30f, 0, 0}, {0, 0, -1e30f}};
    NavPath path;
    Random random(1);
    for (const glm::vec3& p : bad) {
        EXPECT_EQ(nav.findPath(p, onFloor, path), NavPathStatus::None);
        EXPECT_EQ(nav.findPath(onFloor, p, path), NavPathStatus::None);
        EXPECT_FALSE(nav.randomPointAround(p, 3, random));
        EXPECT_FALSE(nav.raycast(p, onFloor));
        EXPECT_FALSE(nav.raycast(onFloor, p));
        EXPECT_FALSE(nav.snapToMesh(p, 5));
    }
}

TEST_F(NavQueryTest, ZeroNegativeAndNonFiniteDistancesAreNotFound) {
    Random random(1);
    for (float d : {0.0f, -1.0f, kNaN, kInf, -kInf}) {
        EXPECT_FALSE(nav.randomPointAround({-5, 0, 0}, d, random)) << d;
        EXPECT_FALSE(nav.snapToMesh({-5, 0, 0}, d)) << d;
    }
}

TEST_F(NavQueryTest, ARandomPointAroundACentreOffTheMeshIsNotFound) {
    Random random(1);
    EXPECT_FALSE(nav.randomPointAround({0, 0, 60}, 5, random));
    // On the floor's side of the hole but beyond placement reach of both shores.
    EXPECT_FALSE(nav.randomPointAround({14, 0, 0}, 1, random));
}

TEST_F(NavQueryTest, ARayFromOffTheMeshIsNotFound) {
    EXPECT_FALSE(nav.raycast({0, 0, 60}, {-5, 0, 0}));
    EXPECT_FALSE(nav.raycast({14, 0, 0}, {-5, 0, 0}));
}

TEST(NavQueryWithoutMeshTest, EveryQueryIsNotFoundBeforeABuild) {
    Engine engine;
    Navigation nav(engine);
    NavPath path;
    Random random(1);
    EXPECT_EQ(nav.findPath({0, 0, 0}, {1, 0, 0}, path), NavPathStatus::None);
    EXPECT_FALSE(nav.randomPointAround({0, 0, 0}, 3, random));
    EXPECT_FALSE(nav.raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(nav.snapToMesh({0, 0, 0}, 3));
}

TEST_F(NavQueryTest, QueriesAnswerInTheWorldAfterTheOriginShifts) {
    // A recentre moves the world by -100 in x; the mesh moves with it.
    const glm::vec3 delta{-100, 0, 0};
    nav.shiftOrigin(delta);
    NavPath path;
    ASSERT_EQ(nav.findPath(glm::vec3(-5, 0, 0) + delta, glm::vec3(5, 0, 0) + delta, path),
              NavPathStatus::Complete);
    EXPECT_LT(horizontalDistance(path.corners().back(), glm::vec3(5, 0, 0) + delta), kEps);
    const std::optional<NavRayHit> hit = nav.raycast(glm::vec3(-5, 0, 0) + delta, glm::vec3(5, 0, 0) + delta);
    ASSERT_TRUE(hit && hit->hit);
    EXPECT_NEAR(hit->point.x - delta.x, -kWallHalf - nav.settings.agentRadius, nav.settings.cellSize + kEps);
    const std::optional<glm::vec3> snapped = nav.snapToMesh(glm::vec3(3, 1, 3) + delta, 2);
    ASSERT_TRUE(snapped);
    EXPECT_NEAR(snapped->x, 3 + delta.x, kEps);
    Random random(3);
    const std::optional<glm::vec3> p = nav.randomPointAround(glm::vec3(-5, 0, -5) + delta, 3, random);
    ASSERT_TRUE(p);
    EXPECT_LE(horizontalDistance(*p, glm::vec3(-5, 0, -5) + delta), 3 + kEps);
}

}  // namespace
}  // namespace precinct::testing
