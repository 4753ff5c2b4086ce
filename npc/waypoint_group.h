#pragma once
// A patrol route: the group object's direct children, in child order, are its points. Characters
// walk them (numbered from 1) and spawners hand them out.
#include <vector>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class WaypointGroup : public Component {
public:
    std::vector<ObjectHandle> wayPoints;  // filled at start
    ObjectHandle myTransform;

    void onStart() override;
};

}  // namespace precinct
