// A character's health: body-part scaling, head shots, the ragdoll death with the killing push, the
// dead-body replacement, and kills counted on the level manager.
#include <string>

#include <gtest/gtest.h>

#include "npc/npc_attack.h"
#include "npc_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kHeadMultiplier = 2.0f;
constexpr float kLegMultiplier = 0.5f;

struct PartCase {
    const char* name;
    Limb limb;
    float multiplier;
    bool fromPlayer;
    float damage;
    float hitPointsLeft;  // 100 - damage × (the multiplier for the player's hits only)
};

const PartCase kParts[] = {
    {"PlayerOnChest", Limb::Chest, 1.0f, true, 20.0f, 80.0f},
    {"PlayerOnHead", Limb::Head, kHeadMultiplier, true, 20.0f, 60.0f},
    {"PlayerOnLeg", Limb::UpperLeg_L, kLegMultiplier, true, 25.0f, 87.5f},
    {"OtherOnHead", Limb::Head, kHeadMultiplier, false, 20.0f, 80.0f},
    {"OtherOnLeg", Limb::UpperLeg_L, kLegMultiplier, false, 25.0f, 75.0f},
};

class BodyPartTest : public NpcTest, public ::testing::WithParamInterface<PartCase> {};

TEST_P(BodyPartTest, ScalesOnlyThePlayersDamageAndShowsTheWholeHitPointsLeft) {
    const PartCase& c = GetParam();
    Npc npc = character(5.0f);
    npc.part(c.limb).damageMultiplier = c.multiplier;
    if (c.fromPlayer) {
        shoot(npc, c.limb, c.damage);
    } else {
        hitLimb(npc, c.limb, hitOf(c.damage));
    }
    EXPECT_FLOAT_EQ(npc.health->hitPoints, c.hitPointsLeft);
    EXPECT_EQ(npc.health->object().get<HealthBar>()->value(), static_cast<int>(c.hitPointsLeft));
    EXPECT_EQ(npc.health->killingBody, Handle<RigidBody>()) << "no death yet";
    EXPECT_TRUE(npc.ai->enabled());
}

INSTANTIATE_TEST_SUITE_P(Damage, BodyPartTest, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, DamageEqualToTheHitPointsLeftKillsAndStoresExactlyZero) {
    Npc npc = character(5.0f);
    hitLimb(npc, Limb::Chest, hitOf(60.0f));
    hitLimb(npc, Limb::Chest, hitOf(40.0f));
    EXPECT_EQ(npc.health->hitPoints, 0.0f);
    EXPECT_FALSE(npc.ai->enabled());
    hitLimb(npc, Limb::Chest, hitOf(40.0f));  // a dead character takes no more damage
    EXPECT_EQ(npc.health->hitPoints, 0.0f);
    EXPECT_EQ(Level_Manager::deathCount, 1);
}

// A head part is one with a head-shot clip. A player's shot that kills through it is a head shot:
// the level manager's head-shot flag and count are raised before the kill is counted, and the clip
// plays once from within 15 m. Any other kill leaves them alone.
struct HeadShotCase {
    const char* name;
    Limb limb;
    bool fromPlayer;
    bool explosion;
    float damage;
    float distance;
    bool headShot;  // the flag and the count
    bool sound;     // the clip, from nearer than 15 m
};

const HeadShotCase kHeadShots[] = {
    {"KillingShotOnHead", Limb::Head, true, false, 100.0f, 5.0f, true, true},
    {"KillingShotOnHeadFromAfar", Limb::Head, true, false, 100.0f, 16.0f, true, false},
    {"WoundingShotOnHead", Limb::Head, true, false, 40.0f, 5.0f, false, false},
    {"KillingShotOnChest", Limb::Chest, true, false, 100.0f, 5.0f, false, false},
    {"PlayersBlastOnHead", Limb::Head, true, true, 100.0f, 5.0f, false, false},
    {"OthersKillOnHead", Limb::Head, false, false, 100.0f, 5.0f, false, false},
};

