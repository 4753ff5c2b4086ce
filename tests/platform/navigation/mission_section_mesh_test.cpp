// The play scene's navigation mesh at mission start, for each of the twenty missions: it is built
// from the mission's own section, boundary ring included, and from nothing else in the city, and
// its characters can walk from the start point to every street arm, marker and patrol waypoint.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "common/random.h"
#include "flow/level/play_scene_fixture.h"
#include "flow/mission_table.h"
#include "platform/navigation/navigation.h"
#include "scenes/play/city.h"
#include "scenes/play/district_boundary.h"
#include "scenes/play/district_layout.h"

namespace precinct::testing {
namespace {

constexpr float kHalf = kDistrictSize * 0.5f;
// Street centre lines are clear of props from this far out of the crossing to the road blocks.
constexpr float kArmNear = 8.0f;
constexpr float kArmFar = kHalf - kBoundaryDepth - 4.0f;

class MissionSectionMeshTest : public PlaySceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        loadMission(GetParam());
        frames(2);  // the mission starts, shows its section and asks for the mesh; the next update builds it
        nav = Navigation::of(engine);
        ASSERT_NE(nav, nullptr);
        ASSERT_TRUE(nav->hasMesh());
    }
    const MissionRow& row() const { return *missionRow(GetParam()); }
    SceneObject& section() { return object("L" + std::to_string(row().section)); }
    glm::vec3 centre() { return section().transform.position(); }

    // Walkable from `from` to `to`: a complete path ending on `to`'s spot.
    ::testing::AssertionResult walkable(glm::vec3 from, glm::vec3 to) {
        NavPath path;
        if (nav->findPath(from, to, path) != NavPathStatus::Complete)
            return ::testing::AssertionFailure() << "no complete path";
        const glm::vec3 end = path.corners().back();
        if (glm::length(glm::vec2(end.x - to.x, end.z - to.z)) > 0.5f)
            return ::testing::AssertionFailure() << "the path ends " << end.x << ", " << end.z;
        return ::testing::AssertionSuccess();
    }

    Navigation* nav = nullptr;
};

TEST_P(MissionSectionMeshTest, TheStartPointStandsOnTheMesh) {
    const glm::vec3 start = object("RL" + std::to_string(row().startPoint)).transform.position();
    const std::optional<glm::vec3> ground = nav->nearestPoint(start);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->x, start.x, 1e-3f);
    EXPECT_NEAR(ground->z, start.z, 1e-3f);
    // On the street, not the pavement a kerb higher: the mesh keeps within two cells of the surface.
    EXPECT_NEAR(ground->y, centre().y, 2 * nav->settings.cellHeight + 1e-3f);
}

TEST_P(MissionSectionMeshTest, EveryStreetArmCanBeWalkedFromTheStartPoint) {
    const glm::vec3 start = object("RL" + std::to_string(row().startPoint)).transform.position();
    const glm::vec2 arms[] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (const glm::vec2 arm : arms)
        for (const float along : {kArmNear, (kArmNear + kArmFar) / 2, kArmFar}) {
            const glm::vec3 p = centre() + glm::vec3(arm.x, 0, arm.y) * along;
            EXPECT_TRUE(walkable(start, p)) << "arm (" << arm.x << ", " << arm.y << ") at " << along << " m";
        }
}

TEST_P(MissionSectionMeshTest, EveryMarkerAndWaypointCanBeWalkedFromTheStartPoint) {
    const glm::vec3 start = object("RL" + std::to_string(row().startPoint)).transform.position();
    int spots = 0;
    for (const char* group : {kNpcMarkersName, "Patrol Route"}) {
        SceneObject* g = section().find(group);
        ASSERT_NE(g, nullptr) << group;
        for (const SceneObject* spot : g->children()) {
            EXPECT_TRUE(walkable(start, spot->transform.position())) << spot->name;
            ++spots;
        }
    }
    EXPECT_GE(spots, row().killTarget + 4);
}

TEST_P(MissionSectionMeshTest, TheWalkableGroundEndsInsideTheBoundaryRing) {
    // Drawn over the whole section from the crossing: whatever can be walked to lies inside the ring.
    Random random(static_cast<std::uint64_t>(GetParam()));
    const float inside = kHalf - kBoundaryDepth;
    for (int i = 0; i < 300; ++i) {
        const std::optional<glm::vec3> p = nav->randomPointAround(centre(), kHalf * std::sqrt(2.0f), random);
        ASSERT_TRUE(p);
        const glm::vec3 local = *p - centre();
        EXPECT_LT(std::max(std::abs(local.x), std::abs(local.z)), inside) << local.x << ", " << local.z;
    }
    // Rays down each street stop at its road block, inside the ring.
    for (const glm::vec2 arm : {glm::vec2(0, 1), glm::vec2(1, 0), glm::vec2(0, -1), glm::vec2(-1, 0)}) {
        const std::optional<glm::vec3> from =
            nav->nearestPoint(centre() + glm::vec3(arm.x, 0, arm.y) * kArmNear);
        ASSERT_TRUE(from);
        const std::optional<NavRayHit> hit =
            nav->raycast(*from, centre() + glm::vec3(arm.x, 0, arm.y) * kDistrictSize);
        ASSERT_TRUE(hit);
        EXPECT_TRUE(hit->hit);
        EXPECT_LT(glm::dot(hit->point - centre(), glm::vec3(arm.x, 0, arm.y)), inside);
    }
}

TEST_P(MissionSectionMeshTest, NoOtherSectionIsOnTheMesh) {
    const int own = row().section;
    for (int n = 1; n <= kMissionCount; ++n) {
        if (n == own) continue;
        const glm::vec3 other = districtCentre(n);
        // The crossing and each street arm of the other section, 8 m in from its edge: the neighbours'
        // arms are the ground nearest this section's.
        for (const glm::vec3 offset : {glm::vec3(0), glm::vec3(0, 0, kHalf - 8), glm::vec3(kHalf - 8, 0, 0),
                                       glm::vec3(0, 0, 8 - kHalf), glm::vec3(8 - kHalf, 0, 0)})
            EXPECT_FALSE(nav->snapToMesh(other + offset, 4.0f)) << "L" << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionSectionMeshTest, ::testing::Range(1, kMissionCount + 1),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

}  // namespace
}  // namespace precinct::testing
