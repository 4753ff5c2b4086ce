#pragma once
// Finding who takes a hit: the damage receiver (common/damage.h) of a struck object is the first
// component implementing it on the object itself, else on its nearest ancestor that has one. So a
// hit on a character's arm reaches the arm's relay before the character's health, and a hit on any
// collider of the player's body reaches the player hub on the root. Objects pending destruction are
// passed over, as in every lookup.
#include "common/damage.h"

namespace precinct {

class Collider;
class SceneObject;

// Null when neither the object nor any ancestor takes damage.
DamageReceiver* findDamageReceiver(const SceneObject& struck);
DamageReceiver* findDamageReceiver(const Collider& struck);

// Hands the hit to the struck object's receiver. False, and nothing happens, when there is none.
bool applyDamage(const SceneObject& struck, const DamageInfo& hit);

}  // namespace precinct
