#include "world/explosive_object.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "explosives_fixture.h"
#include "scenes/play/object_pool.h"
#include "weapons/grenade_object.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

// A victim's distance from the blast as a share of the radius, and the share of the centre's damage
// that reaches it: the fall-off is linear to 0 at the radius, and amounts below 1 are dropped.
struct FalloffCase {
    const char* name;
    float share;
};

const FalloffCase kFalloff[] = {
    {"AtTheCentre", 0.0f},
    {"AQuarterOut", 0.25f},
    {"HalfOut", 0.5f},
    {"AtTheRadius", 1.0f},
    {"Beyond", 1.1f},
    // 200 × (1 − 0.996) = 0.8 hit points: below 1, so nothing.
    {"BelowOnePoint", 0.996f},
};

class ExplosiveFalloffTest : public ExplosivesTest, public ::testing::WithParamInterface<FalloffCase> {};

TEST_P(ExplosiveFalloffTest, DamageFallsOffLinearlyToTheRadius) {
    const FalloffCase& c = GetParam();
    ExplosiveObject& source = barrel(kBlastAt);
    ExplosiveObject& victim = gauge(kBlastAt + glm::vec3(c.share * source.radius, 0, 0));
    frame();
    source.ApplyDamage(source.hitPoints);
    run(source.damageDelay + 0.1f);

    const float expected = source.explosionDamage * std::max(0.0f, 1.0f - c.share);
    EXPECT_NEAR(taken(victim), expected >= 1.0f ? expected : 0.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Blast, ExplosiveFalloffTest, ::testing::ValuesIn(kFalloff),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExplosivesTest, ItDetonatesOnceItsHitPointsAreGoneAndOnlyOnce) {
    ExplosiveObject& one = barrel(kBlastAt);
    ExplosiveObject& split = barrel(kBlastAt + glm::vec3(0, 0, 2.5f), "Second");
    frame();
    one.ApplyDamage(150.0f);
    EXPECT_TRUE(one.detonated);
    split.ApplyDamage(60.0f);
    EXPECT_FALSE(split.detonated) << "40 hit points left";
    split.ApplyDamage(40.0f);
    EXPECT_TRUE(split.detonated) << "0 is gone";

    one.ApplyDamage(500.0f);
    run(one.damageDelay + 0.1f);
    // Each went off once, each also took the other's blast while detonating.
    EXPECT_EQ(played(kBarrelBlast), 2u);
}

TEST_F(ExplosivesTest, TheBlastWaitsItsDelayThenShowsSoundsAndHidesTheBarrel) {
    ExplosiveObject& b = barrel(kBlastAt);
    frame();
    const double lit = now();
    b.ApplyDamage(b.hitPoints);
    runTo(lit, b.damageDelay - 0.03);
    EXPECT_EQ(played(kBarrelBlast), 0u);
    EXPECT_TRUE(b.object().get<MeshRenderer>()->enabled());
    runTo(lit, b.damageDelay + 0.03);
    EXPECT_EQ(played(kBarrelBlast), 1u);
    EXPECT_TRUE(b.audioPlayed);
    EXPECT_FALSE(b.object().get<MeshRenderer>()->enabled());
    EXPECT_FALSE(b.object().get<Collider>()->enabled()) << "a spent scene barrel stops nothing";
    const float pitch = b.aSource->pitch;
    EXPECT_GE(pitch, 0.75f);
    EXPECT_LE(pitch, 1.0f);
}

TEST_F(ExplosivesTest, ASceneBarrelIsDestroyedOnceItsSoundHasEnded) {
    ExplosiveObject& b = barrel(kBlastAt);
    const ObjectHandle held = b.object();
    frame();
    const double lit = now();
    b.ApplyDamage(b.hitPoints);
    runTo(lit, b.damageDelay + 0.05);
    const double sound = kBlastSoundLength / b.aSource->pitch;
    runTo(lit, b.damageDelay + sound - 0.05);
    EXPECT_TRUE(held);
    runTo(lit, b.damageDelay + sound + ExplosiveObject::kDestroyCheckInterval + 0.05);
    EXPECT_FALSE(held);
}

TEST_F(ExplosivesTest, BlastsChainThroughExplosivesTheyHurtBeyondTheirHitPoints) {
    // From the first barrel: 3 m takes 200 × 4/7 ≈ 114 (more than 100); the last, 6.2 m away, takes
    // ≈ 23 (less). The middle barrel, 3.4 m from the last, deals it ≈ 104 and sets it off in turn.
    ExplosiveObject& first = barrel(kBlastAt, "First");
    ExplosiveObject& middle = barrel(kBlastAt + glm::vec3(3, 0, 0), "Middle");
    // Off the line through the middle one, so the first blast reaches it too.
    const glm::vec3 lastAt{6, 0, 1.5f};
    ExplosiveObject& last = barrel(kBlastAt + lastAt, "Last");
    frame();
    const double lit = now();
    first.ApplyDamage(first.hitPoints);
    runTo(lit, first.damageDelay + 0.03);
    EXPECT_TRUE(middle.detonated);
    EXPECT_FALSE(last.detonated);
    EXPECT_NEAR(last.hitPoints, 100.0f - 200.0f * (1.0f - glm::length(lastAt) / 7.0f), 0.01f);
    runTo(lit, 2.0 * first.damageDelay + 0.03);
    EXPECT_TRUE(last.detonated);
    runTo(lit, 3.0 * first.damageDelay + 0.03);
    EXPECT_EQ(played(kBarrelBlast), 3u);
}

TEST_F(ExplosivesTest, AWallBetweenShieldsFromDamageAndPush) {
    ExplosiveObject& b = barrel(kBlastAt);
    ExplosiveObject& hidden = gauge(kBlastAt + glm::vec3(3, 0, 0), "Hidden");
    staticBox(kBlastAt + glm::vec3(1.5f, 0, 0), {0.2f, 2.0f, 2.0f}, "Wall");
    SceneObject& ball = dynamicSphere(kBlastAt + glm::vec3(3, 0, 1), 0.2f);
    ball.get<RigidBody>()->setUseGravity(false);
    frame();
    b.ApplyDamage(b.hitPoints);
    run(b.damageDelay + 0.05f);
    EXPECT_FLOAT_EQ(taken(hidden), 0.0f);
    EXPECT_LT(glm::length(ball.get<RigidBody>()->velocity()), 0.01f);
}

TEST_F(ExplosivesTest, BodiesInReachArePushedAwayByTheFalloffTimesTheirMass) {
    // An impulse of blastForce × mass × (1 − d / radius) gives every body the same change of speed
    // for its distance, whatever its mass.
    ExplosiveObject& b = barrel(kBlastAt);
    SceneObject& light = dynamicSphere(kBlastAt + glm::vec3(2, 0, 0), 0.2f, "Light");
    SceneObject& heavy = dynamicSphere(kBlastAt + glm::vec3(-3.5f, 0, 0), 0.2f, "Heavy");
    heavy.get<RigidBody>()->setMass(8.0f);
    light.get<RigidBody>()->setUseGravity(false);
    heavy.get<RigidBody>()->setUseGravity(false);
    frame();
    b.ApplyDamage(b.hitPoints);
    const double lit = now();
    runTo(lit, b.damageDelay + 0.02);
    const float lightSpeed = glm::length(light.get<RigidBody>()->velocity());
    const float heavySpeed = glm::length(heavy.get<RigidBody>()->velocity());
    EXPECT_NEAR(lightSpeed, b.blastForce * (1.0f - 2.0f / 7.0f), 0.3f);
    EXPECT_NEAR(heavySpeed, b.blastForce * (1.0f - 3.5f / 7.0f), 0.3f);
    EXPECT_GT(light.get<RigidBody>()->velocity().x, 0.0f);
    EXPECT_LT(heavy.get<RigidBody>()->velocity().x, 0.0f);
}

TEST_F(ExplosivesTest, ACharacterInReachIsHurtPerBodyPartAndItsDeathCounted) {
    ExplosiveObject& b = barrel(kBlastAt);
    frame();
    Npc near = character(kBlastAt.z);
    registry->Npcs.clear();  // the character lists itself at its start, as in the play scene
    near.ai->object().transform.setPosition({kBlastAt.x + 1.5f, 0.0f, kBlastAt.z});
    b.ApplyDamage(b.hitPoints);
    run(b.damageDelay + 0.1f);
    EXPECT_LE(near.health->hitPoints, 0.0f);
    EXPECT_EQ(Level_Manager::deathCount, 1);
}

TEST_F(ExplosivesTest, ThePlayerInReachTakesTheFallOffDamage) {
    hub->invulnerable = false;
    const float before = hub->hitPoints;
    const glm::vec3 player = hub->object().transform.position();
    ExplosiveObject& b = barrel(player + glm::vec3(3.5f, 0, 0));
    b.blastMask = layerBit(layer::kPlayer);
    frame();
    b.ApplyDamage(b.hitPoints);
    run(b.damageDelay + 0.1f);
    EXPECT_NEAR(before - hub->hitPoints, b.explosionDamage * 0.5f, 0.01f);
}

// The object pool hands out explosives as it does the grenades: registry entry 1.
class PooledExplosiveTest : public ExplosivesTest {
protected:
    PooledExplosiveTest() {
        pool = QorObjectPool::instance.get();
        entry = &pool->objRegistry[kGrenadePoolIndex];
    }
    ExplosiveObject& take(glm::vec3 at) {
        SceneObject* copy = pool->SpawnPooledObj(kGrenadePoolIndex, at, glm::quat(1, 0, 0, 0));
        EXPECT_NE(copy, nullptr);
        copy->get<GrenadeObject>()->fuseTimeAmt = kNoFuse;
        return *copy->get<ExplosiveObject>();
    }
    // Long enough that only the test sets the copies off.
    static constexpr float kNoFuse = 1000.0f;
    QorObjectPool* pool = nullptr;
    MultiDimensionalPool* entry = nullptr;
};

TEST_F(PooledExplosiveTest, AfterItsSoundItIsResetAndBackInThePool) {
    ExplosiveObject& e = take(kBlastAt);
    const float full = e.initialHitPoints;
    const double lit = now();
    e.ApplyDamage(full);
    runTo(lit, e.damageDelay + 0.05);
    ASSERT_TRUE(e.audioPlayed);
    // The drawn pitch stretches the sound: at 0.75 it lasts a third longer.
    const double sound = e.aSource->clip()->length() / e.aSource->pitch;
    runTo(lit, e.damageDelay + sound - 0.1);
    EXPECT_TRUE(e.object().activeSelf()) << "still sounding";
    runTo(lit, e.damageDelay + sound + ExplosiveObject::kDestroyCheckInterval + 0.05);
    EXPECT_FALSE(e.object().activeSelf());
    EXPECT_EQ(e.object().parent(), &pool->object());
    EXPECT_FALSE(e.detonated);
    EXPECT_FALSE(e.audioPlayed);
    EXPECT_FLOAT_EQ(e.hitPoints, full);
    EXPECT_TRUE(e.object().get<MeshRenderer>()->enabled());
}

// Mended: a pooled explosive put away between its detonation and its recycling (the ring taking it
// back, a scene cleanup) lost its routines with its detonation flag still set, and never went off
// again. Taken out again, it is intact and blows up as a fresh one.
TEST_F(PooledExplosiveTest, OnePutAwayWhileDetonatingIsIntactWhenTakenAgain) {
    ExplosiveObject& e = take(kBlastAt);
    e.ApplyDamage(e.hitPoints);
    ASSERT_TRUE(e.detonated);
    pool->RecyclePooledObj(kGrenadePoolIndex, e.object());
    frame();

    for (int i = 1; i < kGrenadeCount; ++i) take(kBlastAt + glm::vec3(0.5f * static_cast<float>(i), 0, 0));
    ExplosiveObject& again = take(kBlastAt);
    ASSERT_EQ(&again, &e);
    EXPECT_FALSE(again.detonated);
    EXPECT_FLOAT_EQ(again.hitPoints, again.initialHitPoints);
    again.ApplyDamage(again.hitPoints);
    EXPECT_TRUE(again.detonated);
    run(again.damageDelay + 0.05f);
    EXPECT_TRUE(again.audioPlayed) << "it blew up";
}

}  // namespace
}  // namespace precinct::testing
