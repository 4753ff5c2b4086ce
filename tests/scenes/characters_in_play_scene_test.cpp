// The characters of the real play scene: every mission's cast, killable to its kill target; head
// shots and limb multipliers through the player's own weapon; the dead falling onto the street;
// zombies striking, criminals shooting, soldiers following the player and fighting zombies.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "common/damage.h"
#include "flow/level/play_scene_fixture.h"
#include "flow/mission_table.h"
#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/location_damage.h"
#include "npc/npc_attack.h"
#include "npc/npc_registry.h"
#include "platform/character/character_body.h"
#include "platform/damage_receivers.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "player/smooth_mouse_look.h"
#include "scenes/play/characters.h"
#include "scenes/play/city.h"
#include "scenes/play/mission_cast.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

class CharactersInPlaySceneTest : public PlaySceneTest {
protected:
    // Mission `mission` under way: the briefing dismissed and the HUD revealed.
    void play(int mission) {
        startMissionAndDismissInstructions(mission);
        seconds(0.5f);
    }
    void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

    std::vector<SceneObject*> cast(int mission) {
        SceneObject* group = object("L" + std::to_string(mission)).find(kCharactersName);
        std::vector<SceneObject*> out;
        if (group)
            for (SceneObject* c : group->children()) out.push_back(c);
        return out;
    }
    SceneObject& character(int mission, std::string_view name) {
        SceneObject* o = object("L" + std::to_string(mission))
                             .find(std::string(kCharactersName) + "/" + std::string(name));
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    static SceneObject& limb(SceneObject& character, Limb l) {
        return *character.get<CharacterBody>()->limb(l);
    }
    static CharacterDamage& health(SceneObject& character) { return *character.get<CharacterDamage>(); }

    FPSPlayer& player() { return *object("Player").get<FPSPlayer>(); }
    // The player's body moved to `at` (world), its view turned to `heading` degrees from +Z and
    // `pitch` degrees up.
    void placePlayer(glm::vec3 at, float heading = 0.0f, float pitch = 0.0f) {
        SceneObject& body = object("Player");
        body.transform.setPosition(at);
        body.get<RigidBody>()->setVelocity({});
        SmoothMouseLook& look = *object("CameraObj").get<SmoothMouseLook>();
        look.rotationX = heading;
        look.rotationY = pitch;
        seconds(0.5f);
    }
    // A hit from the weapon in the player's hand on a limb, as its shot hands it on.
    void shoot(SceneObject& character, Limb l) {
        WeaponBehavior& weapon =
            *object("playerWeapons").get<PlayerWeapons>()->CurrentWeaponBehaviorComponent;
        SceneObject& part = limb(character, l);
        Hit hit;
        hit.collider = part.get<Collider>();
        hit.body = part.get<RigidBody>();
        hit.point = part.transform.position();
        const glm::vec3 eye = object("Player").transform.position() + glm::vec3(0.0f, 0.9f, 0.0f);
        weapon.HitObject(hit, glm::normalize(hit.point - eye), false);
    }
    int playerDamage() {
        return object("playerWeapons").get<PlayerWeapons>()->CurrentWeaponBehaviorComponent->damage;
    }
};

// Every mission puts its kill target of enemies in its district, all of them on the navigation mesh
// and listed, and all of them killable: a head shot each through the damage contract counts every
// kill on the readout.
class MissionCastTest : public CharactersInPlaySceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(MissionCastTest, EveryEnemyStandsOnTheMeshAndDiesToTheKillTarget) {
    const MissionRow& row = *missionRow(GetParam());
    play(row.mission);
    const std::vector<SceneObject*> everyone = cast(row.mission);
    const MissionCast expected = missionCast(row.mission);
    std::vector<SceneObject*> enemies;
    int soldiers = 0;
    for (SceneObject* c : everyone) {
        AI& ai = *c->get<AI>();
        EXPECT_TRUE(c->get<NavAgent>()->isOnNavMesh()) << c->name;
        if (ai.factionNum == 1) {
            ++soldiers;
        } else {
            enemies.push_back(c);
        }
    }
    EXPECT_EQ(static_cast<int>(enemies.size()), row.killTarget);
    EXPECT_EQ(soldiers, expected.soldiers);
    EXPECT_EQ(object(kNpcManagerName).get<NPCRegistry>()->Npcs.size(), everyone.size());

