// Next and previous weapon with their search rules, the direct slot keys and holster.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "weapons/arsenal_fixture.h"

namespace precinct::testing {
namespace {

// Three pairs of inputs, a button pair and two axes, that must all lead to the same next and
// previous search.
enum class Control { NextButton, PreviousButton, WheelUp, WheelDown, DpadRight, DpadLeft };

// One inventory and one control. `expected` equals `inHand` where the search has nowhere to go and
// the weapon must stay.
struct CycleCase {
    const char* name;
    std::vector<int> owned;
    int inHand;
    Control control;
    int expected;
    std::vector<int> notCycleSelect = {};
};

// Slots run 0 (empty hands) to 8; the search never lands on the weapon in hand.
const CycleCase kCycles[] = {
    {"NextGoesUp", {kKnife, kPistol, kMP5}, kPistol, Control::NextButton, kMP5},
    {"NextWrapsToTheLowestOwned", {kKnife, kPistol, kMP5}, kMP5, Control::NextButton, kKnife},
    {"NextFromTheLastSlotStartsAtZero", {kShotgun, kFrag}, kFrag, Control::NextButton, kShotgun},
    {"PreviousGoesDown", {kKnife, kPistol, kMP5}, kMP5, Control::PreviousButton, kPistol},
    {"PreviousWrapsFromTheLastSlotDown", {kKnife, kPistol, kMP5}, kKnife, Control::PreviousButton, kMP5},
    {"PreviousFromEmptyHandsStartsAtTheLastSlot",
     {kEmptyHands, kAK47, kM4},
     kEmptyHands,
     Control::PreviousButton,
     kM4},
    {"NextSkipsWeaponsWithoutCycleSelect",
     {kPistol, kMP5, kSniper},
     kPistol,
     Control::NextButton,
     kSniper,
     {kMP5}},
    {"PreviousSkipsWeaponsWithoutCycleSelect",
     {kPistol, kMP5, kSniper},
     kSniper,
     Control::PreviousButton,
     kPistol,
     {kMP5}},
    {"NextWithNothingElseOwned", {kPistol}, kPistol, Control::NextButton, kPistol},
    {"PreviousWithNothingElseOwned", {kPistol}, kPistol, Control::PreviousButton, kPistol},
    {"WheelUpIsNext", {kPistol, kShotgun, kMP5}, kShotgun, Control::WheelUp, kMP5},
    {"WheelDownIsPrevious", {kPistol, kShotgun, kMP5}, kShotgun, Control::WheelDown, kPistol},
    {"DpadRightIsNext", {kPistol, kShotgun, kMP5}, kShotgun, Control::DpadRight, kMP5},
    {"DpadLeftIsPrevious", {kPistol, kShotgun, kMP5}, kShotgun, Control::DpadLeft, kPistol},
};

class CycleTest : public ArsenalTest, public ::testing::WithParamInterface<CycleCase> {
protected:
    // Sends the control as a player would, for a single frame, so that one use can make one
    // selection.
    void use(Control control) {
        // The axis goes back to zero and gets a frame there, so a held value cannot select a
        // second time during the wait that follows.
        const auto axis = [this](const char* name, float value) {
            engine.controls().setAxis(name, value);
            step();
            engine.controls().setAxis(name, 0.0f);
            step();
        };
        switch (control) {
            case Control::NextButton:
                press("Select Next Weapon");
                break;
            case Control::PreviousButton:
                press("Select Previous Weapon");
                break;
            case Control::WheelUp:
                axis("Mouse Scroll Wheel", 0.1f);
                break;
            case Control::WheelDown:
                axis("Mouse Scroll Wheel", -0.1f);
                break;
            case Control::DpadRight:
                axis("Xbox Dpad X", 1.0f);
                break;
            case Control::DpadLeft:
                axis("Xbox Dpad X", -1.0f);
                break;
        }
    }
};

// In the row NextWrapsToTheLowestOwned the MP5, slot 4, is in hand. Slots 5 to 8 are not owned,
// the search wraps to 0, which is not owned either, and stops at 1, the knife.
TEST_P(CycleTest, SelectsTheFirstCandidateFound) {
    const CycleCase& c = GetParam();
    // Owned slots are set here rather than through `arm`, which takes an initializer list and
    // cannot be given the row's vector.
    for (int slot : c.owned) weapon(slot).haveWeapon = true;
    for (int slot : c.notCycleSelect) weapon(slot).cycleSelect = false;
    weapons().firstWeapon = c.inHand;
    startAndSettle();
    ASSERT_EQ(weapons().currentWeapon, c.inHand);
    use(c.control);
    // Gives the old weapon time to be lowered and the new one to come up before both are checked.
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, c.expected);
    // shownSlot gives -1 when two weapons are visible, so this also fails if the old one was left
    // showing.
    EXPECT_EQ(shownSlot(), c.expected);
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cycling, CycleTest, ::testing::ValuesIn(kCycles),
                         [](const auto& info) { return std::string(info.param.name); });

// A row that expects the pistol is one where the control must be ignored, as the pistol is already
// in hand.
struct DirectCase {
    const char* name;
    const char* control;
    int expected;
};

// The pistol is in hand; the shotgun is owned, the MP5 is not. The rig's last slot is 8.
const DirectCase kDirect[] = {
    {"OwnedSlot", "Select Weapon 3", kShotgun},       {"SlotNotOwned", "Select Weapon 4", kPistol},
    {"Holster", "Holster Weapon", kEmptyHands},       {"SlotBeyondTheArray", "Select Weapon 9", kPistol},
    {"NoKeyForSlotZero", "Select Weapon 0", kPistol},
};

class DirectSlotTest : public ArsenalTest, public ::testing::WithParamInterface<DirectCase> {};

TEST_P(DirectSlotTest, SelectsTheSlot) {
    const DirectCase& c = GetParam();
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press(c.control);
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, c.expected);
    EXPECT_EQ(shownSlot(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(DirectSlots, DirectSlotTest, ::testing::ValuesIn(kDirect),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArsenalTest, TheKeyOfTheWeaponInHandStartsNoSwitch) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    // Taken after settling, so the first weapon's own selection at the start does not count as a
    // change.
    const float switchTime = weapons().switchTime;
    press("Select Weapon 2");
    seconds(0.3f);
    EXPECT_EQ(weapons().switchTime, switchTime);
    // The count covers the whole run, so bringing up the first weapon must be silent as well.
    EXPECT_EQ(sounds("changesnd"), 0u);
}

TEST_F(ArsenalTest, NoControlIsReadInTheLevelsFirstTwoSeconds) {
    arm(kPistol, {kPistol, kShotgun});
    start();
    // The key goes down about one second in and the check comes at about 1.5 s, both inside the
    // quiet start.
    seconds(1.0f);
    press("Select Weapon 3");
    seconds(0.5f);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
}

TEST_F(ArsenalTest, NoControlIsReadWhileTheWeaponIsFiring) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    // Set by hand rather than by firing, so the result rests on this flag and not on ammo or fire
    // rate.
    weapon(kPistol).shooting = true;
    press("Select Weapon 3");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
}

TEST_F(ArsenalTest, NoWeaponControlIsReadDuringASprintPoseChange) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    // Stamping the present time opens the lock window; the next step derives sprintSwitching from
    // it.
    weapons().sprintSwitchTime = now();
    step();
    EXPECT_TRUE(weapons().sprintSwitching);
    press("Select Weapon 3");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
    // Waiting a full lock length from here ends the window for certain, since it opened more than
    // 0.3 s ago.
    seconds(PlayerWeapons::kSprintSwitchLock);
    EXPECT_FALSE(weapons().sprintSwitching);
    // The same key now works, which shows that the lock alone held it back and that the earlier
    // press was dropped, not queued.
    press("Select Weapon 3");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kShotgun);
}

}  // namespace
}  // namespace precinct::testing