class HeadShotTest : public NpcTest, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(HeadShotTest, CountsOnlyAPlayersKillingShotOnAHead) {
    const HeadShotCase& c = GetParam();
    Npc npc = character(c.distance);
    if (c.fromPlayer && !c.explosion) {
        shoot(npc, c.limb, c.damage);
    } else {
        hitLimb(npc, c.limb, hitOf(c.damage, c.fromPlayer, c.explosion));
    }
    EXPECT_EQ(Level_Manager::IsHeadshot, c.headShot);
    EXPECT_EQ(Level_Manager::headSots, c.headShot ? 1 : 0);
    EXPECT_EQ(Level_Manager::deathCount, c.damage >= 100.0f ? 1 : 0);
    frame();
    EXPECT_EQ(sounds("headShot"), c.sound ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Damage, HeadShotTest, ::testing::ValuesIn(kHeadShots),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, AHeadShotPlaysOnceAndCountsOnce) {
    Npc npc = character(5.0f);
    shoot(npc, Limb::Head, 100.0f);
    shoot(npc, Limb::Head, 100.0f);  // the corpse's head takes no more
    frame();
    EXPECT_EQ(sounds("headShot"), 1u);
    EXPECT_EQ(Level_Manager::headSots, 1);
    EXPECT_EQ(Level_Manager::deathCount, 1);
}

TEST_F(NpcTest, AKillByThePlayersRifleFallsAsARagdollAndPlaysItsDeathSound) {
    Npc npc = character(5.0f);
    shoot(npc, Limb::Chest, 100.0f);
    EXPECT_TRUE(npc.health->ragdollActive);
    EXPECT_FALSE(npc.ai->enabled());
    EXPECT_FALSE(npc.body->isRagdoll()) << "the switch comes in the next frame";
    frame();
    EXPECT_TRUE(npc.body->isRagdoll());
    EXPECT_FALSE(npc.health->ragdollState);
    for (Limb l : kLimbs) EXPECT_FALSE(npc.body->body(l)->isKinematic()) << limbName(l);
    EXPECT_EQ(sounds("dieSound"), 1u);
    EXPECT_EQ(readout->text, "1/3");
}

// The killing shot's push (its direction × attackForce) carries into the fall on the struck limb.
struct PushCase {
    const char* name;
    Limb limb;
    glm::vec3 direction;
};

const PushCase kPushes[] = {
    {"HeadAway", Limb::Head, {0, 0, 1}},
    {"HeadBack", Limb::Head, {0, 0, -1}},
    {"ChestLeft", Limb::Chest, {-1, 0, 0}},
    {"ChestRight", Limb::Chest, {1, 0, 0}},
};

class RagdollPushTest : public NpcTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RagdollPushTest, TheStruckLimbMovesAlongTheShot) {
    const PushCase& c = GetParam();
    Npc npc = character(5.0f);
    npc.health->attackForce = 30.0f;
    const glm::vec3 start = npc.limb(c.limb).transform.position();
    shoot(npc, c.limb, 100.0f, c.direction);
    steps(6);
    const glm::vec3 moved = npc.limb(c.limb).transform.position() - start;
    EXPECT_GT(glm::dot(moved, c.direction), 0.05f);
    EXPECT_GT(glm::dot(npc.body->body(c.limb)->velocity(), c.direction), 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Death, RagdollPushTest, ::testing::ValuesIn(kPushes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, ABlastThrowsEveryLimbAwayFromAPointBelowIt) {
    Npc npc = character(5.0f);
    DamageInfo blast = hitOf(100.0f, true, true);
    blast.attackerPos = {0.0f, 0.0f, 3.0f};  // in front of the character, at its feet
    hitLimb(npc, Limb::Chest, blast);
    EXPECT_FALSE(Level_Manager::IsHeadshot);
    steps(1);
    // Away from 2.5 m below the blast: along +Z and up.
    for (Limb l : kLimbs) EXPECT_GT(npc.body->body(l)->velocity().z, 0.05f) << limbName(l);
}

TEST_F(NpcTest, ALivingCharacterStopsTouchingACorpseThatFallsOnIt) {
    Npc living = character(5.0f, {.name = "Living"});
    Npc corpse = character(5.7f, {.name = "Corpse"});
    corpse.health->attackForce = 40.0f;
    hitLimb(corpse, Limb::Chest, hitOf(100.0f, false, false, {0, 0, -1}));  // pushed onto the living one
    bool ignored = false;
    for (int i = 0; i < 60 && !ignored; ++i) {
        steps(1);
        for (Limb a : kLimbs)
            for (Limb b : kLimbs)
                ignored = ignored || physics.collisionIgnored(*living.limb(a).get<Collider>(),
                                                              *corpse.limb(b).get<Collider>());
    }
    EXPECT_TRUE(ignored);
    EXPECT_TRUE(living.ai->enabled());
}

TEST_F(NpcTest, ARagdollComesToRestOnTheStreetWithoutSinking) {
    Npc npc = character(5.0f);
    shoot(npc, Limb::Head, 100.0f);
    run(5.0f);
    const BodyProportions p;
    for (Limb l : kLimbs) {
        const float thinnest = std::min(p.shape(l).radius, 0.5f * p.shape(l).length);
        EXPECT_GT(npc.limb(l).transform.position().y, thinnest - 0.03f) << limbName(l);
        EXPECT_LT(glm::length(npc.body->body(l)->velocity()), 0.1f) << limbName(l);
    }
}

TEST_F(NpcTest, TwoKillsInOneFrameCountTwo) {
    Npc first = character(5.0f, {.name = "First"});
    Npc second = character(7.0f, {.faction = 1, .name = "Friend"});  // a friend's death counts too
    character(9.0f, {.name = "Third"});
    shoot(first, Limb::Chest, 100.0f);
    hitLimb(second, Limb::Chest, hitOf(100.0f));
    EXPECT_EQ(Level_Manager::deathCount, 2);
    EXPECT_EQ(readout->text, "2/3");
    EXPECT_EQ(registry->Npcs.size(), 1u);
}

// A character without a jointed body: one collider and no body of its own.
class ReplacementTest : public NpcTest {
protected:
    Npc plainCharacter(float distance) {
        SceneObject& root = scene().create("Zombie");
        root.setLayer(layer::kNpc);
        root.transform.setPosition({0.0f, 0.0f, distance});
        root.add<CapsuleCollider>().setHeight(1.8f);
        SceneObject& chest = scene().create("Chest", &root);
        chest.transform.setLocalPosition({0.0f, 1.3f, 0.1f});
        AI& ai = root.add<AI>();
        ai.FPSWalker = walker;
        ai.NPCRegistryComponent = registry;
        root.add<HealthBar>();
        CharacterDamage& health = root.add<CharacterDamage>();
        health.dieSound = AudioClip::make("dieSound", 0.5f);
        registry->RegisterNPC(ai);
        return {ai, health, {}};
    }
};

// The dead-body model: a root with a chest that falls.
SceneObject& deadBody(Scene& scene) {
    SceneObject& root = scene.create("DeadZombie");
    SceneObject& chest = scene.create("Chest", &root);
    chest.setLayer(layer::kNpc);
    chest.add<RigidBody>();
    chest.add<BoxCollider>().setSize({0.4f, 0.5f, 0.25f});
    root.add<RemoveBody>();
    return root;
}

TEST_F(ReplacementTest, ADeathWithoutARagdollSwapsInTheDeadModelPushedAwayFromTheShot) {
    Npc npc = plainCharacter(5.0f);
    npc.health->deadReplacement = {"DeadZombie", deadBody};
    const glm::vec3 livingChest = npc.health->object().find("Chest")->transform.position();
    applyDamage(npc.health->object(), hitOf(100.0f, true));
    SceneObject* dead = npc.health->dead.get();
    ASSERT_NE(dead, nullptr);
    SceneObject& chest = *dead->find("Chest");
    EXPECT_NEAR(glm::distance(chest.transform.position(), livingChest), 0.0f, 1e-4f) << "copied pose";
    EXPECT_EQ(Level_Manager::deathCount, 1);
    frame();
    EXPECT_FALSE(npc.health) << "the living character is gone";
    EXPECT_EQ(sounds("dieSound"), 1u);
    steps(3);
    EXPECT_GT(chest.get<RigidBody>()->velocity().z, 0.5f) << "pushed away from the player";
}

TEST_F(ReplacementTest, AShotFromTheSidePushesThePartOfTheDeadModelInItsLine) {
    Npc npc = plainCharacter(5.0f);
    npc.health->deadReplacement = {"DeadZombie", deadBody};
    const glm::vec3 chestAt = npc.health->object().find("Chest")->transform.position();
    DamageInfo shot = hitOf(100.0f, true, false, {1, 0, 0});
    shot.attackerPos = chestAt - glm::vec3(3.0f, 0.0f, 0.0f);
    applyDamage(npc.health->object(), shot);
    SceneObject& chest = *npc.health->dead->find("Chest");
    steps(2);
    // Level along the shot; a push away from the shooter's eye, above the root, would point down.
    const glm::vec3 v = chest.get<RigidBody>()->velocity();
    EXPECT_GT(v.x, 5.0f);
    EXPECT_GT(v.y, -1.0f);
}

// Mended: a character with neither a ragdoll nor a dead model stays standing, and nothing of it acts
// any more. Its behaviour and its attack are both switched off.
TEST_F(ReplacementTest, ADeathWithoutADeadModelSwitchesOffTheBehaviourAndTheAttack) {
    Npc npc = plainCharacter(5.0f);
    NPCAttack& attack = npc.health->object().add<NPCAttack>();
    npc.ai->NPCAttackComponent = attack;
    applyDamage(npc.health->object(), hitOf(100.0f, true));
    frame();
    ASSERT_TRUE(npc.health) << "it stays";
    EXPECT_FALSE(npc.ai->enabled());
    EXPECT_FALSE(attack.enabled());
    EXPECT_EQ(Level_Manager::deathCount, 1);
}

TEST_F(ReplacementTest, NotParentDestroysTheParentObject) {
    SceneObject& holder = scene().create("ZombieHolder");
    Npc npc = plainCharacter(5.0f);
    npc.health->object().setParent(&holder);
    npc.health->notParent = true;
    npc.health->deadReplacement = {"DeadZombie", deadBody};
    ObjectHandle parent = holder;
    applyDamage(npc.health->object(), hitOf(100.0f));
    ObjectHandle dead = npc.health->dead;
    frame();
    EXPECT_FALSE(parent);
    EXPECT_FALSE(npc.health);
    EXPECT_TRUE(dead) << "the dead model lives on";
}

}  // namespace
}  // namespace precinct::testing
