/*
 * Sends all three functions through one search up the parents, so a collider and its object give
 * the same receiver; the returned pointer is borrowed, not owned.
 */
#include "platform/damage_receivers.h"

#include "platform/physics/collider.h"
#include "platform/scene_object.h"

namespace precinct {

DamageReceiver* findDamageReceiver(const SceneObject& struck) {
    return struck.getInParent<DamageReceiver>();
}

DamageReceiver* findDamageReceiver(const Collider& struck) {
    return findDamageReceiver(struck.object());
}

bool applyDamage(const SceneObject& struck, const DamageInfo& hit) {
    DamageReceiver* receiver = findDamageReceiver(struck);
    if (!receiver) return false;
    receiver->ApplyDamage(hit);
    return true;
}

}  // namespace precinct
