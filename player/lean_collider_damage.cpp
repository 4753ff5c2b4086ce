/*
 * Passes a hit's damage on to the player hub; without a hub the hit has no effect.
 */
#include "player/lean_collider_damage.h"

#include "player/fps_player.h"

namespace precinct {

void LeanColliderDamage::ApplyDamage(float damage) {
    if (FPSPlayer* hub = FPSPlayerComponent.get()) hub->ApplyDamage(damage, nullptr, false);
}

}  // namespace precinct
