#include <string>

#include <gtest/gtest.h>

#include "weapons/weapon_fixture.h"

namespace precinct::testing {
namespace {

class ReloadTest : public WeaponTest {
protected:
    // Starts a sprint that refuses reloads: running forward, flat out.
    void sprint() {
        walker->sprintActive = true;
        walker->moving = true;
        walker->inputY = 1.0f;
    }
    // A shotgun loaded shell by shell: 8 shells, one per pass.
    WeaponBehavior& shotgun(int loaded, int reserve) {
        WeaponBehavior& gun = addWeapon("Shotgun", 4);
        gun.bulletsPerClip = 8;
        gun.bulletsToReload = 1;
        gun.bulletsLeft = loaded;
        gun.ammo = reserve;
        gun.reloadTime = 0.5f;
        hold(gun);
        run(0.5f);
        return gun;
    }
};

TEST_F(ReloadTest, AnEmptyMagazineReloadsWhatTheReserveHolds) {
    rifle->bulletsLeft = 0;
    rifle->ammo = 20;
    frame();
    EXPECT_TRUE(aim->reloading);
    EXPECT_EQ(sounds("reloadSnd"), 1u);
    run(rifle->reloadTime - 0.1f);
    EXPECT_EQ(rifle->bulletsLeft, 0);
    run(0.2f);
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(rifle->bulletsLeft, 20);
    EXPECT_EQ(rifle->ammo, 0);
}

TEST_F(ReloadTest, TheReloadKeyTopsUpTheMagazine) {
    rifle->bulletsLeft = 12;
    press("Reload");
    EXPECT_TRUE(aim->reloading);
    run(rifle->reloadTime);
    EXPECT_EQ(rifle->bulletsLeft, 30);
    EXPECT_EQ(rifle->ammo, 90 - 18);
}

TEST_F(ReloadTest, AFullMagazineOrNoReserveRefusesTheKey) {
    press("Reload");
    EXPECT_FALSE(aim->reloading);
    rifle->bulletsLeft = 10;
    rifle->ammo = 0;
    press("Reload");
    EXPECT_FALSE(aim->reloading);
}

// A sprint away from a 1.75 s reload: past half of it the rounds go in at once, before it nothing.
struct SprintCase {
    const char* name;
    float after;
    int loaded;
};

class SprintInterruptionTest : public ReloadTest, public ::testing::WithParamInterface<SprintCase> {};

TEST_P(SprintInterruptionTest, SprintingInterruptsTheReload) {
    rifle->bulletsLeft = 10;
    rifle->ammo = 60;
    press("Reload");
    rifle->sprintReloadState = false;  // the reload began with the player standing
    run(GetParam().after - kFrame);
    ASSERT_TRUE(aim->reloading);
    sprint();
    frame();
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(rifle->bulletsLeft, GetParam().loaded);
    EXPECT_EQ(rifle->ammo, 60 - (GetParam().loaded - 10));
    run(2.0f);
    EXPECT_EQ(rifle->bulletsLeft, GetParam().loaded);  // nothing more arrives later
}

INSTANTIATE_TEST_SUITE_P(Times, SprintInterruptionTest,
                         ::testing::Values(SprintCase{"LateCompletes", 1.0f, 30},
                                           SprintCase{"EarlyCancels", 0.5f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReloadTest, ShellsGoInOneAPassTheFirstAtOnce) {
    WeaponBehavior& gun = shotgun(6, 5);
    press("Reload");
    EXPECT_EQ(gun.bulletsLeft, 7);
    EXPECT_EQ(gun.ammo, 4);
    EXPECT_EQ(sounds("reloadSnd"), 1u);
    run(gun.reloadTime - 0.1f);
    EXPECT_EQ(gun.bulletsLeft, 7);
    run(0.2f);
    EXPECT_EQ(gun.bulletsLeft, 8);
    EXPECT_EQ(gun.ammo, 3);
    EXPECT_EQ(sounds("reloadLastSnd"), 1u);
    EXPECT_FALSE(aim->reloading);
    EXPECT_TRUE(gun.lastReload);
    run(gun.reloadLastTime);
    EXPECT_FALSE(gun.lastReload);
    EXPECT_EQ(gun.bulletsReloaded, 0);
    EXPECT_EQ(gun.ammo, 3);
}

// Holding fire over a shell reload fires only once two shells have gone in and a pass has passed
// since the last; the magazine's own count (two rounds after one shell here) does not count.
TEST_F(ReloadTest, FireInterruptsAShellReloadOnlyAfterTwoShells) {
    WeaponBehavior& gun = shotgun(1, 10);
    press("Reload");
    run(0.1f);
    ASSERT_EQ(gun.bulletsReloaded, 1);
    ASSERT_EQ(gun.bulletsLeft, 2);
    button("Fire", true);
    run(gun.reloadTime - 0.15f);
    EXPECT_EQ(gun.bulletsLeft, 2);  // one shell in, more than a pass since it: still loading
    run(0.1f);
    ASSERT_EQ(gun.bulletsReloaded, 2);
    EXPECT_EQ(gun.bulletsLeft, 3);
    run(gun.reloadTime - 0.1f);
    EXPECT_EQ(gun.bulletsLeft, 3);  // two in, but the last one only just
    run(0.2f);
    button("Fire", false);
    EXPECT_EQ(gun.ammo, 8);         // no third shell went in
    EXPECT_LT(gun.bulletsLeft, 3);  // and a shot was taken
    EXPECT_FALSE(aim->reloading);
    EXPECT_EQ(gun.bulletsReloaded, 0);
}

TEST_F(ReloadTest, AnEmptyWeaponClicksOncePerPress) {
    rifle->bulletsLeft = 0;
    rifle->ammo = 0;
    button("Fire", true);
    run(1.0f);
    button("Fire", false);
    frame();
    EXPECT_EQ(sounds("noammoSnd"), 1u);
    button("Fire", true);
    run(0.5f);
    button("Fire", false);
    frame();
    EXPECT_EQ(sounds("noammoSnd"), 2u);
}

TEST_F(ReloadTest, TheClickWaitsForTheWeaponAnimation) {
    Animator& animator = rifle->object().add<Animator>();
    animator.addState({.name = "Idle", .length = 1.0f, .loop = false});
    rifle->bulletsLeft = 0;
    rifle->ammo = 0;
    rifle->InitializeWeapon();
    frame();
    animator.play("Idle", 0.0f);
    button("Fire", true);
    run(0.5f);
    EXPECT_EQ(sounds("noammoSnd"), 0u);
    run(0.3f);
    button("Fire", false);
    EXPECT_EQ(sounds("noammoSnd"), 1u);
}

TEST_F(ReloadTest, AHiddenWeaponStopsItsReload) {
    rifle->bulletsLeft = 10;
    press("Reload");
    walker->hideWeapon = true;
    frame();
    EXPECT_FALSE(aim->reloading);
    run(2.0f);
    EXPECT_EQ(rifle->bulletsLeft, 10);
}

// --- The readout the weapon feeds ---

class AmmoReadoutTest : public ReloadTest {
protected:
    AmmoReadoutTest() {
        for (const char* name : {"Ammo", "Ammo Shadow"}) {
            SceneObject& o = scene().create(name);
            o.add<Text>();
            o.add<AmmoText>();
        }
        hub->ammoUiObj = *scene().findByName("Ammo");
        hub->ammoUiObjShadow = *scene().findByName("Ammo Shadow");
        hold(*rifle);
        frame();
    }
    std::string shown(const char* name) { return scene().findByName(name)->get<Text>()->text; }
};

TEST_F(AmmoReadoutTest, TheReadoutsShowMagazineAndReserve) {
    frame();
    EXPECT_EQ(shown("Ammo"), "30 / 90");
    EXPECT_EQ(shown("Ammo Shadow"), "30 / 90");
    rifle->semiAuto = true;
    press("Fire");
    frame();
    EXPECT_EQ(shown("Ammo"), "29 / 90");
}

TEST_F(AmmoReadoutTest, AWeaponWithoutMagazineShowsOneCount) {
    WeaponBehavior& grenade = addWeapon("Frag Grenade", 8);
    grenade.doReload = false;
    grenade.ammo = 3;
    hold(grenade);
    frames(2);
    EXPECT_EQ(shown("Ammo"), "3");
}

}  // namespace
}  // namespace precinct::testing
