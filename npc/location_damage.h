#pragma once
// A body-part collider of a non-player character: it passes hits on to its character's health,
// scaling the player's damage for the part, and marks head shots. A part with a `headShot` clip is
// a head: a player's killing shot on it is a head shot (its sound within 15 m, the head-shot kill
// counted on the level manager).
#include "common/damage.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class AI;
class RigidBody;

class LocationDamage : public Component, public DamageReceiver {
public:
    // Scene-set: the owning character, whose CharacterDamageComponent receives the hits.
    Handle<AI> AIComponent;
    float damageMultiplier = 1.0f;    // applied to the player's damage only
    float damageForce = 2.75f;        // push handed on with each hit
    ClipRef headShot;                 // set on a head: a killing player shot plays it
    bool headShotState = false;       // the head shot has been played; cleared on enable
    float sloMoKillChance = 0.0f;     // 0..1: chance that a head-shot kill starts slow motion
    float sloMoTime = 0.9f;           // seconds of that slow motion
    ObjectHandle myTransform;         // cached on enable
    Handle<RigidBody> thisRigidBody;  // the part's ragdoll body, found on enable

    void onEnable() override;
    void onContactEnter(const Contact& contact) override;

    void ApplyDamage(const DamageInfo& hit) override;
};

}  // namespace precinct
