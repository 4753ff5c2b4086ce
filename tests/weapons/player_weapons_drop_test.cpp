// Dropping: the thrown pickup, its strength by the walker's forward input, the weapon that comes up
// next, and the drop at death.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/mesh_renderer.h"
#include "weapons/arsenal_fixture.h"

namespace precinct::testing {
namespace {

// Gives each slot from the knife up a drop template before the inventory starts. Empty hands have
// none, as there is nothing to throw.
class DropTest : public ArsenalTest {
protected:
    DropTest() { giveDropTemplates(); }
    // The player body's forward axis (the walker turns the body with the view).
    glm::vec3 playerForward() { return rig.player->transform.forward(); }
    glm::vec3 cameraPosition() { return rig.mainCamera->transform.position(); }
};

TEST_F(DropTest, TheDropControlThrowsTheWeaponInHandOut) {
    arm(kPistol, {kKnife, kPistol, kShotgun});
    startAndSettle();
    press("Drop Weapon");
    EXPECT_FALSE(weapon(kPistol).haveWeapon);
    // Only the shotgun is counted now: the pistol is gone, and the knife, as the backup, is left
    // out of the total.
    EXPECT_EQ(weapons().totalWeapons, 1);
    // Must stop the test on failure, because `drop` returns null when no copy exists and the next
    // line dereferences it.
    ASSERT_EQ(dropsOf(kPistol), 1);
    SceneObject& thrown = *drop(kPistol);
    // Spawned a quarter metre ahead of and below the view, turned as the camera is.
    const glm::vec3 expected = cameraPosition() + playerForward() * 0.25f + glm::vec3(0.0f, -0.25f, 0.0f);
    // Holds only right after the frame of the drop. The throw gives 2 m/s when standing, so even a
    // hundredth of a second of flight would move the pickup 0.02 m, far beyond the tolerance.
    EXPECT_NEAR(glm::distance(thrown.transform.position(), expected), 0.0f, 1e-4f);
    // Two unit quaternions with a dot product of 1 are the same rotation.
    EXPECT_NEAR(glm::dot(thrown.transform.rotation(), rig.mainCamera->transform.rotation()), 1.0f, 1e-4f);
    EXPECT_EQ(thrown.get<WeaponPickup>()->weaponNumber, kPistol);
}

TEST_F(DropTest, TheThrownWeaponSpinsAboutItsUpAndRightAxes) {
    arm(kPistol, {kKnife, kPistol, kShotgun});
    startAndSettle();
    press("Drop Weapon");
    SceneObject& thrown = *drop(kPistol);
    const RigidBody& body = *thrown.get<RigidBody>();
    // The body reports its spin in world axes; the inverse rotation brings it into the pickup's
    // own axes, where x is right, y is up and z, which must stay still, is forward.
    const glm::vec3 local = glm::inverse(thrown.transform.rotation()) * body.angularVelocity();
    EXPECT_GT(std::abs(local.x), 0.1f);
    EXPECT_GT(std::abs(local.y), 0.1f);
    EXPECT_NEAR(local.z, 0.0f, 1e-3f);
}

struct StrengthCase {
    const char* name;
    const char* moveControl;  // held while dropping, or null
    bool dead;
    // An impulse, not a speed: the pickup's speed is this divided by kDropMass.
    float strength;
};

// Alive: 8 moving forward, 2 moving back, 4 standing; dead: 4 moving forward, else 2.
const StrengthCase kStrengths[] = {
    {"Standing", nullptr, false, 4.0f},    {"MovingForward", "Forward", false, 8.0f},
    {"MovingBack", "Back", false, 2.0f},   {"DeadMovingForward", "Forward", true, 4.0f},
    {"DeadStanding", nullptr, true, 2.0f}, {"DeadMovingBack", "Back", true, 2.0f},
};

class DropStrengthTest : public DropTest, public ::testing::WithParamInterface<StrengthCase> {};

TEST_P(DropStrengthTest, TheImpulseFollowsTheForwardInput) {
    const StrengthCase& c = GetParam();
    arm(kPistol, {kKnife, kPistol, kShotgun});
    startAndSettle();
    // The input is held for a moment first, so the walker has taken it up by the frame of the
    // drop.
    if (c.moveControl) {
        hold(c.moveControl);
        seconds(0.1f);
    }
    const glm::vec3 bodyVelocity = rig.player->get<RigidBody>()->velocity();
    // Death drops the weapon by itself, so the dead rows lose their hit points in place of
    // pressing the drop control.
    if (c.dead)
        hub().hitPoints = 0.0f;
    else
        hold("Drop Weapon");
    // A single frame, so the velocity read below is still what the impulse gave, before drag or a
    // collision changes it.
    step();
    ASSERT_EQ(dropsOf(kPistol), 1);
    // The impulse is along the player's forward axis; the pickup starts from rest.
    const glm::vec3 velocity = drop(kPistol)->get<RigidBody>()->velocity();
    // Moving forward alive gives 8 / 2 = 4 m/s, and standing dead 2 / 2 = 1 m/s. The dot product
    // takes only the forward part, so gravity's pull in that frame does not count.
    EXPECT_NEAR(glm::dot(velocity, playerForward()), c.strength / kDropMass, 1e-3f)
        << "player moving at " << glm::length(bodyVelocity);
}

INSTANTIATE_TEST_SUITE_P(Drops, DropStrengthTest, ::testing::ValuesIn(kStrengths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTest, TheThrownWeaponFallsToTheFloorAheadOfThePlayer) {
    arm(kPistol, {kKnife, kPistol, kShotgun});
    startAndSettle();
    press("Drop Weapon");
    seconds(3.0f);
    const glm::vec3 at = drop(kPistol)->transform.position();
    EXPECT_LT(at.y, 0.3f);
    // Measured along the player's forward axis, so a pickup that fell at the feet or behind would
    // fail.
    EXPECT_GT(glm::dot(at - rig.player->transform.position(), playerForward()), 0.3f);
}

// What is owned, which weapon is in hand and dropped, and the slot that must come up afterwards.
struct NextAfterDropCase {
    const char* name;
    std::vector<int> owned;
    int dropped;
    int next;
    std::vector<int> notCycleSelect = {};
};

// After a drop the next frame cycles forward without the backup (the knife); with no counted weapon
// left the backup comes up, or empty hands without it.
const NextAfterDropCase kNextAfterDrop[] = {
    {"ForwardToTheNextOwned", {kKnife, kPistol, kMP5}, kPistol, kMP5},
    {"ForwardWrapsPastTheBackup", {kKnife, kPistol, kMP5}, kMP5, kPistol},
    {"LastCountedWeaponGivesTheBackup", {kKnife, kPistol}, kPistol, kKnife},
    {"LastCountedWeaponWithoutBackupGivesEmptyHands", {kPistol}, kPistol, kEmptyHands},
    // A counted weapon is left that cycling may not reach (a grenade): the search finds nothing and
    // the dropped weapon must not stay in hand.
    {"NothingToCycleToGivesTheBackup", {kKnife, kPistol, kFrag}, kPistol, kKnife, {kFrag}},
    {"NothingToCycleToWithoutBackupGivesEmptyHands", {kPistol, kFrag}, kPistol, kEmptyHands, {kFrag}},
};

class NextAfterDropTest : public DropTest, public ::testing::WithParamInterface<NextAfterDropCase> {};

// In ForwardWrapsPastTheBackup the MP5, slot 4, is dropped. Nothing is owned from 5 to 8, so the
// search wraps, passes the knife at 1 although it is owned, and stops at the pistol in 2.
TEST_P(NextAfterDropTest, BringsUpTheNextWeapon) {
    const NextAfterDropCase& c = GetParam();
    for (int slot : c.owned) weapon(slot).haveWeapon = true;
    for (int slot : c.notCycleSelect) weapon(slot).cycleSelect = false;
    weapons().firstWeapon = c.dropped;
    startAndSettle();
    press("Drop Weapon");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, c.next);
    EXPECT_EQ(shownSlot(), c.next);
    // The request must be cleared once the next weapon is up, or the drop would still count as
    // pending.
    EXPECT_FALSE(weapons().dropWeapon);
}

INSTANTIATE_TEST_SUITE_P(Drops, NextAfterDropTest, ::testing::ValuesIn(kNextAfterDrop),
                         [](const auto& info) { return std::string(info.param.name); });

// A weapon in hand that the drop control must refuse to throw.
struct KeptCase {
    const char* name;
    int inHand;
    bool dropWillDupe;
};

const KeptCase kKept[] = {
    {"TheBackupWeapon", kKnife, false},
    {"EmptyHands", kEmptyHands, false},
    {"AWeaponWhoseDropWouldDuplicateIt", kPistol, true},
};

class KeptTest : public DropTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(KeptTest, TheDropControlDoesNothing) {
    const KeptCase& c = GetParam();
    // Empty hands are marked as owned too, so the haveWeapon check below holds in the row that
    // starts with them.
    arm(c.inHand, {kEmptyHands, kKnife, kPistol, kShotgun});
    // Set on the pistol in each row, though it is true only in the row that has the pistol in
    // hand.
    weapon(kPistol).dropWillDupe = c.dropWillDupe;
    startAndSettle();
    press("Drop Weapon");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, c.inHand);
    EXPECT_TRUE(weapon(c.inHand).haveWeapon);
    for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_EQ(dropsOf(slot), 0) << "slot " << slot;
}

INSTANTIATE_TEST_SUITE_P(Drops, KeptTest, ::testing::ValuesIn(kKept),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DropTest, ATemplatelessWeaponIsDroppedWithoutThrowingAnything) {
    arm(kPistol, {kKnife, kPistol, kShotgun});
    // An empty template replaces the fixture's: ownership must still be lost, with no pickup to
    // show for it.
    weapon(kPistol).weaponDropObj = {};
    startAndSettle();
    press("Drop Weapon");
    EXPECT_FALSE(weapon(kPistol).haveWeapon);
    EXPECT_EQ(dropsOf(kPistol), 0);
}

TEST_F(DropTest, DroppingAWeaponNotOwnedDoesNothing) {
    arm(kPistol, {kKnife, kPistol});
    startAndSettle();
    // Called directly, because the drop control acts on the weapon in hand and could not ask for
    // the shotgun.
    weapons().DropWeapon(kShotgun);
    EXPECT_EQ(dropsOf(kShotgun), 0);
    EXPECT_FALSE(weapons().dropWeapon);
}

TEST_F(DropTest, AtDeathTheWeaponInHandIsDroppedOnceThenEmptyHands) {
    // The knife is in hand because the drop control refuses it, which sets the drop at death apart
    // from an ordinary one.
    arm(kKnife, {kKnife, kPistol});
    startAndSettle();
    hub().hitPoints = 0.0f;
    step();
    EXPECT_TRUE(weapons().deadDropped);
    EXPECT_FALSE(weapon(kKnife).haveWeapon) << "even the backup goes at death";
    EXPECT_EQ(dropsOf(kKnife), 1);
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kEmptyHands);
    EXPECT_EQ(shownSlot(), kEmptyHands);
    // A further second while dead shows that the drop does not repeat: the knife's count stays at
    // one and the pistol, still owned, is not thrown after it.
    seconds(1.0f);
    EXPECT_EQ(dropsOf(kPistol), 0);
    EXPECT_EQ(dropsOf(kKnife), 1);
}

