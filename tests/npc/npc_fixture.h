#pragma once
// Characters on a street in front of the player, in a headless engine with real physics: the
// player's rig with a rifle in hand (tests/weapons/weapon_fixture.h), the register on "NPC Manager",
// the level manager's kill counters and readout, and the scene's object pool for one-shot sounds.
// Each character has a jointed body on layer 13, a relay on every limb (the head's with its head-shot
// clip), its behaviour, its health bar and its health.
#include <string>

#include "../weapons/weapon_fixture.h"
#include "flow/level_manager.h"
#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "npc/npc_registry.h"
#include "npc/remove_body.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/damage_receivers.h"
#include "platform/kits/health_bar.h"
#include "scenes/play/object_pool.h"

namespace precinct::testing {

struct Npc {
    Handle<AI> ai;
    Handle<CharacterDamage> health;
    Handle<CharacterBody> body;

    SceneObject& limb(Limb l) const { return *body->limb(l); }
    LocationDamage& part(Limb l) const { return *limb(l).get<LocationDamage>(); }
};

struct CharacterSetup {
    int faction = 2;
    bool removal = false;     // a RemoveBody on the root
    bool removeBody = false;  // CharacterDamage.removeBody
    std::string name = "Criminal";
};

// A hit as a damage source describes it, from the player's eye along +Z unless told otherwise.
inline DamageInfo hitOf(float damage, bool isPlayer = false, bool isExplosion = false,
                        glm::vec3 direction = {0, 0, 1}) {
    DamageInfo info;
    info.damage = damage;
    info.attackDir = direction;
    info.attackerPos = WeaponTest::kEye;
    info.isPlayer = isPlayer;
    info.isExplosion = isExplosion;
    return info;
}

class NpcTest : public WeaponTest {
protected:
    static constexpr int kTotalEnemies = 3;

    NpcTest() {
        buildObjectPool(scene());
        registry = &scene().create(kNpcManagerName).add<NPCRegistry>();
        registry->playerObj = hub->object();
        registry->playerTransform = hub->object();
        registry->FPSWalker = walker;
        walker->capsule = hub->object().get<CapsuleCollider>();
        weapons->FPSPlayerComponent = hub;

        readout = &scene().create("EnemyCount").add<Text>();
        Level_Manager::_enemyCountTxt = readout;
        Level_Manager::deathCount = 0;
        Level_Manager::headSots = 0;
        Level_Manager::IsHeadshot = false;
        Level_Manager::totalEnemy = kTotalEnemies;
        frame();
    }

    // A standing character facing the player (-Z), `distance` metres ahead of it, listed in the
    // register. Built as a scene build, so its settings are in place before its components enable.
    Npc character(float distance, const CharacterSetup& setup = {}) {
        SceneObject& root = scene().create(setup.name);
        root.transform.setPosition({0.0f, 0.0f, distance});
        root.transform.setRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        scene().beginBuild();
        CharacterBody& body = buildCharacterBody(scene(), root, {}, layer::kNpc);
        AI& ai = root.add<AI>();
        ai.factionNum = setup.faction;
        ai.FPSWalker = walker;
        ai.PlayerWeaponsComponent = weapons;
        ai.NPCRegistryComponent = registry;
        for (Limb l : kLimbs) {
            LocationDamage& part = body.limb(l)->add<LocationDamage>();
            part.AIComponent = ai;
            if (l == Limb::Head) part.headShot = AudioClip::make("headShot", 0.5f);
        }
        root.add<HealthBar>();
        if (setup.removal) root.add<RemoveBody>();
        CharacterDamage& health = root.add<CharacterDamage>();
        health.dieSound = AudioClip::make("dieSound", 0.5f);
        health.removeBody = setup.removeBody;
        scene().endBuild();
        registry->RegisterNPC(ai);
        return {ai, health, body};
    }

    // A hit from the player's rifle on a limb, as its shot hands it on.
    void shoot(const Npc& npc, Limb l, float damage, glm::vec3 direction = {0, 0, 1}) {
        rifle->damage = static_cast<int>(damage);
        Hit hit;
        hit.collider = npc.limb(l).get<Collider>();
        hit.body = npc.limb(l).get<RigidBody>();
        hit.point = npc.limb(l).transform.position();
        rifle->HitObject(hit, direction, false);
    }
    // Any hit on a limb, through the receiver lookup every damage source uses.
    void hitLimb(const Npc& npc, Limb l, DamageInfo info) { applyDamage(npc.limb(l), info); }

    Handle<NPCRegistry> registry;
    Handle<Text> readout;
};

}  // namespace precinct::testing
