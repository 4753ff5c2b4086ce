#pragma once
// The player's rig on a wide floor with the play scene's impact effects and object pool, and
// characters with jointed bodies (layer 13) that carry an AI and an NPCAttack, built where a test
// wants them. The characters' AI is left switched off: the tests set the fields the attack reads
// (target, aim point, eye heights) as the behaviour would, and call Fire themselves.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/angles.h"
#include "common/damage.h"
#include "common/layers.h"
#include "npc/ai.h"
#include "npc/npc_attack.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "scenes/play/impact_effects.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "weapons/weapon_effects.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {

// Stands in for a character's body-part relay or a world object's health: keeps every hit.
class HitJournal : public Component, public DamageReceiver {
public:
    void ApplyDamage(const DamageInfo& hit) override { hits.push_back(hit); }
    std::vector<DamageInfo> hits;
};

struct Npc {
    ObjectHandle root;
    Handle<AI> ai;
    Handle<NPCAttack> attack;
    Handle<AudioSource> source;
    Handle<MeshRenderer> flash;  // empty for a character that strikes
    Handle<HitJournal> chest;    // what reaches its chest

    SceneObject& object() const { return *root; }
};

class NpcAttackTest : public PhysicsTest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kEyeHeight = 1.3f;     // the characters' eyes, level with their chests
    static constexpr float kPlayerHeight = 2.0f;  // the rig's standing capsule
    static constexpr float kFlashForward = 0.6f;  // the flash ahead of a gunman's eyes

protected:
    NpcAttackTest() {
        scene().beginBuild();
        staticBox({0.0f, -0.5f, 0.0f}, {60.0f, 1.0f, 60.0f}, "Floor");
        rig = buildPlayerRig(scene());
        effects = rig.weapons->object().get<WeaponEffects>();
        buildImpactEffects(scene(), *effects);
        pool = &buildObjectPool(scene());
        scene().endBuild();
        frame();
        run(0.5f);  // the body settles on the floor
    }
    void frame(float dt = kFrame) { engine.frame(dt); }
    void run(float seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) frame();
    }

    // A character standing at `feet` facing `facing` (horizontal). A gunman has a muzzle flash and a
    // shot sound; a zombie strikes (melee), with its own sound and no flash.
    Npc character(std::string name, glm::vec3 feet, glm::vec3 facing, bool zombie = false, int faction = 2) {
        scene().beginBuild();
        SceneObject& root = scene().create(name);
        root.transform.setPosition(feet);
        root.transform.setRotation(lookRotation(facing));
        Npc npc;
        npc.root = root;
        AI& ai = root.add<AI>();
        ai.factionNum = faction;
        ai.eyeHeight = kEyeHeight;
        ai.setEnabled(false);
        npc.ai = ai;
        CharacterBody& body = buildCharacterBody(scene(), root, BodyProportions{}, layer::kNpc);
        npc.chest = body.limb(Limb::Chest)->add<HitJournal>();
        AudioSource& source = root.add<AudioSource>();
        source.playOnEnable = false;
        npc.source = source;
        NPCAttack& attack = root.add<NPCAttack>();
        attack.isMeleeAttack = zombie;
        attack.firesnd = AudioClip::make(zombie ? "zombieStrike" : "npcShot", 0.2f);
        if (!zombie) {
            SceneObject& flash = scene().create("Muzzle Flash", &root);
            flash.transform.setLocalPosition({0.0f, kEyeHeight, kFlashForward});
            MeshRenderer& renderer = flash.add<MeshRenderer>();
            renderer.setEnabled(false);
            attack.muzzleFlash = renderer;
            npc.flash = renderer;
        }
        npc.attack = attack;
        scene().endBuild();
        return npc;
    }

    // What the behaviour sets when the player is the target: the aim point a quarter of the
    // capsule's height above the body's centre.
    void targetPlayer(Npc& npc) {
        AI& ai = *npc.ai;
        ai.target = rig.player;
        ai.TargetAIComponent = Handle<AI>();
        ai.targetEyeHeight = 0.25f * kPlayerHeight;
        ai.lastVisibleTargetPosition = playerCentre() + glm::vec3(0, 1, 0) * ai.targetEyeHeight;
    }
    // What the registry's target search sets for another character.
    void targetCharacter(Npc& npc, const Npc& victim) {
        AI& ai = *npc.ai;
        ai.target = victim.root;
        ai.TargetAIComponent = victim.ai;
        ai.targetEyeHeight = victim.ai->eyeHeight;
        ai.lastVisibleTargetPosition =
            victim.object().transform.position() + victim.object().transform.up() * victim.ai->eyeHeight;
    }

    glm::vec3 playerCentre() const { return rig.player->transform.position(); }
    FPSPlayer& hub() { return *rig.hub; }
    FPSRigidBodyWalker& walker() { return *rig.walker; }
    // Game times at which `clip` started playing.
    std::vector<double> soundTimes(std::string_view clip) {
        std::vector<double> times;
        for (const Event& e : engine.events().events())
            if (e.kind == "sound" && e.name == clip) times.push_back(e.time);
        return times;
    }
    std::size_t sounds(std::string_view clip) { return engine.events().count("sound", clip); }
    int decalsInUse() {
        int n = 0;
        for (int index = kStoneMarkPoolIndex; index < kPoolEntryCount; ++index)
            for (const ObjectHandle& copy : pool->objRegistry[static_cast<std::size_t>(index)].pooledObjs)
                n += copy->activeSelf();
        return n;
    }

    PlayerRig rig;
    Handle<WeaponEffects> effects;
    QorObjectPool* pool = nullptr;
};

}  // namespace precinct::testing
