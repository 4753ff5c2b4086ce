/*
 * Checks what the weapon inventory does when it starts: it numbers the slots, chooses the weapon
 * in hand, passes it to the hub and the aim component, and counts what is owned. The fixture
 * builds a small player rig, and a test writes ownership and the first weapon straight into the
 * fields. The inventory starts in the first frame that is run, so whatever the start should see
 * must be written before frames(1). The last tests move and turn the camera to check how the
 * weapon root follows it.
 */
#include "weapons/player_weapons.h"

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "platform/engine_fixture.h"
#include "platform/render/camera.h"
#include "platform/scene_object.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

// Slot 0 is empty hands, so real weapons have numbers 1 to 3.
constexpr int kSlots = 4;  // empty hands and three weapons

// The rig as the play scene builds it: the player tagged "Player" with its hub and aim component and
// the main camera, and the weapon root with one inactive weapon object per slot.
class PlayerWeaponsTest : public EngineTest {
protected:
    PlayerWeaponsTest() {
        SceneObject& player = scene().create("Player");
        player.tag = std::string(tag::kPlayer);
        hub = &player.add<FPSPlayer>();
        // The hub's own start is not under test here; the arsenal only writes its fields.
        hub->setEnabled(false);
        aim = &player.add<Ironsights>();
        // The camera is a child of the player, so moving the player's object carries it along. The
        // root test at the end relies on this.
        SceneObject& camera = scene().create("Main Camera", &player);
        camera.transform.setLocalPosition({0.0f, 0.7f, 0.0f});
        camera.add<Camera>().isMain = true;
        // The view camera names the player body; its own work is not under test.
        CameraControl& view = camera.add<CameraControl>();
        view.playerObj = player;
        view.setEnabled(false);
        cameraObject = camera;

        SceneObject& root = scene().create("playerWeapons");
        weapons = &root.add<PlayerWeapons>();
        for (int slot = 0; slot < kSlots; ++slot) {
            SceneObject& weapon = scene().create("Weapon " + std::to_string(slot), &root);
            weapon.add<WeaponBehavior>();
            // Every weapon begins inactive, so a slot that is shown later was switched on by the
            // inventory.
            weapon.setActive(false);
            // Filling the list after the component was added is fine, since its start waits for
            // the first frame. The order of pushing makes the list index equal to the slot number.
            weapons->weaponOrder.push_back(weapon);
        }
    }
    WeaponBehavior& weaponAt(int slot) { return *weapons->weaponOrder[slot]->get<WeaponBehavior>(); }
    bool shown(int slot) { return weapons->weaponOrder[slot]->activeSelf(); }
    // What the level manager does before the arsenal starts.
    void arm(int first, std::initializer_list<int> owned) {
        weapons->firstWeapon = first;
        for (int slot : owned) weaponAt(slot).haveWeapon = true;
    }

    Handle<FPSPlayer> hub;
    Handle<Ironsights> aim;
    ObjectHandle cameraObject;
    Handle<PlayerWeapons> weapons;
};

TEST_F(PlayerWeaponsTest, StartNumbersTheSlots) {
    frames(1);
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(weaponAt(slot).weaponNumber, slot);
}

// Checks every slot and not just the chosen one, so a second weapon left active would fail.
TEST_F(PlayerWeaponsTest, StartPutsTheFirstWeaponInHand) {
    arm(2, {2});
    frames(1);
    EXPECT_EQ(weapons->currentWeapon, 2);
    for (int slot = 0; slot < kSlots; ++slot) EXPECT_EQ(shown(slot), slot == 2) << "slot " << slot;
    EXPECT_EQ(weapons->CurrentWeaponBehaviorComponent, Handle<WeaponBehavior>(weaponAt(2)));
}

TEST_F(PlayerWeaponsTest, StartWritesTheHubsAndAimComponentsCurrentWeapon) {
    arm(3, {3});
    frames(1);
    EXPECT_EQ(hub->WeaponBehaviorComponent, Handle<WeaponBehavior>(weaponAt(3)));
    EXPECT_EQ(aim->WeaponBehaviorComponent, Handle<WeaponBehavior>(weaponAt(3)));
    EXPECT_EQ(aim->gun, weapons->weaponOrder[3]);
}

