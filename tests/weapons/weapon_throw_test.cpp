#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "scenes/play/object_pool.h"
#include "weapons/grenade_object.h"
#include "weapons/weapon_fixture.h"
#include "world/pool_fixture.h"

namespace precinct::testing {
namespace {

// A grenade-like copy: a ball with a body, a collider and a fuse.
Template grenadeTemplate() {
    return {"Grenade", [](Scene& s) -> SceneObject& {
                SceneObject& o = s.create("Grenade");
                o.add<RigidBody>();
                o.add<SphereCollider>().setRadius(0.1f);
                o.add<GrenadeObject>();
                return o;
            }};
}

// A pool with the thrown grenades' entry, and a grenade weapon in hand that throws from it.
class ThrowTest : public WeaponTest {
protected:
    ThrowTest() {
        scene().beginBuild();
        pool = &buildTestPool(scene(), {{plainTemplate("Sound"), 1}, {grenadeTemplate(), 2}});
        scene().endBuild();
        frame();
        grenade = &addWeapon("Frag Grenade", 8);
        grenade->fireOnRelease = true;
        grenade->doReload = false;
        grenade->ammo = 2;
        grenade->fireRate = 0.5f;
        grenade->projectilePoolIndex = kGrenadePoolIndex;
        grenade->projectileForce = 10.0f;
        grenade->useWeaponKick = false;
        hold(*grenade);
        run(0.5f);
    }
    // Runs until the grenade leaves the hand or `seconds` pass; the copy thrown, or null.
    SceneObject* waitForThrow(float seconds) {
        const int before = grenade->ammo;
        for (long i = std::lround(seconds / kFrame); i > 0 && grenade->ammo == before; --i) frame();
        return grenade->ammo < before ? grenade->projectile.get() : nullptr;
    }

    Handle<QorObjectPool> pool;
    Handle<WeaponBehavior> grenade;
};

TEST_F(ThrowTest, AThrowTakesAPooledCopyAndArmsItsFuse) {
    button("Fire", true);
    run(1.5f);
    EXPECT_NEAR(grenade->fireHoldMult, 0.5f, 0.01f);
    button("Fire", false);
    SceneObject* thrown = waitForThrow(1.0f);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown, pool->objRegistry[kGrenadePoolIndex].pooledObjs[0].get());
    EXPECT_TRUE(thrown->activeSelf());
    EXPECT_EQ(grenade->ammo, 1);
    // Holding the pin for half the hold time halves the fuse: fuseTime × (1 − 0.5) + 0.2.
    EXPECT_NEAR(thrown->get<GrenadeObject>()->fuseTimeAmt, 2.0f * 0.5f + 0.2f, 0.02f);
    EXPECT_EQ(grenade->fireHoldMult, 0.0f);
    EXPECT_TRUE(physics.collisionIgnored(*thrown->get<SphereCollider>(),
                                         *scene().findByName("Player")->get<CapsuleCollider>()));
    steps(2);
    // The push: projectileForce along the throw on a 1 kg copy.
    EXPECT_NEAR(thrown->get<RigidBody>()->velocity().z, grenade->projectileForce, 0.5f);
    EXPECT_GT(thrown->transform.position().z, 0.5f);
}

// A tap still throws, but not before the shortest pull and the release animation have played.
TEST_F(ThrowTest, AShortPullReleasesOnlyAfterThePullTime) {
    const double pulled = now();
    button("Fire", true);
    run(0.2f);
    button("Fire", false);
    ASSERT_NE(waitForThrow(2.0f), nullptr);
    EXPECT_GE(now() - pulled, grenade->pullTime + grenade->releaseTime);
}

// The off-hand throw: the grenade control holds the pin through `pullGrenadeState`; letting the
// control go lets go of the pin and must release the grenade even though the off-hand throw is still
// under way.
TEST_F(ThrowTest, TheOffhandGrenadeLeavesTheHandWhenItsControlIsLetGo) {
    weapons->grenadeWeapon = grenade->weaponNumber;
    weapons->offhandThrowActive = true;
    weapons->pullGrenadeState = true;
    button("Throw Grenade", true);
    run(1.0f);
    EXPECT_TRUE(weapons->pullGrenadeState);
    EXPECT_TRUE(grenade->fireOnReleaseState);
    button("Throw Grenade", false);
    frame();
    EXPECT_FALSE(weapons->pullGrenadeState);
    EXPECT_NE(waitForThrow(1.5f), nullptr);
    EXPECT_TRUE(weapons->grenadeThrownState);
}

TEST_F(ThrowTest, TheLastGrenadeThrownOnlyHidesTheModel) {
    grenade->ammo = 1;
    button("Fire", true);
    run(0.8f);
    button("Fire", false);
    ASSERT_NE(waitForThrow(1.5f), nullptr);
    frame();
    EXPECT_TRUE(grenade->spentThrowable);
    EXPECT_FALSE(grenade->weaponMesh->activeSelf());
    EXPECT_FALSE(walker->hideWeapon);
    grenade->ammo = 1;  // a pickup
    frame();
    EXPECT_FALSE(grenade->spentThrowable);
    EXPECT_TRUE(grenade->weaponMesh->activeSelf());
}

TEST_F(ThrowTest, AWeaponThatStaysInHandIsNotSpent) {
    grenade->nonReloadWeapon = true;
    grenade->ammo = 0;
    frame();
    EXPECT_FALSE(grenade->spentThrowable);
    EXPECT_TRUE(grenade->weaponMesh->activeSelf());
}

}  // namespace
}  // namespace precinct::testing
