#pragma once
// A body-part collider of a non-player character: it passes hits on to its character's health,
// scaled for the part, and marks head shots. For now its settings only; the relay comes later.
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class AI;

class LocationDamage : public Component {
public:
    // Scene-set: the owning character, whose CharacterDamageComponent receives the hits.
    Handle<AI> AIComponent;
    float damageMultiplier = 1.0f;  // applied to the player's damage only
    float damageForce = 2.75f;      // push handed on with each hit
    ClipRef headShot;               // set on a head: a killing player shot plays it
    bool headShotState = false;     // the head shot has been played; cleared on enable
    float sloMoKillChance = 0.0f;   // 0..1: chance that a head-shot kill starts slow motion
    float sloMoTime = 0.9f;         // seconds of that slow motion
};

}  // namespace precinct
