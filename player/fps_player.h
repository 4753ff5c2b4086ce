#pragma once
// The player hub: owns the player's vitals. For now only what the level manager reaches; the player
// vitals and damage work completes it.
#include "platform/component.h"

namespace precinct {

class FPSPlayer : public Component {
public:
    // Current health in hit points; below 1 the player is dead.
    float hitPoints = 100;
    // The user-consent flag the death sequence hands to the ad mediation service. Nothing in the
    // game sets it, so no consent is passed that the user did not give.
    bool True = false;
    // Set while the mission restarts: input mapping then stops firing and freezes every other control.
    bool restarting = false;
};

}  // namespace precinct
