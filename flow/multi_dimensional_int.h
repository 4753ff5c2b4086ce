#pragma once
// One wave of the wave mode: how many characters of each type come, how many are loaded at once and
// the delay between them.
#include <vector>

#include "platform/scene.h"

namespace precinct {

struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;  // seconds of game time
    std::vector<Template> NpcTypes;
};

}  // namespace precinct
