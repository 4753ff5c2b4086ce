#pragma once
// The weapon handling sounds beyond gunshots and reload parts: a blade or an arm swung through the
// air, a grenade's pin pulled, a weapon drawn and one brought up ready, raised to and lowered from the
// sights, and a whole magazine change made of the reload parts. Same conventions as sound_recipes.h: mono at
// kSynthRate, peak-normalised, faded at both ends, depending only on the seed.
#include <cstdint>

#include "platform/audio/synth/synth_dsp.h"

namespace precinct::synth {

Samples meleeSwing(std::uint64_t seed);    // a whoosh that rises and falls within 0.3 s
Samples grenadePin(std::uint64_t seed);    // the pin's ring sliding out and the spoon's metallic tick
Samples weaponChange(std::uint64_t seed);  // cloth and a strap: the weapon lowered and another drawn
Samples weaponReady(std::uint64_t seed);   // a slide or charging handle worked back and let go
// Raising the weapon to the eye: a quick rustle of the sleeve and the stock's dull knock into the
// shoulder. Lowering it: a softer, lower rustle that ends in a light tap of the sling.
Samples sightsUp(std::uint64_t seed);
Samples sightsDown(std::uint64_t seed);
// The magazine sliding out, then after `gapSeconds` the new one seated: one clip for the whole
// reload, so a magazine weapon plays one sound per reload.
Samples magazineChange(std::uint64_t seed, float gapSeconds);

}  // namespace precinct::synth
