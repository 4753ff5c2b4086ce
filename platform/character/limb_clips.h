#pragma once
// The characters' stock limb clips and the animator set-up the game's characters share.
//
// Clips key limb rotations as Euler degrees about the limb's joint, in the frame of the limb it hangs
// from (positive pitch swings a hanging arm or leg back and tips the chest or head forward).
#include <memory>

#include "platform/animation/pose_clip.h"

namespace precinct {

class Animator;

struct LimbClip {
    std::shared_ptr<const PoseClip> pose;
    float length = 1;  // seconds
    bool loop = false;
};

struct LimbClips {
    LimbClip idle, walk, run;  // loops
    LimbClip aim;              // a loop: the rifle held up
    LimbClip shoot;            // one recoil
    LimbClip melee;            // one strike of the right arm
    LimbClip hit;              // a flinch
    LimbClip deathFall;        // the body folds backwards to the ground
};

// Made once, shared by every character.
const LimbClips& stockLimbClips();

// Parameters "AnimState" (integer: 0 idle, 1 walk, 2 run, 3 attack) and "Attack" (trigger). Base
// layer: "Idle", "Walk", "Run" (AnimState 3 stands in "Idle") and "DeathFall" (the game plays it);
// layer "UpperBody" over the chest, head and arms: "Unarmed" (poses nothing), "Aim" while AnimState
// is 3, and on "Attack" "Shoot" (or "Melee" when `melee`), back to aiming at its end; layer "Flinch"
// over the chest and head: "Steady" (poses nothing) and "Hit", which the game plays on a hit and which
// returns to "Steady" at its end. Moves between states cross-fade over `fade` seconds. Events (the
// moment a strike lands, say) are the game's to add afterwards with Animator::addEvent.
void addCharacterAnimation(Animator& animator, const LimbClips& clips, bool melee = false, float fade = 0.2f);

}  // namespace precinct
