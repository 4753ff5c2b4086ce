#pragma once
// The synthesised sounds of the city's characters. Made once, the first time a play scene (or a
// test) asks, and shared by every later load: clips are immutable.
//
// Clip names, as the "sound" events show them:
//   npc.step.<take>     footsteps on the street; take 0..3
//   npc.die.<take>      a dying cry; take 0..2
//   npc.headshot        the crack of a head shot
//   zombie.groan.<take> a zombie's alert and taunt; take 0..2 (slowed, deepened grunts)
//   soldier.ack         a friendly soldier taking an order (a radio click)
#include <vector>

#include "platform/audio/audio_clip.h"

namespace precinct {

struct CharacterSounds {
    std::vector<ClipRef> footsteps;
    std::vector<ClipRef> dying;
    ClipRef headShot;
    std::vector<ClipRef> groans;
    ClipRef acknowledge;
};

const CharacterSounds& characterSounds();

}  // namespace precinct
