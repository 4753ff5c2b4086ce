#pragma once
// The mission list's locks: when the list first becomes active in a visit of the menu scene it
// raises "UnlockStatus" (the highest mission won) to "Unlock" (the mission won last) and hides the
// lock overlays of missions 1 to "UnlockStatus" + 1. Replaying an early mission lowers "Unlock" but
// never "UnlockStatus".
#include <vector>

#include "platform/component.h"
#include "platform/scene_object.h"

namespace precinct {

class unlock : public Component {
public:
    // Set in the scene: one overlay per mission button in mission order; Locks[0] covers mission 1.
    std::vector<ObjectHandle> Locks;

    void onStart() override;
};

}  // namespace precinct
