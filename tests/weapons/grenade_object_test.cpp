/*
 * Takes grenades from the pool, arms them in the same frame and steps time to follow the fuse, the
 * detonation, the blast sound and the return to the pool. The fuse and the explosive sit on the
 * same pooled copy, so the tests watch its active flag, the explosive's detonated flag and the
 * count of blast sounds. Each wait counts from a moment the test saved itself, because a copy can
 * be armed again or taken over while its fuse is running.
 */
#include "weapons/grenade_object.h"

#include <vector>

#include <gtest/gtest.h>

#include "effects_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_renderer.h"
#include "player/fps_player.h"
#include "world/explosive_object.h"

namespace precinct::testing {
namespace {

// The clip name `blasts` counts by; the first test ties it to the clip on each copy.
constexpr const char* kBlast = "grenade.blast";
constexpr glm::quat kIdentity{1, 0, 0, 0};

// The play scene's grenades in the pool, thrown as the weapon throws them: taken from the pool and
// armed in the same frame.
class GrenadeObjectTest : public EffectsTest {
protected:
    // The blasts go off a few metres from the player, who must live through them: a death would
    // stop the game's clock.
    GrenadeObjectTest() { rig.hub->invulnerable = true; }
    // No frame runs between the spawn and Arm, so a time saved just before the call is also the
    // fuse's start.
    GrenadeObject& toss(glm::vec3 at, float fuse) {
        SceneObject* copy = pool->SpawnPooledObj(kGrenadePoolIndex, at, kIdentity);
        EXPECT_NE(copy, nullptr);
        GrenadeObject& grenade = *copy->get<GrenadeObject>();
        grenade.Arm(fuse);
        return grenade;
    }
    static bool live(const GrenadeObject& g) { return g.object().activeSelf(); }
    // The flag is cleared when the copy returns to the pool, so false means either not yet
    // detonated or already back.
    static bool detonated(const GrenadeObject& g) { return g.ExplosiveObjectComponent->detonated; }
    std::size_t blasts() { return engine.events().count("sound", kBlast); }
    // Frames until `seconds` of game time have passed since `from`.
    void runTo(double from, double seconds) {
        while (engine.time().now() - from < seconds - 1e-6) frame();
    }
};

TEST_F(GrenadeObjectTest, TheCopiesCarryAPooledExplosiveWithTheBlastSound) {
    for (const ObjectHandle& copy : pool->objRegistry[kGrenadePoolIndex].pooledObjs) {
        const GrenadeObject* g = copy->get<GrenadeObject>();
        ASSERT_NE(g, nullptr);
        const ExplosiveObject* explosive = g->ExplosiveObjectComponent.get();
        ASSERT_NE(explosive, nullptr);
        EXPECT_EQ(explosive, copy->get<ExplosiveObject>());
        EXPECT_EQ(explosive->objectPoolIndex, kGrenadePoolIndex);
        EXPECT_EQ(explosive->WeaponEffectsComponent, effects);
        ASSERT_TRUE(explosive->aSource);
        ASSERT_TRUE(explosive->aSource->clip());
        EXPECT_EQ(explosive->aSource->clip()->name(), kBlast);
    }
}

TEST_F(GrenadeObjectTest, WhenTheFuseRunsOutItsExplosiveBlastsWhereItLiesThenItGoesBackToThePool) {
    const double thrown = engine.time().now();
    GrenadeObject& grenade = toss({2, 1, 3}, 2.2f);
    ExplosiveObject& explosive = *grenade.ExplosiveObjectComponent;
    runTo(thrown, 2.15);
    EXPECT_TRUE(live(grenade));
    EXPECT_FALSE(explosive.detonated);
    // Saved before the blast, to compare with where the shared explosion effect is put.
    const glm::vec3 lying = grenade.transform().position();
    EXPECT_NEAR(lying.y, 0.05f, 0.02f) << "it fell to the floor";

    runTo(thrown, 2.25);
    EXPECT_TRUE(explosive.detonated) << "the fuse dealt it more than its hit points";
    EXPECT_EQ(blasts(), 0u) << "the blast waits damageDelay";
    // The fuse's end only sets off the explosive; sound and effect follow damageDelay later, hence
    // the sum of both with a small margin.
    runTo(thrown, 2.2 + explosive.damageDelay + 0.05);
    EXPECT_EQ(blasts(), 1u);
    SceneObject& blast = *effects->explosion;
    EXPECT_TRUE(blast.activeInHierarchy());
    EXPECT_LT(glm::distance(blast.transform.position(), lying), 0.01f);
    EXPECT_FALSE(grenade.object().get<MeshRenderer>()->enabled()) << "hidden while its sound plays";
    EXPECT_TRUE(live(grenade));

    // The drawn pitch stretches the sound.
    const double sound = explosive.aSource->clip()->length() / explosive.aSource->pitch;
    // The wait adds the fuse, the damage delay, the sound's real length and one check interval,
    // since the end of the sound is noticed only at the next check. A one-second clip at pitch
    // 0.8, for example, takes 1.25 s.
    runTo(thrown, 2.2 + explosive.damageDelay + sound + ExplosiveObject::kDestroyCheckInterval + 0.05);
    EXPECT_FALSE(live(grenade));
    EXPECT_EQ(grenade.object().parent(), &pool->object());
    // A returned copy must be as good as new, undetonated, at full hit points and visible, or the
    // next throw of it would start spent.
    EXPECT_FALSE(explosive.detonated);
    EXPECT_FLOAT_EQ(explosive.hitPoints, explosive.initialHitPoints);
    EXPECT_TRUE(grenade.object().get<MeshRenderer>()->enabled());

    run(3.0f);
    EXPECT_EQ(blasts(), 1u) << "one blast per throw";
}

// Mended: the ring hands out a copy that is still live when more are thrown than it holds; its new
// fuse starts at the new throw, not at the old one.
TEST_F(GrenadeObjectTest, ArmingACopyTheRingTakesOverWhileLiveGivesItAFreshFuse) {
    const double first = engine.time().now();
    std::vector<GrenadeObject*> thrown;
    // Throws as many grenades as the ring holds, so the next toss has to take over the first,
    // which is still live.
    for (int i = 0; i < kGrenadeCount; ++i) thrown.push_back(&toss({static_cast<float>(i), 1, 3}, 2.0f));
    runTo(first, 1.5);
    const double again = engine.time().now();
    // Out of the others' blasts, which would set it off early.
    GrenadeObject& retaken = toss({0, 1, -8}, 2.0f);
    ASSERT_EQ(&retaken, thrown.front());
    EXPECT_EQ(pool->stats.takenOver, 1u);

    // The old fuse would have ended at 2.0 s. The new one began at about 1.5 s and ends at about
    // 3.5 s, so by now only the other copies have blasted.
    runTo(first, 2.3);
    EXPECT_FALSE(detonated(retaken)) << "went off on the old fuse";
    EXPECT_EQ(blasts(), static_cast<std::size_t>(kGrenadeCount - 1));
    runTo(again, 1.95);
    EXPECT_FALSE(detonated(retaken));
    runTo(again, 2.3);
    EXPECT_TRUE(detonated(retaken));
    EXPECT_EQ(blasts(), static_cast<std::size_t>(kGrenadeCount));
}

TEST_F(GrenadeObjectTest, RearmingRestartsTheFuseFromNowAndGivesOneBlast) {
    const double first = engine.time().now();
    GrenadeObject& grenade = toss({0, 1, 3}, 0.5f);
    runTo(first, 0.45);
    grenade.Arm(1.0f);
    const double rearmed = engine.time().now();
    // This is about 1.4 s after the toss, well past the first fuse of 0.5 s, so a blast here would
    // mean the old fuse was still running.
    runTo(rearmed, 0.95);
    EXPECT_FALSE(detonated(grenade));
    EXPECT_EQ(blasts(), 0u);
    // Leaves 0.3 s after the new fuse for the damage delay; a count of one shows that the two
    // fuses did not both fire.
    runTo(rearmed, 1.3);
    EXPECT_EQ(blasts(), 1u);
}

TEST_F(GrenadeObjectTest, ACopyTakenWithoutArmingTimesItsFuseFromItsActivation) {
    GrenadeObject& idle = *pool->objRegistry[kGrenadePoolIndex].pooledObjs[0]->get<GrenadeObject>();
    // Set directly because Arm is never called here; the spawn alone has to start the clock.
    idle.fuseTimeAmt = 1.0f;
    run(2.0f);  // lying in the pool does not run the fuse
    const double taken = engine.time().now();
    // Nothing has been spawned before, so the ring hands out copy 0, the one prepared above.
    ASSERT_EQ(pool->SpawnPooledObj(kGrenadePoolIndex, {0, 1, 3}, kIdentity), &idle.object());
    EXPECT_FLOAT_EQ(idle.startTime, static_cast<float>(taken));
    runTo(taken, 0.95);
    EXPECT_FALSE(detonated(idle));
    runTo(taken, 1.05);
    EXPECT_TRUE(detonated(idle));
}

TEST_F(GrenadeObjectTest, PausedTimeHoldsTheFuse) {
    const double thrown = engine.time().now();
    GrenadeObject& grenade = toss({0, 1, 3}, 1.0f);
    runTo(thrown, 0.5);
    engine.time().setTimeScale(0.0f);
    // Five seconds of frames, ten times what is left of the fuse. Game time stands still
    // meanwhile, so the wait from `thrown` below still holds.
    for (int i = 0; i < 300; ++i) frame();
    EXPECT_FALSE(detonated(grenade));
    engine.time().setTimeScale(1.0f);
    runTo(thrown, 1.05);
    EXPECT_TRUE(detonated(grenade));
}

TEST_F(GrenadeObjectTest, AGrenadeWithoutEffectsOrSoundStillGoesBackToThePool) {
    const double thrown = engine.time().now();
    GrenadeObject& grenade = toss({0, 1, 3}, 0.5f);
    ExplosiveObject& explosive = *grenade.ExplosiveObjectComponent;
    frame();  // past its start, which looks for the effects
    explosive.aSource->setClip(nullptr);
    explosive.WeaponEffectsComponent.reset();
    // With no clip there is no sound to wait out, so the sum has only the fuse, the delay and one
    // check interval.
    runTo(thrown, 0.5 + explosive.damageDelay + ExplosiveObject::kDestroyCheckInterval + 0.05);
    EXPECT_FALSE(live(grenade));
    EXPECT_EQ(blasts(), 0u);
    EXPECT_FALSE(effects->explosion->activeSelf());
}

}  // namespace
}  // namespace precinct::testing
