#pragma once
// Surface properties of a collider, read at every contact, so changes take effect at the next step.
namespace precinct {

// How the values of two touching colliders combine. When the two colliders ask for different modes,
// the one ranked higher wins: Maximum > Minimum > Multiply > Average.
enum class CombineMode { Average, Multiply, Minimum, Maximum };

struct PhysicsMaterial {
    float staticFriction = 0.6f;   // used while the surfaces barely slide (below 0.1 m/s); >= 0
    float dynamicFriction = 0.6f;  // used while they slide; >= 0
    float bounciness = 0.0f;       // 0 (no bounce) .. 1 (no energy lost)
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;
};

// The mode used for a pair: the higher-ranked of the two.
CombineMode winningMode(CombineMode a, CombineMode b);
// `a` and `b` combined by the winning mode of `modeA` and `modeB`.
float combineValues(float a, CombineMode modeA, float b, CombineMode modeB);

}  // namespace precinct
