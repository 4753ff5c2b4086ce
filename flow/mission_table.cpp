/*
 * Keeps the mission rows as compile-time constants and lends them out, either as a whole or one by
 * mission number. Both functions point into static storage, so the results stay valid for the
 * whole run and nobody has to free them.
 */
#include "flow/mission_table.h"

#include <array>

namespace precinct {
namespace {

// Missions 6 and 7 are won one kill past the total they show.
constexpr std::array<MissionRow, kMissionCount> kRows{{
    {1, 60, 2, 1, 1, 1, 2, false},       {2, 100, 5, 1, 2, 2, 5, false},
    {3, 220, 5, 1, 3, 3, 5, false},      {4, 170, 6, 2, 4, 4, 6, false},
    {5, 140, 6, 1, 5, 5, 6, false},      {6, 150, 6, 1, 6, 6, 7, false},
    {7, 220, 7, 1, 7, 7, 8, true},       {8, 150, 12, 2, 8, 8, 12, false},
    {9, 150, 9, 1, 9, 9, 9, false},      {10, 150, 10, 2, 10, 10, 10, false},
    {11, 220, 10, 1, 11, 11, 10, false}, {12, 150, 11, 3, 12, 12, 11, false},
    {13, 150, 13, 2, 13, 13, 13, false}, {14, 160, 14, 1, 14, 14, 14, false},
    {15, 220, 15, 3, 15, 15, 15, false}, {16, 120, 13, 2, 16, 16, 13, false},
    {17, 120, 15, 1, 17, 17, 15, false}, {18, 120, 16, 3, 18, 18, 16, false},
    {19, 120, 18, 2, 19, 19, 18, false}, {20, 130, 15, 1, 20, 20, 15, false},
}};

}  // namespace

std::span<const MissionRow> missionTable() {
    return kRows;
}

const MissionRow* missionRow(int mission) {
    if (mission < 1 || mission > kMissionCount) return nullptr;
    // The rows must stay in mission order, because the number is the position: mission 7 is
    // kRows[6].
    return &kRows[static_cast<std::size_t>(mission - 1)];
}

}  // namespace precinct
