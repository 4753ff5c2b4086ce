// Breakables, falling objects, damage zones and instant-death volumes.
#include <cmath>

#include <gtest/gtest.h>

#include "explosives_fixture.h"
#include "world/apple_fall.h"
#include "world/damage_zone.h"
#include "world/instant_death_collider.h"

namespace precinct::testing {
namespace {

// A broken crate stays in the scene unseen and without collision until its particles have ended,
// since removing it at once would cut the burst short.
TEST_F(ExplosivesTest, ABreakableShattersWhenItsHitPointsAreGoneAndGoesWhenItsSplintersHaveDied) {
    BreakableObject& c = crate(kBlastAt);
    const ObjectHandle held = c.object();
    ParticleSystem& burst = *c.breakParticles;
    // Fixes the timing below: after 0.4 s the splinters still have 0.1 s to live, and after 0.7 s
    // in all they are gone.
    burst.startLifetime = 0.5f;
    frame();
    applyDamage(c.object(), hitOf(100.0f));
    EXPECT_FALSE(c.broken) << "50 hit points left";
    applyDamage(c.object(), hitOf(50.0f));
    EXPECT_TRUE(c.broken);
    EXPECT_EQ(burst.particleCount(), 12) << "its emission rate in one burst";
    EXPECT_EQ(played("crate.break"), 1u);
    EXPECT_FALSE(c.object().get<MeshRenderer>()->enabled());
    EXPECT_FALSE(c.object().get<BoxCollider>()->enabled());
    // The broken object still exists and can still be handed damage, so it has to ignore this hit
    // itself.
    applyDamage(c.object(), hitOf(50.0f));
    EXPECT_EQ(played("crate.break"), 1u) << "it breaks once";

    run(0.4f);
    EXPECT_TRUE(held) << "splinters still flying";
    run(0.3f);
    EXPECT_FALSE(held);
}

TEST_F(ExplosivesTest, ABlastBreaksTheCratesInReachBeforeAnyOtherReceiver) {
    ExplosiveObject& b = barrel(kBlastAt);
    BreakableObject& c = crate(kBlastAt + glm::vec3(1, 0, 0));
    // The breakable comes first in the blast's order: a crate that also explodes breaks instead.
    ExplosiveObject& inside = c.object().add<ExplosiveObject>();
    frame();
    // Damage equal to the barrel's own hit points is just enough to set it off.
    b.ApplyDamage(b.hitPoints);
    run(b.damageDelay + 0.05f);
    EXPECT_TRUE(c.broken) << "200 × 6/7 ≈ 171 of its 150";
    // Both components sit on the same object, and only the breakable may take the hit; had it been
    // passed on as well, this one could have gone off too.
    EXPECT_FALSE(inside.detonated);
}

TEST_F(ExplosivesTest, AHangingObjectFallsAtItsFirstHitOnly) {
    SceneObject& apple = dynamicSphere(kBlastAt + glm::vec3(0, 2, 0), 0.1f, "Apple");
    RigidBody& body = *apple.get<RigidBody>();
    // Gravity is off from the outset, and that alone holds the apple up; the first hit switches it
    // on.
    body.setUseGravity(false);
    AudioSource& sound = apple.add<AudioSource>();
    // Without this the source could play as soon as it is enabled, and the count of fall sounds
    // below would be off.
    sound.playOnEnable = false;
    sound.setClip(AudioClip::make("apple.fall", 0.2f));
    apple.add<AppleFall>();
    run(0.5f);
    EXPECT_NEAR(apple.transform.position().y, kBlastAt.y + 2.0f, 1e-3f) << "hangs until disturbed";
    applyDamage(apple, hitOf(1.0f));
    EXPECT_TRUE(body.useGravity());
    applyDamage(apple, hitOf(1.0f));
    EXPECT_EQ(played("apple.fall"), 1u);
    run(0.3f);
    // At ordinary gravity 0.3 s of free fall covers about 0.44, so asking for a drop of 0.2 leaves
    // room for the step size.
    EXPECT_LT(apple.transform.position().y, kBlastAt.y + 1.8f);
}

// The zone sits on the player; a kinematic body lets it hear the player's capsule, which has none
// in this fixture.
class DamageZoneTest : public ExplosivesTest {
protected:
    // The trigger box, its kinematic body and the zone share one object, so the zone hears the
    // contacts of that box.
    DamageZone& zone(glm::vec3 at, glm::vec3 size) {
        SceneObject& volume = triggerBox(at, size, "Fire");
        volume.add<RigidBody>().setKinematic(true);
        return volume.add<DamageZone>();
    }
};

TEST_F(DamageZoneTest, ThePlayerInsideIsHurtEveryDelayForAsLongAsTheyStay) {
    hub->invulnerable = false;
    // Enough to outlast the stay: four ticks of 4 take 16, so the loss is never cut short by
    // death.
    hub->hitPoints = 100.0f;
    DamageZone& fire = zone(hub->object().transform.position(), glm::vec3(2.0f));
    fire.damage = 4.0f;
    frame();
    const double entered = now();
    // Read after the first frame, while the expected count includes the tick at entry. The sum
    // only works because that tick lands later than this line.
    const float before = hub->hitPoints;
    // A tick at entry, then one each time `delay` has passed: in 6 s, ticks at 0, 1.75, 3.5, 5.25.
    const float stay = 6.0f;
    runTo(entered, stay);
    // The whole delays that fit in the stay, plus the tick at entry: 6 / 1.75 is 3.43, so 3 + 1 =
    // 4.
    const int ticks = static_cast<int>(std::floor(stay / fire.delay)) + 1;
    EXPECT_NEAR(before - hub->hitPoints, fire.damage * static_cast<float>(ticks), 0.01f);
}

TEST_F(DamageZoneTest, CharacterPartsInsideAreHurtAtEveryStep) {
    DamageZone& fire = zone({0, 1, 5}, {1.0f, 4.0f, 1.0f});
    fire.NpcDamage = 0.5f;
    Npc npc = character(5.0f);
    frame();
    const float before = npc.health->hitPoints;
    // This damage falls due per physics step, not per frame, so the test counts the steps that
    // really ran.
    const std::uint64_t steps = physics.stats().steps;
    run(0.5f);
    const float lost = before - npc.health->hitPoints;
    const auto stepped = static_cast<float>(physics.stats().steps - steps);
    EXPECT_GT(lost, 0.0f);
    // Every part inside takes NpcDamage at every step: a whole number of parts.
    const float parts = lost / (fire.NpcDamage * stepped);
    EXPECT_NEAR(parts, std::round(parts), 0.05f);
}

// Mended: a zone that does characters no damage still handed their parts a hit of 0 at every
// step, which turns a character on whoever it thinks hurt it. It leaves them alone.
TEST_F(DamageZoneTest, AZoneThatSparesCharactersDoesNotHitThem) {
    // NpcDamage keeps its default here, so the test also relies on new zones sparing characters.
    zone({0, 1, 5}, {1.0f, 4.0f, 1.0f});
    Npc npc = character(5.0f);
    const glm::vec3 before = npc.health->attackerPos2;
    frame();
    run(0.5f);
    EXPECT_FLOAT_EQ(npc.health->hitPoints, npc.health->initialHitPoints);
    // Hit points alone cannot tell a hit of 0 from no hit at all; the remembered attacker position
    // can.
    EXPECT_EQ(npc.health->attackerPos2, before) << "no hit reached its health";
}

TEST_F(DamageZoneTest, ThePlayerDiesInAnInstantDeathVolumeEvenWhenInvulnerable) {
    hub->invulnerable = true;
    SceneObject& pit = triggerBox(hub->object().transform.position(), glm::vec3(2.0f), "Pit");
    pit.add<RigidBody>().setKinematic(true);
    pit.add<InstantDeathCollider>();
    frame();
    frame();
    // The volume takes the protection away for good rather than only getting past it, so the flag
    // reads false afterwards.
    EXPECT_FALSE(hub->invulnerable);
    EXPECT_LT(hub->hitPoints, 1.0f);
}

TEST_F(DamageZoneTest, AnInvulnerablePlayerSurvivesAVolumeThatSparesThem) {
    hub->invulnerable = true;
    const float before = hub->hitPoints;
    SceneObject& pit = triggerBox(hub->object().transform.position(), glm::vec3(2.0f), "Pit");
    pit.add<RigidBody>().setKinematic(true);
    // Set before the first frame, so the volume never meets the player with its default setting.
    pit.add<InstantDeathCollider>().killInvulnerable = false;
    frame();
    frame();
    EXPECT_FLOAT_EQ(hub->hitPoints, before);
}

TEST_F(ExplosivesTest, AnInstantDeathVolumeTakesAwayBodiesAndWholeCharactersWithoutAKill) {
    SceneObject& pit = scene().create("Pit");
    pit.transform.setPosition({0, 1, 5});
    pit.transform.setLocalScale({2, 4, 2});
    // The object has no collider yet, so the component has to supply one, and the scale set above
    // stretches that box.
    pit.add<InstantDeathCollider>();
    ASSERT_NE(pit.get<BoxCollider>(), nullptr) << "a box trigger of its own";
    EXPECT_TRUE(pit.get<BoxCollider>()->isTrigger());
    Npc npc = character(5.0f);
    SceneObject& ball = dynamicSphere({-4, 3, 5}, 0.2f);
    // This second volume lies below the ball, which has to fall into it, while the character
    // stands in the first from the start.
    SceneObject& pit2 = scene().create("Pit 2");
    pit2.transform.setPosition({-4, 0.5f, 5});
    pit2.add<InstantDeathCollider>();
    run(1.0f);
    // The contact is with a part of the body, but what gets switched off is the object that
    // carries the AI, not just the part touched.
    EXPECT_FALSE(npc.ai->object().activeSelf()) << "the character as a whole";
    EXPECT_FALSE(ball.activeSelf());
    EXPECT_EQ(Level_Manager::deathCount, 0) << "taken away, not killed";
}

}  // namespace
}  // namespace precinct::testing
