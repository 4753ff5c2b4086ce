// What a character's shot strikes and what the struck thing takes: the player from either side,
// other characters, world objects by layer, walls, trigger volumes, its own colliders, and the
// impact effects it leaves.
#include <gtest/gtest.h>

#include "npc_attack_fixture.h"
#include "platform/render/particle_system.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

constexpr float kDistance = 10.0f;

struct SideCase {
    const char* name;
    glm::vec3 feet;  // where the gunman stands; the player faces +Z
};
constexpr SideCase kSides[] = {
    {"InFront", {0.0f, 0.0f, kDistance}},
    {"Behind", {0.0f, 0.0f, -kDistance}},
    {"Beside", {kDistance, 0.0f, 0.0f}},
};

class ShotAtPlayerTest : public NpcAttackTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(ShotAtPlayerTest, EveryShotTakesDamageToTwiceDamageAndHurts) {
    Npc gunman = character("Gunman", GetParam().feet, -GetParam().feet);
    gunman.attack->inaccuracy = 0.0f;
    hub().hitPoints = 1000.0f;  // survives every shot
    for (int shot = 0; shot < 8; ++shot) {
        targetPlayer(gunman);
        const float before = hub().hitPoints;
        gunman.attack->Fire();
        ASSERT_TRUE(gunman.attack->hitObject) << shot;
        const float taken = before - hub().hitPoints;
        EXPECT_NEAR(taken, gunman.attack->damageAmt, 1e-3f) << shot;
        EXPECT_GE(taken, gunman.attack->damage) << shot;
        EXPECT_LE(taken, 2.0f * gunman.attack->damage) << shot;
        run(0.2f);
    }
    EXPECT_GE(sounds("painLittle"), 1u);
    EXPECT_EQ(gunman.chest->hits.size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sides, ShotAtPlayerTest, ::testing::ValuesIn(kSides),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcAttackTest, AShotOnThePlayerLeavesNoImpactEffect) {
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    gunman.attack->Fire();
    ASSERT_TRUE(gunman.attack->hitObject);
    EXPECT_FALSE(effects->impactObj);
}

TEST_F(NpcAttackTest, AWallBetweenTakesTheShotWithAnImpactButNoDecal) {
    SceneObject& wall = staticBox({0, 1.5f, 5.0f}, {4, 3, 0.5f});
    wall.tag = "Stone";
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    const float before = hub().hitPoints;
    gunman.attack->Fire();
    EXPECT_TRUE(gunman.attack->hitObject);
    EXPECT_EQ(hub().hitPoints, before);
    EXPECT_EQ(effects->impactObj.get(), effects->stoneImpact.get());
    EXPECT_NEAR(effects->stoneImpact->transform.position().z, 5.25f, 1e-3f);
    frame();
    EXPECT_EQ(decalsInUse(), 0);
    EXPECT_EQ(sounds("npcShot"), 1u);
}

TEST_F(NpcAttackTest, ATriggerVolumeDoesNotStopTheShot) {
    triggerBox({0, 1.5f, 5.0f}, {4, 3, 2});
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    const float before = hub().hitPoints;
    gunman.attack->Fire();
    EXPECT_FLOAT_EQ(before - hub().hitPoints, gunman.attack->damageAmt);
}

TEST_F(NpcAttackTest, TheShotEndsAtTheAimPoint) {
    SceneObject& crate = staticBox({5.0f, 1.5f, 0.0f}, {1, 1, 1}, "Crate");
    crate.add<HitJournal>();
    Npc gunman = character("Gunman", {5.0f, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    gunman.ai->target = crate;
    gunman.ai->TargetAIComponent = gunman.ai;  // aims without the standing player's lift
    gunman.ai->lastVisibleTargetPosition = {5.0f, kEyeHeight, 2.0f};  // short of the crate's face
    gunman.attack->Fire();
    EXPECT_FALSE(gunman.attack->hitObject);
    EXPECT_EQ(crate.get<HitJournal>()->hits.size(), 0u);
    EXPECT_FALSE(effects->impactObj);
    EXPECT_EQ(sounds("npcShot"), 1u);  // a miss still sounds
}

TEST_F(NpcAttackTest, ItsOwnCollidersLetTheShotThrough) {
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    // A shield held before its eyes, on the characters' layer like its limbs.
    scene().beginBuild();
    SceneObject& shield = scene().create("Shield", gunman.root.get());
    shield.setLayer(layer::kNpc);
    shield.transform.setLocalPosition({0, kEyeHeight, 0.5f});
    shield.add<BoxCollider>().setSize({0.6f, 0.6f, 0.05f});
    scene().endBuild();
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    const float before = hub().hitPoints;
    gunman.attack->Fire();
    EXPECT_FLOAT_EQ(before - hub().hitPoints, gunman.attack->damageAmt);
}

TEST_F(NpcAttackTest, AShotAtAnotherCharacterReachesTheStruckPartWithTheShooterAsAttacker) {
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    Npc victim = character("Victim", {0, 0, kDistance - 6.0f}, {0, 0, 1}, false, 1);
    gunman.attack->inaccuracy = 0.0f;
    targetCharacter(gunman, victim);
    gunman.attack->Fire();
    ASSERT_EQ(victim.chest->hits.size(), 1u);
    const DamageInfo& hit = victim.chest->hits[0];
    EXPECT_FLOAT_EQ(hit.damage, gunman.attack->damageAmt);
    EXPECT_GE(hit.damage, 10.0f);
    EXPECT_LE(hit.damage, 20.0f);
    // The victim judges the attacker's faction by the AI on it and falls away from its position.
    EXPECT_EQ(hit.attacker.get(), gunman.root.get());
    EXPECT_EQ(hit.attacker->get<AI>()->factionNum, 2);
    EXPECT_EQ(hit.attackerPos, gunman.object().transform.position());
    EXPECT_EQ(hit.attackDir, glm::vec3(0.0f));
    EXPECT_FALSE(hit.isPlayer);
    EXPECT_FALSE(hit.isExplosion);
    EXPECT_FALSE(hit.hitBody);
    EXPECT_EQ(hit.bodyForce, 0.0f);
    // A body part is struck flesh: the impact shows, with no decal.
    EXPECT_TRUE(effects->impactObj);
    frame();
    EXPECT_EQ(decalsInUse(), 0);
}

struct LayerCase {
    const char* name;
    int layerNumber;
    bool damaged;
};
constexpr LayerCase kLayers[] = {
    {"WorldObject", layer::kWorld, true},
    {"OtherLayer", 10, false},
};

class ShotLayerTest : public NpcAttackTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(ShotLayerTest, AStruckObjectTakesDamageOnlyOnTheWorldLayer) {
    SceneObject& barrel = staticBox({0, 1.5f, 4.0f}, {1, 3, 1}, "Barrel");
    barrel.setLayer(GetParam().layerNumber);
    HitJournal& journal = barrel.add<HitJournal>();
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    targetPlayer(gunman);
    gunman.attack->Fire();
    EXPECT_TRUE(gunman.attack->hitObject);
    ASSERT_EQ(journal.hits.size(), GetParam().damaged ? 1u : 0u);
    if (GetParam().damaged) {
        EXPECT_FLOAT_EQ(journal.hits[0].damage, gunman.attack->damageAmt);
    }
    EXPECT_TRUE(effects->impactObj);
}

INSTANTIATE_TEST_SUITE_P(Layers, ShotLayerTest, ::testing::ValuesIn(kLayers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcAttackTest, AStruckBodyIsPushedAlongTheShot) {
    SceneObject& crate = dynamicBox({0, 0.5f, 4.0f}, glm::vec3(1.0f));
    Npc gunman = character("Gunman", {0, 0, kDistance}, {0, 0, -1});
    gunman.attack->inaccuracy = 0.0f;
    gunman.ai->TargetAIComponent = gunman.ai;
    gunman.ai->lastVisibleTargetPosition = {0, 0.5f, 3.5f};
    run(0.5f);  // the crate at rest
    gunman.attack->Fire();
    ASSERT_TRUE(gunman.attack->hitObject);
    steps(1);
    // force / (step × 100) for one step: an impulse of force / 100 on a body of 1 kg.
    EXPECT_LT(crate.get<RigidBody>()->velocity().z, -0.05f);
}

TEST_F(NpcAttackTest, AZombieStrikesThePlayerWithinReachEveryTimeAsAMeleeAttack) {
    Npc zombie = character("Zombie", {0, 0, 1.5f}, {0, 0, -1}, true);
    hub().hitPoints = 1000.0f;
    for (int strike = 0; strike < 10; ++strike) {
        targetPlayer(zombie);
        const float before = hub().hitPoints;
        zombie.attack->Fire();
        // Within 2.5 of the aim point there is no inaccuracy.
        EXPECT_EQ(zombie.attack->targetPos, zombie.ai->lastVisibleTargetPosition);
        EXPECT_NEAR(before - hub().hitPoints, zombie.attack->damageAmt, 1e-3f) << strike;
        run(0.2f);
    }
    // No flash, so no tracer.
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 0);
    EXPECT_EQ(sounds("zombieStrike"), 10u);
}

// Leaning out past a corner puts the lean collider where the shoulders are: a shot on it hurts the
// player as a shot on the body does.
TEST_F(NpcAttackTest, AShotOnTheLeaningShouldersHurtsThePlayer) {
    Npc gunman = character("Gunman", {kDistance, 0, 0}, {-1, 0, 0});
    gunman.attack->inaccuracy = 0.0f;
    hub().hitPoints = 1000.0f;
    engine.controls().setButton("Lean Right", true);
    run(1.0f);
    SceneObject& lean = *walker().leanObj;
    ASSERT_TRUE(lean.get<CapsuleCollider>()->enabled());
    targetPlayer(gunman);
    gunman.ai->lastVisibleTargetPosition = lean.transform.position();
    const float before = hub().hitPoints;
    gunman.attack->Fire();
    ASSERT_TRUE(gunman.attack->hitObject);
    ASSERT_EQ(&gunman.attack->hits.front().collider->object(), &lean);
    EXPECT_NEAR(before - hub().hitPoints, gunman.attack->damageAmt, 1e-3f);
}

}  // namespace
}  // namespace precinct::testing

namespace precinct::testing {
namespace {

struct BlockCase {
    const char* name;
    glm::vec3 feet;  // the attacker's; the player faces +Z
    bool zombie;
    float share;  // of the damage the player takes
};
constexpr BlockCase kBlocks[] = {
    {"StrikeFromTheFront", {0.0f, 0.0f, 1.5f}, true, 0.25f},
    {"StrikeFromBehind", {0.0f, 0.0f, -1.5f}, true, 1.0f},
    {"ShotFromTheFront", {0.0f, 0.0f, 1.5f}, false, 1.0f},
};

class BlockTest : public NpcAttackTest, public ::testing::WithParamInterface<BlockCase> {};

// A raised melee block stops three quarters of a blow it faces: the strike hands the player its
// attacker and its melee flag.
TEST_P(BlockTest, ABlockFacingAStrikeTakesAQuarter) {
    const BlockCase& c = GetParam();
    WeaponBehavior* weapon = hub().WeaponBehaviorComponent.get();
    ASSERT_NE(weapon, nullptr);
    weapon->zoomIsBlock = true;
    weapon->blockDefenseAmt = 0.75f;
    weapon->onlyBlockMelee = true;
    Npc attacker = character("Attacker", c.feet, -c.feet, c.zombie);
    attacker.attack->inaccuracy = 0.0f;
    targetPlayer(attacker);
    hub().zoomed = true;
    const float before = hub().hitPoints;
    attacker.attack->Fire();
    ASSERT_TRUE(attacker.attack->hitObject);
    EXPECT_FLOAT_EQ(before - hub().hitPoints, c.share * attacker.attack->damageAmt);
}

INSTANTIATE_TEST_SUITE_P(Attacks, BlockTest, ::testing::ValuesIn(kBlocks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