    DamageInfo headShot;
    headShot.damage = 1000;
    headShot.isPlayer = true;
    headShot.attackDir = {0, 0, 1};
    headShot.attacker = object("Player").handle();
    for (SceneObject* enemy : enemies) applyDamage(limb(*enemy, Limb::Head), headShot);
    frames(1);
    EXPECT_EQ(Level_Manager::deathCount, row.killTarget);
    EXPECT_EQ(object("_enemyCount").child(0)->get<Text>()->text,
              std::to_string(row.killTarget) + "/" + std::to_string(everyone.size()));
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionCastTest, ::testing::Range(1, kMissionCount + 1),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

TEST_F(CharactersInPlaySceneTest, TheFactionsAreToldApartByKitAndFaction) {
    play(20);
    int seen[4] = {};
    for (SceneObject* c : cast(20)) {
        const AI& ai = *c->get<AI>();
        const NPCAttack& attack = *c->get<NPCAttack>();
        ASSERT_GE(ai.factionNum, 1);
        ASSERT_LE(ai.factionNum, 3);
        ++seen[ai.factionNum];
        EXPECT_EQ(c->name.substr(0, c->name.find(' ')), factionName(static_cast<Faction>(ai.factionNum)));
        // Zombies strike with bare hands; the others carry a gun with a flash at its muzzle.
        const bool zombie = ai.factionNum == 3;
        EXPECT_EQ(attack.isMeleeAttack, zombie) << c->name;
        EXPECT_EQ(static_cast<bool>(attack.muzzleFlash), !zombie) << c->name;
        EXPECT_EQ(static_cast<bool>(health(*c).gunItem), !zombie) << c->name;
        EXPECT_EQ(ai.followOnUse, ai.factionNum == 1) << c->name;
    }
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
    EXPECT_GT(seen[3], 0);
}

struct LimbCase {
    Limb limb;
    float multiplier;
};

// The player's damage scaled by the limb struck, on a criminal of mission 2 (80 hit points).
class LimbMultiplierTest : public CharactersInPlaySceneTest,
                           public ::testing::WithParamInterface<LimbCase> {};

TEST_P(LimbMultiplierTest, ThePlayersShotIsScaledByTheLimb) {
    play(2);
    SceneObject& criminal = character(2, "Criminal 1");
    const float before = health(criminal).hitPoints;
    shoot(criminal, GetParam().limb);
    const float dealt = static_cast<float>(playerDamage()) * GetParam().multiplier;
    EXPECT_FLOAT_EQ(health(criminal).hitPoints, std::max(0.0f, before - dealt));
}

INSTANTIATE_TEST_SUITE_P(Limbs, LimbMultiplierTest,
                         ::testing::Values(LimbCase{Limb::Chest, 1.0f}, LimbCase{Limb::Pelvis, 1.0f},
                                           LimbCase{Limb::LowerArm_R, kArmMultiplier},
                                           LimbCase{Limb::UpperLeg_L, kLegMultiplier}),
                         [](const auto& info) { return std::string(limbName(info.param.limb)); });

TEST_F(CharactersInPlaySceneTest, APistolHeadShotKillsACriminalAndCountsAsAHeadShot) {
    engine.store().setInt("EquipeItem", 1);
    play(2);
    ASSERT_EQ(object("playerWeapons").get<PlayerWeapons>()->currentWeapon, 1);
    SceneObject& criminal = character(2, "Criminal 1");
    // Near enough to hear the head shot.
    placePlayer(criminal.transform.position() + criminal.transform.forward() * 8.0f + glm::vec3(0, 1, 0));
    ASSERT_GE(static_cast<float>(playerDamage()) * kHeadMultiplier, health(criminal).hitPoints);
    shoot(criminal, Limb::Head);
    EXPECT_EQ(health(criminal).hitPoints, 0.0f);
    EXPECT_TRUE(Level_Manager::IsHeadshot);
    EXPECT_EQ(Level_Manager::headSots, 1);
    EXPECT_EQ(Level_Manager::deathCount, 1);
    EXPECT_EQ(engine.events().count("sound", "npc.headshot"), 1u);
}

// Killed in the street, a criminal falls as a ragdoll, drops its gun, and comes to rest lying on the
// street near where it stood: nothing flies off or sinks through.
TEST_F(CharactersInPlaySceneTest, TheDeadFallOntoTheStreetAndLieStill) {
    play(2);
    SceneObject& criminal = character(2, "Criminal 1");
    const glm::vec3 stood = criminal.transform.position();
    shoot(criminal, Limb::Chest);
    DamageInfo kill;
    kill.damage = 1000;
    kill.isPlayer = true;
    kill.attackDir = {0, 0, 1};
    applyDamage(limb(criminal, Limb::Chest), kill);
    frames(1);
    ASSERT_TRUE(criminal.get<CharacterBody>()->isRagdoll());
    EXPECT_TRUE(health(criminal).gunInst) << "the gun is dropped as a pickup";
    seconds(5.0f);
    for (Limb l : kLimbs) {
        const RigidBody& body = *criminal.get<CharacterBody>()->body(l);
        const glm::vec3 at = limb(criminal, l).transform.position();
        EXPECT_LT(glm::length(body.velocity()), 0.2f) << limbName(l);
        EXPECT_GT(at.y, -0.05f) << limbName(l) << " sank into the street";
        EXPECT_LT(at.y, 0.6f) << limbName(l) << " is not lying down";
        EXPECT_LT(glm::length(glm::vec2(at.x - stood.x, at.z - stood.z)), 3.0f) << limbName(l);
    }
}

TEST_F(CharactersInPlaySceneTest, AZombieComesForThePlayerAndStrikes) {
    play(1);
    SceneObject& zombie = character(1, "Zombie 1");
    const glm::vec3 at = zombie.transform.position();
    placePlayer(at + glm::vec3(0.0f, 1.0f, -8.0f));
    const float before = player().hitPoints;
    seconds(6.0f);
    EXPECT_EQ(zombie.get<AI>()->target.get(), &object("Player"));
    EXPECT_LT(glm::length(zombie.transform.position() - object("Player").transform.position()), 3.0f);
    EXPECT_LT(player().hitPoints, before);
}

TEST_F(CharactersInPlaySceneTest, ACriminalShootsThePlayerInSight) {
    play(2);
    SceneObject& criminal = character(2, "Criminal 1");
    // Ten metres in front of it.
    placePlayer(criminal.transform.position() + criminal.transform.forward() * 10.0f + glm::vec3(0, 1, 0));
    const float before = player().hitPoints;
    seconds(6.0f);
    EXPECT_GT(
        engine.events().count("sound", "gunshot.pistol") + engine.events().count("sound", "gunshot.smg"), 0u);
    EXPECT_LT(player().hitPoints, before);
}

// Mission 10's soldiers wait by the start point. With the zombies out of the way, one used follows
// the player up the street; a zombie coming at them then draws their fire.
TEST_F(CharactersInPlaySceneTest, ASoldierFollowsOnUseAndFightsZombies) {
    play(10);
    std::vector<SceneObject*> zombies;
    for (SceneObject* c : cast(10))
        if (c->get<AI>()->factionNum == 3) {
            c->setActive(false);
            zombies.push_back(c);
        }
    SceneObject& soldier = character(10, "Soldier 1");
    AI& ai = *soldier.get<AI>();
    seconds(1.0f);
    ASSERT_FALSE(ai.target) << "nobody left to fight";
    ASSERT_FALSE(ai.followPlayer);
    // Face the soldier from a step away, looking down at its chest, and use it.
    const glm::vec3 at = soldier.transform.position();
    placePlayer(at + glm::vec3(0.0f, 1.0f, -1.5f), 0.0f, -22.0f);
    engine.controls().setButton("Use", true);
    frames(2);
    engine.controls().setButton("Use", false);
    frames(1);
    EXPECT_TRUE(ai.followPlayer);

    placePlayer(at + glm::vec3(0.0f, 1.0f, 15.0f));
    seconds(8.0f);
    EXPECT_LT(glm::length(soldier.transform.position() - object("Player").transform.position()), 6.0f);

    SceneObject& zombie = *zombies.front();
    const float zombieHealth = health(zombie).hitPoints;
    zombie.transform.setPosition(soldier.transform.position() + glm::vec3(0.0f, 0.0f, 15.0f));
    zombie.setActive(true);
    seconds(8.0f);
    EXPECT_LT(health(zombie).hitPoints, zombieHealth) << "the soldiers shoot the zombie";
}

// Criminals and zombies are enemies of each other as well as of the player.
TEST_F(CharactersInPlaySceneTest, CriminalsAndZombiesFightEachOther) {
    play(11);
    SceneObject* criminal = nullptr;
    SceneObject* zombie = nullptr;
    for (SceneObject* c : cast(11)) {
        if (!criminal && c->get<AI>()->factionNum == 2 && !c->get<AI>()->huntPlayer) criminal = c;
        if (!zombie && c->get<AI>()->factionNum == 3) zombie = c;
    }
    ASSERT_TRUE(criminal && zombie);
    // The player keeps out of it, behind the start point.
    placePlayer(object("RL11").transform.position());
    zombie->get<NavAgent>()->warp(criminal->transform.position() + glm::vec3(0.0f, 0.0f, 8.0f));
    const float criminalHealth = health(*criminal).hitPoints;
    const float zombieHealth = health(*zombie).hitPoints;
    seconds(8.0f);
    EXPECT_TRUE(health(*criminal).hitPoints < criminalHealth || health(*zombie).hitPoints < zombieHealth);
}

}  // namespace
}  // namespace precinct::testing
