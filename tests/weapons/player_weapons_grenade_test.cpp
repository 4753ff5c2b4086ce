// Grenades: showing the chosen type after a grenade-select press, and the off-hand throw driven by
// the flags the grenade in hand sets.
#include <string>

#include <gtest/gtest.h>

#include "weapons/arsenal_fixture.h"

namespace precinct::testing {
namespace {

// Adds to the arsenal fixture what the off-hand tests share: playing the part of the grenade,
// whose flags are written by hand here, and waiting for a slot to come up without naming the exact
// frame.
class GrenadeTest : public ArsenalTest {
protected:
    // Emulates the grenade in hand: the grenade control let go, then the release time passed.
    void throwTheGrenade() {
        // The control is let go first, so the step below does not run with it still held and
        // pullGrenadeState already cleared.
        hold("Throw Grenade", false);
        weapons().pullGrenadeState = false;
        step();
        // Set after the step, so the inventory sees it only on the next one. A caller must step
        // once more before it checks what the throw did.
        weapons().grenadeThrownState = true;
    }
    // Steps until `slot` is the one shown; false after `limit` seconds.
    bool waitForShown(int slot, float limit = 1.0f) {
        // The slot is tested before each step, so one that is already up returns true with no time
        // passed. The check after the loop covers the last step taken.
        for (float waited = 0.0f; waited < limit; waited += kStep) {
            if (shownSlot() == slot) return true;
            step();
        }
        return shownSlot() == slot;
    }
};

TEST_F(GrenadeTest, GrenadeSelectShowsTheGrenadeForASecondThenBringsThePreviousWeaponBack) {
    useGrenade();
    arm(kPistol, {kPistol});
    startAndSettle();
    press("Select Next Grenade");
    // press has already run the frame that reads the control, so began is the time of that frame
    // and the flags can be checked without another step.
    const float began = now();
    EXPECT_TRUE(weapons().displayingGrenade);
    EXPECT_EQ(weapons().prevWepToGrenIndex, kPistol);
    seconds(0.3f);
    EXPECT_EQ(shownSlot(), kFrag);
    // The return starts after 1 s and raises the pistol after its own 0.2 s lowering.
    while (now() + kStep < began + PlayerWeapons::kGrenadeDisplayTime + PlayerWeapons::kLowerTime - 0.001f) {
        // The loop condition looks one step ahead, so each frame checked here ends before 1.199 s
        // (1 s shown plus 0.2 s lowering, less a margin for float rounding). The frag must still
        // be up in all of them.
        step();
        ASSERT_EQ(shownSlot(), kFrag) << "at " << now() - began << " s";
    }
    seconds(0.1f);
    EXPECT_EQ(shownSlot(), kPistol);
    EXPECT_EQ(weapons().currentWeapon, kPistol);
    EXPECT_EQ(sounds("changesnd"), 0u) << "showing a grenade is silent";
}

// The flag outlives the display: the pistol is back after about 1.2 s, while displayingGrenade
// stays set until 2 s have passed.
TEST_F(GrenadeTest, TheDisplayFlagIsClearedTwoSecondsAfterThePress) {
    useGrenade();
    arm(kPistol, {kPistol});
    startAndSettle();
    press("Select Next Grenade");
    const float began = now();
    // With <= a step landing exactly on the limit still counts as inside it. Only the first step
    // past the limit, taken after the loop, may clear the flag.
    while (now() + kStep <= began + PlayerWeapons::kGrenadeDisplayLimit) {
        step();
        ASSERT_TRUE(weapons().displayingGrenade) << "at " << now() - began << " s";
    }
    step();
    EXPECT_FALSE(weapons().displayingGrenade);
}

// One press with the frag chosen and a second type behind it. The two results use different
// numbering: choosing the M4 gives index 1 in grenadeOrder but slot kM4 in weaponOrder.
struct GrenadeChoiceCase {
    const char* name;
    bool secondOwned;
    int secondAmmo;
    int chosenGrenade;  // index into grenadeOrder
    int shown;          // slot shown 0.3 s after the press
};

// The M4 slot stands in for a second grenade type behind the frag.
const GrenadeChoiceCase kChoices[] = {
    {"NextTypeOwnedWithGrenades", true, 2, 1, kM4},
    {"NextTypeWithoutGrenadesKeepsTheChoice", true, 0, 0, kFrag},
    {"NextTypeNotOwnedKeepsTheChoice", false, 2, 0, kFrag},
};

class GrenadeChoiceTest : public GrenadeTest, public ::testing::WithParamInterface<GrenadeChoiceCase> {};

// A second type that fails a condition does not cancel the press. In the row with secondAmmo 0 the
// choice stays at index 0 and the frag is shown all the same.
TEST_P(GrenadeChoiceTest, StepsOnlyToAnOwnedTypeWithGrenades) {
    const GrenadeChoiceCase& c = GetParam();
    useGrenade();
    // Both lists hold the same object, so the settings below reach it through either one. It must
    // be added after useGrenade to land at index 1, behind the frag.
    weapons().grenadeOrder.push_back(weapons().weaponOrder[kM4]);
    // An ordinary switch refuses a weapon with cycleSelect off, so the M4 comes up here as a
    // grenade does and not as a normal weapon.
    weapon(kM4).cycleSelect = false;
    weapon(kM4).haveWeapon = c.secondOwned;
    weapon(kM4).ammo = c.secondAmmo;
    arm(kPistol, {kPistol});
    startAndSettle();
    press("Select Next Grenade");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentGrenade, c.chosenGrenade);
    EXPECT_EQ(weapons().grenadeWeapon, c.shown);
    EXPECT_EQ(shownSlot(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Grenades, GrenadeChoiceTest, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

// Each row breaks one condition only: three grenades of a type not owned, or an owned type with
// none left.
struct NoGrenadeCase {
    const char* name;
    bool owned;
    int ammo;
};

const NoGrenadeCase kNoGrenades[] = {
    {"NotOwned", false, 3},
    {"NoGrenadesLeft", true, 0},
};

class NoGrenadeTest : public GrenadeTest, public ::testing::WithParamInterface<NoGrenadeCase> {};

// Here the chosen type itself cannot be shown, so the press must not even set displayingGrenade,
// and the pistol stays up.
TEST_P(NoGrenadeTest, GrenadeSelectDoesNothing) {
    const NoGrenadeCase& c = GetParam();
    useGrenade(c.owned, c.ammo);
    arm(kPistol, {kPistol});
    startAndSettle();
    press("Select Next Grenade");
    seconds(0.3f);
    EXPECT_FALSE(weapons().displayingGrenade);
    EXPECT_EQ(shownSlot(), kPistol);
}

INSTANTIATE_TEST_SUITE_P(Grenades, NoGrenadeTest, ::testing::ValuesIn(kNoGrenades),
                         [](const auto& info) { return std::string(info.param.name); });

// Follows one throw through its two halves: the frag is raised and stays up while the control is
// held, then the thrown flag sends the pistol back.
TEST_F(GrenadeTest, TheOffhandThrowRaisesTheGrenadeAndSwitchesBackOnceThrown) {
    useGrenade();
    arm(kPistol, {kPistol});
    startAndSettle();
    hold("Throw Grenade");
    // The first step with the control held sets the flags and notes the pistol as the weapon to
    // return to. The frag itself appears later, hence the wait below.
    step();
    EXPECT_TRUE(weapons().offhandThrowActive);
    EXPECT_TRUE(weapons().pullGrenadeState);
    EXPECT_FALSE(weapons().grenadeThrownState);
    EXPECT_EQ(weapons().prevWepToGrenIndex, kPistol);
    ASSERT_TRUE(waitForShown(kFrag));
    seconds(0.5f);
    EXPECT_EQ(shownSlot(), kFrag) << "the grenade stays up while its control is held";

    throwTheGrenade();
    // This step takes in grenadeThrownState and clears it together with offhandThrowActive.
    // pullGrenadeState was cleared by the helper, so its check shows that it is not set again.
    step();
    EXPECT_FALSE(weapons().pullGrenadeState);
    EXPECT_FALSE(weapons().grenadeThrownState);
    EXPECT_FALSE(weapons().offhandThrowActive);
    ASSERT_TRUE(waitForShown(kPistol));
    EXPECT_EQ(weapons().currentWeapon, kPistol);
    EXPECT_EQ(sounds("changesnd"), 0u) << "the off-hand raise and its return are silent";
}

TEST_F(GrenadeTest, AfterAnOffhandReturnTheLockLasts0Point37Seconds) {
    useGrenade();
    arm(kPistol, {kPistol});
    startAndSettle();
    hold("Throw Grenade");
    ASSERT_TRUE(waitForShown(kFrag));
    // The switch to the frag is finished first, so the lock measured below belongs to the return
    // alone.
    finishSwitch();
    throwTheGrenade();
    ASSERT_TRUE(waitForShown(kPistol));
    const float raised = now();
    // The return dates switchTime back, which shortens its lock. With a 0.87 s lock and a 0.5 s
    // lead, a pistol raised at 10.0 s gets switchTime 9.5 and is free at 10.37.
    EXPECT_FLOAT_EQ(weapons().switchTime, raised - PlayerWeapons::kOffhandReturnLead);
    const float lock = PlayerWeapons::kSwitchLock - PlayerWeapons::kOffhandReturnLead;
    while (now() + kStep < raised + lock - 0.001f) {
        step();
        ASSERT_TRUE(weapons().switching) << "at " << now() - raised << " s";
    }
    // The loop may stop a step early because of its margin, so two steps are taken to be past the
    // end of the lock.
    step();
    step();
    EXPECT_FALSE(weapons().switching) << "at " << now() - raised << " s";
}

TEST_F(GrenadeTest, NoOffhandThrowWithoutGrenadesLeft) {
    useGrenade(true, 0);
    arm(kPistol, {kPistol});
    startAndSettle();
    hold("Throw Grenade");
    seconds(0.3f);
    EXPECT_FALSE(weapons().offhandThrowActive);
    EXPECT_EQ(shownSlot(), kPistol);
}

enum class Blocker { GrenadeNotOwned, Climbing };

struct StuckThrowCase {
    const char* name;
    Blocker blocker;
};

const StuckThrowCase kStuckThrows[] = {
    {"GrenadeNotOwned", Blocker::GrenadeNotOwned},
    {"WhileClimbing", Blocker::Climbing},
};

class RefusedThrowTest : public GrenadeTest, public ::testing::WithParamInterface<StuckThrowCase> {};

// A throw whose grenade cannot be raised sets none of its flags: a held-grenade flag left set would
// refuse every later switch, since only the grenade in hand ever clears it.
TEST_P(RefusedThrowTest, LeavesSwitchingFree) {
    const StuckThrowCase& c = GetParam();
    useGrenade(c.blocker != Blocker::GrenadeNotOwned);
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    if (c.blocker == Blocker::Climbing) {
        // hideWeapon follows from climbing only once a frame has run. The assertion makes sure the
        // throw below really meets the obstacle.
        walker().climbing = true;
        step();
        ASSERT_TRUE(walker().hideWeapon);
    }
    hold("Throw Grenade");
    seconds(0.3f);
    EXPECT_FALSE(weapons().pullGrenadeState);
    EXPECT_FALSE(weapons().offhandThrowActive);
    // Both obstacles are removed before the switch is tried, so only a flag left over from the
    // refused throw could still stop it. In the not-owned case the climbing write changes nothing.
    hold("Throw Grenade", false);
    walker().climbing = false;
    seconds(0.1f);
    ASSERT_FALSE(walker().hideWeapon);
    press("Select Weapon 3");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kShotgun);
    EXPECT_EQ(shownSlot(), kShotgun);
}

INSTANTIATE_TEST_SUITE_P(Grenades, RefusedThrowTest, ::testing::ValuesIn(kStuckThrows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
