#pragma once
// How the sounds of shots and strikes landing on each kind of surface are made: mono samples at
// kSynthRate, peak-normalised, faded at both ends, depending only on their arguments. A bullet
// impact is short and sharp; a melee strike is heavier and lower. Takes of one sound differ through
// their seed (a little pitch, timing and weight).
#include <cstdint>

#include "platform/audio/synth/synth_dsp.h"

namespace precinct {

enum class ImpactSurface : std::uint8_t {
    Default,  // plaster, asphalt, anything untagged: a dry crack with grit
    Metal,    // a ringing ping
    Wood,     // a hollow knock with a splintering crack
    Water,    // a splash with bubbles
    Glass,    // a crack and tinkling shards
    Flesh,    // a dull wet thud
    Stone,    // a hard crack and falling chips
};
inline constexpr int kImpactSurfaceCount = 7;

namespace synth {

Samples bulletImpact(ImpactSurface surface, std::uint64_t seed);
Samples meleeImpact(ImpactSurface surface, std::uint64_t seed);

}  // namespace synth
}  // namespace precinct
