#include "world/instant_death_collider.h"

#include "common/tags.h"
#include "npc/ai.h"
#include "platform/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "player/fps_player.h"

namespace precinct {
namespace {

// The object an entering body takes away: the whole character for one of its parts, else the
// object of the body the collider moves with.
SceneObject* takenAway(Collider& other) {
    if (AI* ai = other.object().getInParent<AI>()) return &ai->object();
    RigidBody* body = other.attachedRigidbody();
    return body ? &body->object() : nullptr;
}

}  // namespace

void InstantDeathCollider::onCreate() {
    Collider* own = object().get<Collider>();
    if (!own) own = &object().add<BoxCollider>();
    own->setTrigger(true);
}

void InstantDeathCollider::onTriggerEnter(Collider& other) {
    SceneObject& struck = other.object();
    if (struck.tag == tag::kPlayer) {
        FPSPlayer* player = struck.getInParent<FPSPlayer>();
        if (!player) return;
        if (killInvulnerable) player->invulnerable = false;
        player->ApplyDamage(player->maximumHitPoints + 1.0f, nullptr, false);
        return;
    }
    if (SceneObject* gone = takenAway(other)) gone->setActive(false);
}

void InstantDeathCollider::listFields(FieldVisitor& f) const {
    f.field("killInvulnerable", killInvulnerable);
}

}  // namespace precinct
