#pragma once
// Keeps a far-travelling player near the origin by shifting the whole scene back once the player
// passes `threshold`. It holds the settings and the time of the last shift, which the view camera
// reads, and makes no shift: the city's farthest corner is about 684 m out, so none is ever due.
#include "platform/component.h"

namespace precinct {

class WorldRecenter : public Component {
public:
    float threshold = 700.0f;        // horizontal distance from the origin, metres, that starts a shift
    bool refreshTerrain = true;      // re-read the active terrain's heights after a shift
    float worldRecenterTime = 0.0f;  // game time of the last shift
};

}  // namespace precinct
