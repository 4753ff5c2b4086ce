/*
 * Rebuilds the point list from the group's children at start; children added later are not picked
 * up.
 */
#include "npc/waypoint_group.h"

#include "platform/scene_object.h"

namespace precinct {

void WaypointGroup::onStart() {
    myTransform = object();
    wayPoints.clear();
    for (SceneObject* point : object().children()) wayPoints.emplace_back(point);
}

}  // namespace precinct
