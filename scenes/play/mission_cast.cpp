/*
 * Looks up a mission's cast in a table, then works out each marker's faction and post from its
 * index alone, so no state is kept and markers can be asked about in any order.
 */
#include "scenes/play/mission_cast.h"

#include <array>

#include "flow/mission_table.h"

namespace precinct {
namespace {

constexpr std::array<MissionCast, kMissionCount> kCasts{{
    {2, 0, 0},   // 1: zombies
    {0, 0, 0},   // 2
    {0, 1, 0},   // 3
    {0, 0, 0},   // 4
    {0, 1, 0},   // 5
    {0, 1, 0},   // 6
    {0, 2, 0},   // 7
    {12, 0, 0},  // 8: zombies
    {0, 2, 0},   // 9
    {10, 0, 2},  // 10: zombies
    {4, 2, 0},   // 11
    {11, 0, 0},  // 12
    {0, 3, 0},   // 13
    {6, 2, 0},   // 14
    {15, 0, 2},  // 15
    {0, 4, 0},   // 16
    {6, 2, 2},   // 17
    {16, 0, 0},  // 18
    {6, 4, 0},   // 19
    {7, 3, 3},   // 20
}};

// Marker k holds a zombie when the even share of zombies up to it grows at k.
bool isZombie(const MissionCast& cast, int markers, int k) {
    if (markers <= 0) return false;
    // Multiplying before the integer division makes the share step up: 4 zombies on 10 markers
    // land on k = 2, 4, 7 and 9.
    return (k + 1) * cast.zombies / markers > k * cast.zombies / markers;
}

// How many criminals come before marker k.
int criminalsBefore(const MissionCast& cast, int markers, int k) {
    int n = 0;
    for (int i = 0; i < k; ++i)
        if (!isZombie(cast, markers, i)) ++n;
    return n;
}

}  // namespace

MissionCast missionCast(int mission) {
    // The empty cast has no zombies, so its markers would all count as criminals.
    if (mission < 1 || mission > kMissionCount) return {};
    return kCasts[static_cast<std::size_t>(mission - 1)];
}

Faction markerFaction(const MissionCast& cast, int markers, int k) {
    return isZombie(cast, markers, k) ? Faction::Zombie : Faction::Criminal;
}

Post markerPost(const MissionCast& cast, int markers, int k) {
    if (isZombie(cast, markers, k)) return Post::Patrol;
    const int criminals = markers - cast.zombies;
    const int index = criminalsBefore(cast, markers, k);
    // Tested before the alternation so that the last criminals hunt. With 10 markers, 4 zombies
    // and 2 hunters, criminals 4 and 5 of 0 to 5 hunt, at markers 6 and 8.
    if (index >= criminals - cast.hunters) return Post::Hunt;
    return index % 2 == 0 ? Post::Guard : Post::Patrol;
}

}  // namespace precinct
