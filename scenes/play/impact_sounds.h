#pragma once
// The synthesised sounds of impacts and of the thrown grenade's blast. Made once, the first time a
// play scene (or a test) asks, and shared by every later load: clips are immutable.
//
// Clip names, which the "sound" events show (short enough to be stored without a heap block):
//   hit.<surface>.<take>     bullets; surface: default metal wood water glass flesh stone; take 0..2
//   melee.<surface>.<take>   melee strikes; surface: default metal wood flesh stone
//   grenade.blast
#include <array>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/synth/impact_recipes.h"

namespace precinct {

struct ImpactSounds {
    static constexpr int kTakes = 3;

    // By ImpactSurface; a surface without melee sounds of its own has an empty melee list.
    std::array<std::vector<ClipRef>, kImpactSurfaceCount> gun;
    std::array<std::vector<ClipRef>, kImpactSurfaceCount> melee;
    ClipRef blast;

    const std::vector<ClipRef>& bullets(ImpactSurface s) const { return gun[static_cast<std::size_t>(s)]; }
    const std::vector<ClipRef>& strikes(ImpactSurface s) const { return melee[static_cast<std::size_t>(s)]; }
};

const ImpactSounds& impactSounds();

}  // namespace precinct