TEST_F(DropTest, AtDeathTheMuzzleFlashIsHidden) {
    arm(kPistol, {kKnife, kPistol});
    // Built under the pistol's object and assigned before the start, so the weapon has its flash
    // when the inventory first runs.
    SceneObject& flash = scene().create("Flash", weapons().weaponOrder[kPistol].get());
    MeshRenderer& renderer = flash.add<MeshRenderer>();
    weapon(kPistol).muzzleFlash = flash;
    startAndSettle();
    hub().hitPoints = 0.0f;
    step();
    EXPECT_FALSE(renderer.enabled());
}

TEST_F(DropTest, GiveAllWeaponsAndAmmoOwnsAndFillsEveryWeapon) {
    arm(kPistol, {kPistol});
    // Three rounds of 40 leave a clear gap to fill, whatever ammo the other slots begin with.
    weapon(kShotgun).ammo = 3;
    weapon(kShotgun).maxAmmo = 40;
    // No settling is needed, as the method is called directly and the quiet start only holds back
    // controls.
    start();
    weapons().GiveAllWeaponsAndAmmo();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_TRUE(weapon(slot).haveWeapon) << "slot " << slot;
        EXPECT_EQ(weapon(slot).ammo, weapon(slot).maxAmmo) << "slot " << slot;
    }
}

TEST_F(DropTest, AZeroTimeScalePausesTheEffectsSourceAndPlayResumesIt) {
    arm(kPistol, {kPistol});
    startAndSettle();
    AudioSource& effects = *weapons().aSources[1];
    // Five seconds is long enough for the clip to be still playing after the pause, so a stopped
    // source cannot be put down to its end.
    effects.setClip(AudioClip::make("reloadSnd", 5.0f));
    effects.play();
    step();
    engine.time().setTimeScale(0.0f);
    // The inventory notices the time scale in its own update, so a frame has to run after each
    // change before the source is checked.
    step();
    EXPECT_TRUE(effects.isPaused());
    EXPECT_TRUE(weapons().audioPaused);
    engine.time().setTimeScale(1.0f);
    step();
    EXPECT_FALSE(effects.isPaused());
    EXPECT_TRUE(effects.isPlaying());
    EXPECT_FALSE(weapons().audioPaused);
}

}  // namespace
}  // namespace precinct::testing
