#pragma once
// The twenty missions of the play scene, one row each. Mission n plays in section Ln, starts at RLn and
// lights the city with environment envirnment<environment>.
#include <span>

namespace precinct {

struct MissionRow {
    int mission = 0;
    float timeLimit = 0;    // seconds of game time on the clock at start
    int enemyTotal = 0;     // the readout's total until the HUD is revealed
    int environment = 0;    // 1 day, 2 dusk, 3 night
    int section = 0;        // n of Ln
    int startPoint = 0;     // n of RLn
    int killTarget = 0;     // kills that win the mission; its section needs at least as many characters
    bool musicOff = false;  // the level manager's own audio source is switched off
};

inline constexpr int kMissionCount = 20;
inline constexpr int kEnvironmentCount = 3;

// Every row, mission 1 first.
std::span<const MissionRow> missionTable();
// The row of `mission`, or null outside 1..kMissionCount.
const MissionRow* missionRow(int mission);

}  // namespace precinct
