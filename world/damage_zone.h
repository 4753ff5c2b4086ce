#pragma once
// A volume that hurts what stays in it (fire, gas, live wires): the player every `delay` seconds for
// as long as they stay, and characters' body parts by `NpcDamage` at every physics step. The
// component's object needs a trigger collider.
#include "common/damage.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class FPSPlayer;

class DamageZone : public Component {
public:
    float damage = 1.0f;      // to the player, per tick
    float NpcDamage = 0.0f;   // to each character part inside, per physics step; 0 or less spares them
    float delay = 1.75f;      // seconds between the player's ticks
    float damageTime = 0.0f;  // game time after which the player's next tick falls due
    Handle<FPSPlayer> FPSPlayerComponent;  // found at start

    void onStart() override;
    void onTriggerStay(Collider& other) override;
    void listFields(FieldVisitor& f) const override;
};

}  // namespace precinct
