#pragma once
// Relays the kill animation's event to the level manager, which shows the kill icon.
#include "platform/component.h"

namespace precinct {

class DeathAnimation : public Component {
public:
    // Bound to the animation event. Does nothing when no active object tagged "levelManager" carries
    // a Level_Manager.
    void Skullanimation();
};

}  // namespace precinct