TEST_F(PlayerWeaponsTest, ArmingAWeaponTakesEmptyHandsAway) {
    weaponAt(0).haveWeapon = true;
    arm(1, {1});
    frames(1);
    EXPECT_FALSE(weaponAt(0).haveWeapon);
}

// inHand can differ from firstWeapon, because the wish is first clamped to 0..3 and then dropped
// for slot 0 if that slot is not owned. A wish of 9 becomes 3, which is owned and therefore kept;
// a wish of 2 with only slot 3 owned ends at 0.
struct FirstWeaponCase {
    const char* name;
    int firstWeapon;
    int owned;  // the one owned slot, -1 for none
    int inHand;
};

// An owned first weapon is selected, clamped into the slots; otherwise empty hands.
const FirstWeaponCase kFirstWeapons[] = {
    {"Owned", 2, 2, 2},
    {"NotOwned", 2, -1, 0},
    {"OtherSlotOwned", 2, 3, 0},
    {"PastTheLastSlotClampsToIt", 9, kSlots - 1, kSlots - 1},
    {"BelowZeroClampsToEmptyHands", -1, 2, 0},
};

class FirstWeaponTest : public PlayerWeaponsTest, public ::testing::WithParamInterface<FirstWeaponCase> {};

TEST_P(FirstWeaponTest, SelectsTheSlot) {
    const FirstWeaponCase& c = GetParam();
    weapons->firstWeapon = c.firstWeapon;
    // The value -1 must not reach weaponAt, which uses the slot as an index without checking it.
    if (c.owned >= 0) weaponAt(c.owned).haveWeapon = true;
    frames(1);
    EXPECT_EQ(weapons->currentWeapon, c.inHand);
    EXPECT_TRUE(shown(c.inHand));
}

INSTANTIATE_TEST_SUITE_P(Start, FirstWeaponTest, ::testing::ValuesIn(kFirstWeapons),
                         [](const auto& info) { return std::string(info.param.name); });

// Three weapons are owned but the total is 2, because the start takes the backup weapon out of the
// count.
TEST_F(PlayerWeaponsTest, BackupWeaponIsNeitherDroppableNorCounted) {
    arm(1, {1, 2, 3});
    frames(1);
    EXPECT_FALSE(weaponAt(weapons->backupWeapon).droppable);
    EXPECT_FALSE(weaponAt(weapons->backupWeapon).addsToTotalWeaps);
    EXPECT_EQ(weapons->totalWeapons, 2);
}

TEST_F(PlayerWeaponsTest, TotalCountsOwnedCountedWeaponsAboveEmptyHands) {
    // The start runs first, so its own changes to ownership and counting cannot disturb the values
    // written below.
    frames(1);
    weaponAt(0).haveWeapon = true;
    weaponAt(2).haveWeapon = true;
    weaponAt(3).haveWeapon = true;
    weaponAt(3).addsToTotalWeaps = false;
    // Of the three owned slots, 0 is empty hands and 3 is marked as not counted, which leaves slot
    // 2 and a total of 1.
    weapons->UpdateTotalWeapons();
    EXPECT_EQ(weapons->totalWeapons, 1);
}

TEST_F(PlayerWeaponsTest, RootFollowsTheMainCameraAfterEachFrame) {
    frames(1);
    // The player is moved, not the camera, so the root must take the camera's world position, (10,
    // 0.7, -4), and not its unchanged local one.
    cameraObject->parent()->transform.setPosition({10.0f, 0.0f, -4.0f});
    frames(1);
    EXPECT_EQ(weapons->transform().position(), cameraObject->transform.position());
}

// The camera is turned by 90 degrees, yet the root must keep the identity rotation (w is given
// first): it follows position only.
TEST_F(PlayerWeaponsTest, RootKeepsItsOrientation) {
    frames(1);
    cameraObject->transform.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    frames(1);
    EXPECT_EQ(weapons->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace
}  // namespace precinct::testing
