#include "npc/waypoint_group.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene_object.h"

namespace precinct::testing {
namespace {

class WaypointGroupTest : public EngineTest {};

TEST_F(WaypointGroupTest, PatrolOrderIsTheChildOrderNotNamesOrPlaces) {
    SceneObject& group = scene().create("Route");
    WaypointGroup& route = group.add<WaypointGroup>();
    route.wayPoints.emplace_back(group);  // a stale list is cleared at start
    // Names and distances both run against the child order.
    const std::array<const char*, 3> names{"C", "A", "B"};
    const std::array<float, 3> along{9.0f, 1.0f, 4.0f};
    std::array<ObjectHandle, 3> points;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SceneObject& p = scene().create(names[i], &group);
        p.transform.setPosition({along[i], 0.0f, 0.0f});
        points[i] = p;
    }
    scene().create("Marker", points[0].get());  // a grandchild is no waypoint
    frames(1);
    ASSERT_EQ(route.wayPoints.size(), points.size());
    for (std::size_t i = 0; i < points.size(); ++i) EXPECT_EQ(route.wayPoints[i], points[i]) << i;
    EXPECT_EQ(route.myTransform, ObjectHandle(group));
}

}  // namespace
}  // namespace precinct::testing
