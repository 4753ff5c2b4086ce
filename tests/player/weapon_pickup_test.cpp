// The weapon pickup: a dropped weapon picked up again with the use control, and the rules for a weapon
// already carried, a full inventory and a pickup that stays in the world.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "weapons/arsenal_fixture.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

class WeaponPickupTest : public ArsenalTest {
protected:
    static constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

    WeaponPickupTest() { giveDropTemplates(); }

    // A pickup of `slot` lying on the floor to the side, started.
    WeaponPickup& placePickup(int slot, bool removeOnUse = true) {
        const ObjectHandle o =
            scene().spawn(dropTemplate(dropName(slot), removeOnUse), {3.0f, 0.2f, 3.0f}, kIdentity);
        WeaponPickup& pickup = *o->get<WeaponPickup>();
        pickup.weaponNumber = slot;
        step();
        return pickup;
    }
    void pickUp(WeaponPickup& pickup) { pickup.object().sendUpwards(Message::PickUpItem, rig.player.get()); }
    // Holds the use control for a few frames, lets it go, and runs the frame the hub picks up on.
    void tapUse() {
        step();
        hold("Use");
        seconds(0.1f);
        hold("Use", false);
        step();
        step();
    }
};

TEST_F(WeaponPickupTest, ADroppedWeaponIsPickedUpAgainWithTheUseControl) {
    arm(kPistol, {kKnife, kPistol, kShotgun});
    // A loaded shotgun comes up after the drop: an empty one would start reloading, and the use
    // control does nothing during a reload.
    weapon(kShotgun).bulletsLeft = weapon(kShotgun).bulletsPerClip;
    startAndSettle();
    press("Drop Weapon");
    finishSwitch();
    ASSERT_EQ(weapons().currentWeapon, kShotgun);
    ASSERT_EQ(dropsOf(kPistol), 1);
    seconds(1.0f);
    // Laid on a ledge in front of the eyes, where the use ray reaches.
    SceneObject& dropped = *drop(kPistol);
    dropped.get<RigidBody>()->setKinematic(true);
    dropped.transform.setPosition(rig.mainCamera->transform.position() + glm::vec3(0.0f, 0.0f, 1.2f));
    dropped.transform.setRotation(kIdentity);
    tapUse();
    EXPECT_TRUE(weapon(kPistol).haveWeapon);
    EXPECT_EQ(dropsOf(kPistol), 0);
    EXPECT_EQ(sounds("pickupSound"), 1u);
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
    EXPECT_EQ(shownSlot(), kPistol);
    EXPECT_EQ(weapons().totalWeapons, 2);
}

TEST_F(WeaponPickupTest, ThePlayerWalksThroughAPickup) {
    arm(kPistol, {kPistol});
    start();
    WeaponPickup& pickup = placePickup(kShotgun);
    EXPECT_TRUE(
        physics.collisionIgnored(*pickup.object().get<BoxCollider>(), *rig.player->get<CapsuleCollider>()));
    EXPECT_EQ(pickup.weaponObj, weapons().weaponOrder[kShotgun]);
}

TEST_F(WeaponPickupTest, AWeaponNotCarriedIsTakenAndSelected) {
    arm(kPistol, {kKnife, kPistol});
    startAndSettle();
    WeaponPickup& pickup = placePickup(kMP5);
    pickUp(pickup);
    EXPECT_TRUE(weapon(kMP5).haveWeapon);
    EXPECT_FALSE(weapon(kMP5).dropWillDupe);
    EXPECT_EQ(weapons().totalWeapons, 2);
    EXPECT_TRUE(pickup.object().pendingDestroy());
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kMP5);
}

TEST_F(WeaponPickupTest, APickupThatStaysGivesAWeaponThatCannotBeDropped) {
    arm(kPistol, {kKnife, kPistol});
    startAndSettle();
    WeaponPickup& pickup = placePickup(kMP5, false);
    pickUp(pickup);
    EXPECT_TRUE(weapon(kMP5).haveWeapon);
    EXPECT_TRUE(weapon(kMP5).dropWillDupe);
    EXPECT_FALSE(pickup.object().pendingDestroy());
    finishSwitch();
    ASSERT_EQ(weapons().currentWeapon, kMP5);
    press("Drop Weapon");
    seconds(0.3f);
    EXPECT_TRUE(weapon(kMP5).haveWeapon);
    EXPECT_EQ(dropsOf(kMP5), 1) << "only the pickup that stayed";
}

struct CarriedCase {
    const char* name;
    int ammo;
    bool removeOnUse;
    float meleeSwingDelay;
    int ammoAfter;  // -1: refused
};

// A carried weapon's pickup adds one clip (30) up to the limit (100); it is refused at the limit, for a
// pickup that stays and for a melee weapon.
const CarriedCase kCarried[] = {
    {"BelowFullAddsAClip", 50, true, 0.0f, 80},    {"NearlyFullStopsAtTheLimit", 80, true, 0.0f, 100},
    {"AtTheLimitIsRefused", 100, true, 0.0f, -1},  {"APickupThatStaysIsRefused", 50, false, 0.0f, -1},
    {"AMeleeWeaponIsRefused", 50, true, 0.3f, -1},
};

