#pragma once
// Who each mission sends into its district: the enemies at its character markers (as many as its
// kill target, criminals and zombies shared out evenly between them) and the friendly soldiers
// waiting at its start point. Mission 1, 8 and 10's briefing calls for zombies; the other early
// missions are the gang's; later ones mix both, and some gangsters hunt the player from the start.
#include <span>

#include "scenes/play/characters.h"

namespace precinct {

struct MissionCast {
    int zombies = 0;   // the rest of the markers have criminals
    int hunters = 0;   // criminals that make for the player at once (the last ones placed)
    int soldiers = 0;  // friendlies beside the start point; they follow on the use action
};

// The cast of `mission` (1..20); an empty cast outside.
MissionCast missionCast(int mission);

// The faction and post of the enemy at marker `k` (0-based) of a mission with `markers` markers.
// Criminals alternate between guarding their marker and walking the patrol route; zombies wander the
// route.
Faction markerFaction(const MissionCast& cast, int markers, int k);
Post markerPost(const MissionCast& cast, int markers, int k);

}  // namespace precinct
