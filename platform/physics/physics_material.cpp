/*
 * Settles which combine mode two touching surfaces use and applies it to their values.
 */
#include "platform/physics/physics_material.h"

#include <algorithm>

namespace precinct {

CombineMode winningMode(CombineMode a, CombineMode b) {
    // The enumerators are declared in rank order, lowest first.
    return static_cast<int>(a) >= static_cast<int>(b) ? a : b;
}

float combineValues(float a, CombineMode modeA, float b, CombineMode modeB) {
    // Friction 0.4 with Average against 0.5 with Multiply gives 0.2, as Multiply ranks higher.
    switch (winningMode(modeA, modeB)) {
        case CombineMode::Average:
            return (a + b) * 0.5f;
        case CombineMode::Multiply:
            return a * b;
        case CombineMode::Minimum:
            return std::min(a, b);
        case CombineMode::Maximum:
            return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

}  // namespace precinct
