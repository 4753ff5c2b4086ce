#pragma once
// The briefing the play scene puts on its briefing panel for the mission about to start. Missions 1
// to 10 have theirs typed over it by the briefing itself (flow/objective_script.h); missions 11 to
// 20 keep these, written for their districts and their casts.
#include <string_view>

namespace precinct {

std::string_view sceneBriefing(int mission);

}  // namespace precinct
