/*
 * Turns trigger-stay calls into damage, chosen by the tag or layer of what is inside. The player's
 * branch is paced by `damageTime`, which belongs to the zone, so leaving and coming back does not
 * bring the next tick forward. The character branch has no timer and hurts through LocationDamage.
 */
#include "world/damage_zone.h"

#include "common/layers.h"
#include "common/tags.h"
#include "npc/location_damage.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/fps_player.h"

namespace precinct {

void DamageZone::onStart() {
    if (!FPSPlayerComponent) FPSPlayerComponent = scene().findFirst<FPSPlayer>(true);
}

void DamageZone::onTriggerStay(Collider& other) {
    SceneObject& struck = other.object();
    const float now = static_cast<float>(time().now());
    if (struck.tag == tag::kPlayer) {
        FPSPlayer* player = FPSPlayerComponent.get();
        if (!player || now <= damageTime) return;
        player->ApplyDamage(damage, nullptr, false);
        // With a delay of 1.75 a tick at 10 s blocks the next until after 11.75 s.
        damageTime = now + delay;
        return;
    }
    // A zone that spares characters must not count as hitting them at every step.
    if (NpcDamage <= 0.0f || struck.layer() != layer::kNpc) return;
    LocationDamage* part = struck.get<LocationDamage>();
    if (!part) return;
    DamageInfo hit;
    hit.damage = NpcDamage;
    hit.attackerPos = transform().position();
    part->ApplyDamage(hit);
}

void DamageZone::listFields(FieldVisitor& f) const {
    f.field("damage", damage);
    f.field("NpcDamage", NpcDamage);
    f.field("delay", delay);
    f.field("damageTime", damageTime);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
}

}  // namespace precinct
