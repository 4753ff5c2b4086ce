#pragma once
// On the player's lean collider, which reaches out with the leaning shoulders: a hit on it is a hit
// on the player, without an attacker and never a melee blow.
#include "common/damage.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class FPSPlayer;

class LeanColliderDamage : public Component, public DamageReceiver {
public:
    Handle<FPSPlayer> FPSPlayerComponent;  // scene-set: the player hub

    void ApplyDamage(float damage);
    void ApplyDamage(const DamageInfo& hit) override { ApplyDamage(hit.damage); }
};

}  // namespace precinct
