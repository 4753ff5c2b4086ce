#pragma once
// How each of the game's sounds is made from noise and oscillators: mono samples at kSynthRate,
// peak-normalised, faded at both ends. A recipe depends only on its arguments; takes of one sound
// (footstep or pain variants) differ through their seed.
#include <cstdint>

#include "platform/audio/synth/synth_dsp.h"

namespace precinct {

enum class GunSound : std::uint8_t { Pistol, Smg, Rifle, Shotgun, Sniper };
inline constexpr int kGunSoundCount = 5;

enum class StepSurface : std::uint8_t { Concrete, Dirt, Wood, Metal, Grass, Water };
inline constexpr int kStepSurfaceCount = 6;

enum class ReloadSound : std::uint8_t {
    MagazineOut,  // a magazine sliding out and dropping free
    MagazineIn,   // seated with a click
    ShellIn,      // one shotgun shell pushed into the tube
    Pump,         // a pump or bolt worked back and forth
};
inline constexpr int kReloadSoundCount = 4;

namespace synth {

Samples gunshot(GunSound kind, std::uint64_t seed);
Samples footstep(StepSurface surface, std::uint64_t seed);
Samples explosion(std::uint64_t seed);
Samples painGrunt(std::uint64_t seed);
Samples dryFireClick(std::uint64_t seed);  // the hammer falling on an empty chamber
Samples typingTick(std::uint64_t seed);    // one typed character of the briefing
Samples uiClick(std::uint64_t seed);       // a button press
Samples reload(ReloadSound kind, std::uint64_t seed);

}  // namespace synth
}  // namespace precinct
