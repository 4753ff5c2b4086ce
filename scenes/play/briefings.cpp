#include "scenes/play/briefings.h"

#include <array>

#include "flow/mission_table.h"

namespace precinct {
namespace {

// Shown for a mission number outside the table, and under the fixed briefings of missions 1 to 10.
constexpr std::string_view kDefault = "Stop every enemy in the district before the clock runs out.";

constexpr std::array<std::string_view, 10> kLaterBriefings{
    // 11, downtown: zombies and gangsters, two of them hunting
    "Gangsters are looting the downtown towers while zombies roam the streets. Kill all ten of them, and "
    "watch for the two who are already hunting you.",
    // 12, market: zombies
    "Zombies have overrun the market square and are feeding on the shoppers. Kill all eleven of them "
    "before they spread to the next street.",
    // 13, houses: criminals, three hunting
    "A gang is breaking into every home of this quiet street. Find and kill all thirteen of them; three "
    "are already looking for you.",
    // 14, warehouses: criminals and zombies
    "Criminals are hiding stolen goods between the warehouses, and zombies have followed them in. Kill "
    "all fourteen before they get away with the loot.",
    // 15, downtown at night: zombies, two soldiers
    "Zombies are pouring into downtown in the dark. Two soldiers wait beside you: take them along and "
    "kill all fifteen zombies.",
    // 16, market: criminals, four hunting
    "The gang is taking protection money from the market shops. Kill all thirteen of them before the "
    "shops close for good; four are coming for you.",
    // 17, houses: criminals and zombies, two soldiers
    "Criminals are robbing the houses while the zombies keep the police away. Two soldiers will follow "
    "you: kill all fifteen and keep the families safe.",
    // 18, warehouses at night: zombies
    "The zombies have made the old warehouses their nest. Go in at night and kill all sixteen of them "
    "before they come out.",
    // 19, downtown: criminals and zombies, four hunting
    "The gang has armed itself to take the city centre while the dead walk its streets. Kill all eighteen "
    "enemies; four of the gang are on your trail.",
    // 20, market: everyone, three soldiers
    "The last stand: the gang and the zombies hold the market together. Three soldiers are at your side. "
    "Kill all fifteen enemies and take the city back.",
};

}  // namespace

std::string_view sceneBriefing(int mission) {
    const int first = kMissionCount - static_cast<int>(kLaterBriefings.size()) + 1;
    if (mission < first || mission > kMissionCount) return kDefault;
    return kLaterBriefings[static_cast<std::size_t>(mission - first)];
}

}  // namespace precinct
