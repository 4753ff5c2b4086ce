#pragma once
// The arsenal's clips, synthesised from the sound recipes the first time any is asked for and kept
// for the program's run: every play scene load hands out the same clips (a ClipRef copy each).
#include "platform/audio/audio_clip.h"
#include "scenes/play/arsenal_table.h"

namespace precinct {

class Ironsights;

// The clip for `sound`; null for WeaponSound::None. Clip names follow the sound bank's
// ("gunshot.pistol", "reload.shellIn", ...), with "reload.magazine", "melee.swing", "grenade.pin",
// "weapon.ready", "weapon.change", "weapon.sightsUp" and "weapon.sightsDown" for the weapon recipes.
ClipRef arsenalClip(WeaponSound sound);

// The aim component's sights-up and sights-down clips.
void giveSightsSounds(Ironsights& aim);

}  // namespace precinct