class CarriedPickupTest : public WeaponPickupTest, public ::testing::WithParamInterface<CarriedCase> {};

TEST_P(CarriedPickupTest, AddsAmmunitionOrIsRefused) {
    const CarriedCase& c = GetParam();
    arm(kPistol, {kPistol, kShotgun});
    weapon(kShotgun).ammo = c.ammo;
    weapon(kShotgun).maxAmmo = 100;
    weapon(kShotgun).bulletsPerClip = 30;
    weapon(kShotgun).meleeSwingDelay = c.meleeSwingDelay;
    startAndSettle();
    WeaponPickup& pickup = placePickup(kShotgun, c.removeOnUse);
    pickUp(pickup);
    step();
    const bool refused = c.ammoAfter < 0;
    EXPECT_EQ(weapon(kShotgun).ammo, refused ? c.ammo : c.ammoAfter);
    EXPECT_EQ(sounds("fullSound"), refused ? 1u : 0u);
    EXPECT_EQ(sounds("pickupSound"), refused ? 0u : 1u);
    EXPECT_EQ(dropsOf(kShotgun), refused || !c.removeOnUse ? 1 : 0);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
}

INSTANTIATE_TEST_SUITE_P(Pickups, CarriedPickupTest, ::testing::ValuesIn(kCarried),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullCase {
    const char* name;
    int inHand;
    bool removeOnUse;
    int leaves;       // the weapon that leaves the inventory
    bool leavesDrop;  // and is thrown into the world
};

// Two counted weapons (pistol, shotgun) with room for two; the MP5 is offered. The knife is the backup:
// not droppable, so with it in hand the next carried droppable weapon above it goes.
const FullCase kFull[] = {
    {"TheWeaponInHandIsDropped", kShotgun, true, kShotgun, true},
    {"WithTheBackupInHandTheNextDroppableGoes", kKnife, true, kPistol, true},
    {"APickupThatStaysTakesTheWeaponInHandOut", kShotgun, false, kShotgun, false},
    {"APickupThatStaysWithTheBackupInHand", kKnife, false, kPistol, false},
};

class FullInventoryTest : public WeaponPickupTest, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullInventoryTest, MakesRoom) {
    const FullCase& c = GetParam();
    arm(c.inHand, {kKnife, kPistol, kShotgun});
    weapons().maxWeapons = 2;
    startAndSettle();
    ASSERT_EQ(weapons().totalWeapons, 2);
    WeaponPickup& pickup = placePickup(kMP5, c.removeOnUse);
    pickUp(pickup);
    EXPECT_FALSE(weapon(c.leaves).haveWeapon);
    EXPECT_FALSE(weapon(c.leaves).dropWillDupe);
    EXPECT_EQ(dropsOf(c.leaves), c.leavesDrop ? 1 : 0);
    EXPECT_TRUE(weapon(kMP5).haveWeapon);
    EXPECT_EQ(weapon(kMP5).dropWillDupe, !c.removeOnUse);
    EXPECT_EQ(weapons().totalWeapons, 2);
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kMP5);
    EXPECT_EQ(shownSlot(), kMP5);
}

INSTANTIATE_TEST_SUITE_P(Pickups, FullInventoryTest, ::testing::ValuesIn(kFull),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponPickupTest, AWeaponThatDoesNotCountNeedsNoRoom) {
    arm(kShotgun, {kPistol, kShotgun});
    weapons().maxWeapons = 2;
    weapon(kMP5).addsToTotalWeaps = false;
    startAndSettle();
    WeaponPickup& pickup = placePickup(kMP5);
    pickUp(pickup);
    EXPECT_TRUE(weapon(kPistol).haveWeapon);
    EXPECT_TRUE(weapon(kShotgun).haveWeapon);
    EXPECT_TRUE(weapon(kMP5).haveWeapon);
    EXPECT_EQ(dropsOf(kShotgun), 0);
}

TEST_F(WeaponPickupTest, DestroyWeaponRemovesThePickupAfterItsDelay) {
    arm(kPistol, {kPistol});
    start();
    WeaponPickup& pickup = placePickup(kMP5);
    pickup.startRoutine(pickup.DestroyWeapon(1.0f));
    const float began = now();
    while (now() + kStep < began + 1.0f - 0.001f) {
        step();
        ASSERT_EQ(dropsOf(kMP5), 1) << "at " << now() - began << " s";
    }
    step();
    step();
    EXPECT_EQ(dropsOf(kMP5), 0);
}

TEST_F(WeaponPickupTest, APooledCopyOnThePickupGoesBackToItsPool) {
    arm(kPistol, {kPistol});
    startAndSettle();
    WeaponPickup& pickup = placePickup(kMP5);
    QorObjectPool& pool = *QorObjectPool::instance;
    SceneObject& copy = *pool.SpawnPooledObj(0, pickup.transform().position(), kIdentity);
    copy.setParent(&pickup.object());
    const ObjectHandle kept = copy;
    pickUp(pickup);
    step();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent(), kept->poolHome());
    EXPECT_FALSE(kept->activeSelf());
}

}  // namespace
}  // namespace precinct::testing
