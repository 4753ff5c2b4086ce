#pragma once
// Keeps a far-travelling player near the origin by shifting the whole scene back once the player
// passes `threshold`. For now its settings and the time of the last shift, which the view camera
// reads; the shift itself comes later.
#include "platform/component.h"

namespace precinct {

class WorldRecenter : public Component {
public:
    float threshold = 700.0f;        // horizontal distance from the origin, metres, that starts a shift
    bool refreshTerrain = true;      // re-read the active terrain's heights after a shift
    float worldRecenterTime = 0.0f;  // game time of the last shift
};

}  // namespace precinct
