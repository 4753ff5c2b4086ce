/*
 * Helpers for blasts: one hands damage to a victim according to its layer, one pushes its body,
 * one finds the effects component and one plays the sound. They are independent and keep no state,
 * so the caller chooses the victims, the damage and the order of calls.
 */
#include "world/blast.h"

#include "common/damage.h"
#include "common/layers.h"
#include "common/random.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "player/fps_player.h"
#include "weapons/weapon_effects.h"
#include "world/apple_fall.h"
#include "world/breakable_object.h"
#include "world/explosive_object.h"
#include "world/mine_explosion.h"

namespace precinct {
namespace {

// A blast lifts what it pushes as if it went off this far below its centre.
constexpr float kBlastUpwardsModifier = 3.0f;
constexpr float kLowestPitch = 0.75f;

// Tries the types from left to right and keeps the first component found, so the order of the
// template arguments is the priority.
template <class... Receivers>
DamageReceiver* firstOf(const SceneObject& object) {
    DamageReceiver* found = nullptr;
    ((found = found ? found : static_cast<DamageReceiver*>(object.get<Receivers>())), ...);
    return found;
}

// The order matters only for an object carrying several receivers, since just one of them is
// damaged: AppleFall comes second for an explosive and last otherwise.
DamageReceiver* worldReceiver(const SceneObject& object, BlastOrder order) {
    if (order == BlastOrder::Explosive)
        return firstOf<BreakableObject, AppleFall, ExplosiveObject, MineExplosion>(object);
    return firstOf<BreakableObject, ExplosiveObject, MineExplosion, AppleFall>(object);
}

}  // namespace

void deliverBlast(Collider& victim, float damage, glm::vec3 centre, ObjectHandle attacker, BlastOrder order) {
    SceneObject& object = victim.object();
    DamageInfo hit;
    hit.damage = damage;
    hit.attackerPos = centre;
    hit.attacker = attacker;
    hit.isExplosion = true;
    switch (object.layer()) {
        case layer::kNpc:
            // Both checks run, so an object carrying both components takes the damage twice, once
            // through each.
            if (CharacterDamage* health = object.get<CharacterDamage>()) health->ApplyDamage(hit);
            if (LocationDamage* part = object.get<LocationDamage>()) part->ApplyDamage(hit);
            break;
        case layer::kPlayer:
            if (FPSPlayer* player = object.getInParent<FPSPlayer>())
                player->ApplyDamage(damage, nullptr, false);
            break;
        case layer::kWorld:
            if (DamageReceiver* receiver = worldReceiver(object, order)) receiver->ApplyDamage(hit);
            break;
        default:
            break;
    }
}

void pushFromBlast(const Collider& victim, float blastForce, glm::vec3 centre, float radius) {
    RigidBody* body = victim.object().get<RigidBody>();
    if (!body) return;
    // Multiplying by mass cancels it out of the impulse: with a force of 5, bodies of mass 2 and
    // 20 get 10 and 100, and both start at the same speed.
    body->addExplosionForce(blastForce * body->mass(), centre, radius, kBlastUpwardsModifier,
                            ForceMode::Impulse);
}

// The player's own reference wins; the scene search is the fallback when there is no player or its
// reference is empty.
Handle<WeaponEffects> blastEffects(const Scene& scene) {
    if (const FPSPlayer* player = scene.findFirst<FPSPlayer>(true))
        if (player->WeaponEffectsComponent) return player->WeaponEffectsComponent;
    return scene.findFirst<WeaponEffects>(true);
}

void playBlastSound(AudioSource& source) {
    // Both ends of the pitch range scale with game time, so slow motion also deepens the blast.
    const float scale = source.engine().time().timeScale();
    source.pitch = source.engine().random().range(kLowestPitch * scale, scale);
    source.play();
}

}  // namespace precinct
