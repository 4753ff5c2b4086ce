#pragma once

namespace precinct {

// What an agent's path leads to.
enum class NavPathStatus {
    None,      // no path: no destination, or none could be reached from where the agent stands
    Complete,  // the path ends at the destination (its nearest point on the mesh)
    Partial,   // the destination cannot be reached; the path ends at the nearest point that can
};

}  // namespace precinct
