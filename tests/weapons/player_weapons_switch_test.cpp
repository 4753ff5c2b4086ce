// The timed switch: lowering, raising, the lock windows, the change sound and the refusals.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "player/camera_control.h"
#include "weapons/arsenal_fixture.h"

namespace precinct::testing {
namespace {

using SwitchTest = ArsenalTest;

// Pins the order inside a switch: switchTime is stamped and the aim offset drops in the frame of
// the press, while the shown slot and currentWeapon change together only after the 0.2 s lowering.
TEST_F(SwitchTest, AfterTheFirstTwoSecondsTheOutgoingWeaponIsLoweredForAFifthOfASecond) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press("Select Weapon 3");
    const float began = now();
    EXPECT_EQ(weapons().switchTime, began);
    EXPECT_FLOAT_EQ(aim().switchMove, -0.4f);
    while (now() + kStep < began + PlayerWeapons::kLowerTime - 0.001f) {
        step();
        ASSERT_EQ(shownSlot(), kPistol) << "at " << now() - began << " s";
        ASSERT_EQ(weapons().currentWeapon, kPistol);
    }
    // Two steps cross the edge whether or not the loop's rounding margin made it stop one step
    // early.
    step();
    step();
    EXPECT_EQ(shownSlot(), kShotgun);
    EXPECT_EQ(weapons().currentWeapon, kShotgun);
    EXPECT_FLOAT_EQ(aim().switchMove, 0.0f);
}

// The flag is read from the outgoing weapon, here the pistol. It goes down three times as far,
// -1.2 instead of -0.4.
TEST_F(SwitchTest, AVerticalWeaponIsLoweredFurther) {
    arm(kPistol, {kPistol, kShotgun});
    weapon(kPistol).verticalWeapon = true;
    startAndSettle();
    press("Select Weapon 3");
    EXPECT_FLOAT_EQ(aim().switchMove, -1.2f);
}

TEST_F(SwitchTest, WithinTheFirstTwoSecondsASwitchHappensAtOnce) {
    arm(kPistol, {kPistol, kShotgun});
    start();
    seconds(1.5f);
    // At 1.5 s the lowering wait is skipped, so startRoutine carries the swap through before it
    // returns. That is why nothing steps between this call and the checks.
    weapons().startRoutine(weapons().SelectWeapon(kShotgun, false, false));
    EXPECT_EQ(weapons().currentWeapon, kShotgun);
    EXPECT_EQ(shownSlot(), kShotgun);
}

// The weapon in hand is held in several places, some as a behavior and some as an object. They
// have to change together, or one component would go on working with the weapon put away.
TEST_F(SwitchTest, TheNewWeaponIsPointedAtEverywhere) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press("Select Weapon 3");
    finishSwitch();
    const Handle<WeaponBehavior> shotgun(weapon(kShotgun));
    EXPECT_EQ(weapons().CurrentWeaponBehaviorComponent, shotgun);
    EXPECT_EQ(hub().WeaponBehaviorComponent, shotgun);
    EXPECT_EQ(aim().WeaponBehaviorComponent, shotgun);
    EXPECT_EQ(aim().gun, weapons().weaponOrder[kShotgun]);
    EXPECT_EQ(aim().gunObj, weapons().weaponOrder[kShotgun]);
    EXPECT_EQ(rig.view->gun, weapons().weaponOrder[kShotgun]);
}

TEST_F(SwitchTest, TheRaisedWeaponStartsBelowItsRestingHeightAndTheOthersAreParkedAtTheRoot) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press("Select Weapon 3");
    // Stops on the first frame that shows the shotgun, because the starting height can be read
    // only before the aim component has moved it. The bound of 60 steps keeps a failed switch from
    // looping forever.
    for (int i = 0; i < 60 && !shown(kShotgun); ++i) step();
    ASSERT_TRUE(shown(kShotgun));
    // Parked weapons sit at the root (local height 0), so the raised one starts 0.3 below it.
    EXPECT_FLOAT_EQ(weapons().weaponOrder[kShotgun]->transform.localPosition().y, -0.3f);
    EXPECT_EQ(weapons().weaponOrder[kPistol]->transform.localPosition(), glm::vec3(0.0f));
    // The aim component then raises it into its hip place (give or take the idle drift).
    finishSwitch();
    seconds(1.0f);
    EXPECT_NEAR(weapons().weaponOrder[kShotgun]->transform.localPosition().y,
                weapon(kShotgun).unzoomYPosition, 0.002f);
}

// The checks follow the press directly, so sights, reload and the count of loaded shells must be
// reset as the switch begins, not 0.2 s later when the weapons change places.
TEST_F(SwitchTest, ASwitchLeavesTheSightsAndEndsAReload) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    hub().zoomed = true;
    aim().reloading = true;
    weapon(kPistol).bulletsToReload = 1;  // loaded shell by shell
    weapon(kPistol).bulletsReloaded = 3;
    press("Select Weapon 3");
    EXPECT_FALSE(hub().zoomed);
    EXPECT_FALSE(aim().reloading);
    EXPECT_EQ(weapon(kPistol).bulletsReloaded, 0);
}

TEST_F(SwitchTest, NoInputIsReadForTheLocksLength) {
    arm(kPistol, {kPistol, kShotgun, kMP5});
    startAndSettle();
    press("Select Weapon 3");
    const float began = now();
    while (now() + kStep < began + PlayerWeapons::kSwitchLock - 0.01f) step();
    EXPECT_TRUE(weapons().switching);
    // This press falls shortly before the 0.87 s lock ends. It must be dropped and not queued: the
    // lock is over during the 0.3 s that follow, yet the shotgun stays in hand until the key is
    // pressed again.
    press("Select Weapon 4");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kShotgun) << "a press inside the lock was read";
    EXPECT_FALSE(weapons().switching);
    press("Select Weapon 4");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kMP5);
}

TEST_F(SwitchTest, TheLockEndsAt0Point87Seconds) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press("Select Weapon 3");
    const float began = now();
    // No margin is used here: each step landing before 0.87 s must still find the lock set, and
    // the single step after the loop must find it released.
    while (now() + kStep < began + PlayerWeapons::kSwitchLock) {
        step();
        ASSERT_TRUE(weapons().switching) << "at " << now() - began << " s";
    }
    step();
    EXPECT_FALSE(weapons().switching) << "at " << now() - began << " s";
}

// The sound's one-second limit is separate from the two-second one for instant switches. A switch
// at 1.5 s therefore swaps at once and still makes its sound.
struct SoundCase {
    const char* name;
    float levelTime;  // when the switch starts
    bool offhand;
    bool sounds;
};

// The change sound waits for the level's first second and never plays for an off-hand raise.
const SoundCase kSounds[] = {
    {"InTheFirstSecond", 0.5f, false, false},
    {"AfterTheFirstSecond", 1.5f, false, true},
    {"AfterTheQuietStart", 2.5f, false, true},
    {"OffhandRaise", 2.5f, true, false},
};

class ChangeSoundTest : public ArsenalTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ChangeSoundTest, PlaysByTheRule) {
    const SoundCase& c = GetParam();
    arm(kPistol, {kPistol, kShotgun});
    start();
    while (engine.time().levelTime() < c.levelTime) step();
    // Counted just before the switch, so a sound made during the start cannot pass for this one.
    const std::size_t before = sounds("changesnd");
    weapons().startRoutine(weapons().SelectWeapon(kShotgun, c.offhand, false));
    // A single step is enough, so in the 2.5 s row the sound has to come as the lowering begins
    // and not with the swap.
    step();
    EXPECT_EQ(sounds("changesnd") - before, c.sounds ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Switch, ChangeSoundTest, ::testing::ValuesIn(kSounds),
                         [](const auto& info) { return std::string(info.param.name); });

// The condition each row sets up before it asks for the switch; None leaves the target as arm made
// it.
enum class Refusal { None, NotOwned, NotCycleSelect, WalkerLowersTheWeapon, GrenadeHeld };

struct RefusalCase {
    const char* name;
    int target;
    Refusal why;
    bool offhand;
    bool switches;
};

// The two NotCycleSelect rows differ only in offhand, which shows that an off-hand raise passes
// over that refusal. The empty hands row succeeds although arm gives only the pistol and the
// shotgun.
const RefusalCase kRefusals[] = {
    {"OwnedWeapon", kShotgun, Refusal::None, false, true},
    {"EmptyHandsNeedNotBeOwned", kEmptyHands, Refusal::None, false, true},
    {"NotOwned", kShotgun, Refusal::NotOwned, false, false},
    {"NotCycleSelect", kShotgun, Refusal::NotCycleSelect, false, false},
    {"NotCycleSelectAsAnOffhandThrow", kShotgun, Refusal::NotCycleSelect, true, true},
    {"WhileClimbing", kShotgun, Refusal::WalkerLowersTheWeapon, false, false},
    {"WhileAnOffhandGrenadeIsHeld", kShotgun, Refusal::GrenadeHeld, false, false},
};

class RefusalTest : public ArsenalTest, public ::testing::WithParamInterface<RefusalCase> {};

// Calls SelectWeapon directly, so the refusals tested are its own and do not depend on how a key
// press is read.
TEST_P(RefusalTest, RefusedSwitchesChangeNothingButTheDropFlag) {
    const RefusalCase& c = GetParam();
    arm(kPistol, {kPistol, kShotgun});
    if (c.why == Refusal::NotOwned) weapon(c.target).haveWeapon = false;
    if (c.why == Refusal::NotCycleSelect) weapon(c.target).cycleSelect = false;
    startAndSettle();
    if (c.why == Refusal::WalkerLowersTheWeapon) {
        walker().climbing = true;
        step();
        ASSERT_TRUE(walker().hideWeapon);
    }
    // Set by hand with no throw under way, so this flag alone has to refuse the switch.
    if (c.why == Refusal::GrenadeHeld) weapons().pullGrenadeState = true;
    // Raised beforehand so that its clearing can be seen. It must be cleared in the refused rows
    // as well.
    weapons().dropWeapon = true;
    const float switchTimeBefore = weapons().switchTime;
    weapons().startRoutine(weapons().SelectWeapon(c.target, c.offhand, false));
    EXPECT_FALSE(weapons().dropWeapon);
    // An accepted switch stamps switchTime at once and a refused one leaves it alone, so the two
    // can be told apart before any lowering has passed.
    EXPECT_EQ(weapons().switchTime != switchTimeBefore, c.switches);
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, c.switches ? c.target : kPistol);
    EXPECT_EQ(shownSlot(), c.switches ? c.target : kPistol);
}

INSTANTIATE_TEST_SUITE_P(Switch, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Owning the shotgun is not enough to lose empty hands: the flag survives the start and is cleared
// in the frame of the press, before the shotgun is up.
TEST_F(SwitchTest, ArmingAnyWeaponTakesEmptyHandsAway) {
    arm(kEmptyHands, {kEmptyHands, kShotgun});
    startAndSettle();
    EXPECT_TRUE(weapon(kEmptyHands).haveWeapon);
    press("Select Weapon 3");
    EXPECT_FALSE(weapon(kEmptyHands).haveWeapon);
}

TEST_F(SwitchTest, TheInventoryIsCreatedBeforeEveryWeaponSoItsFrameCallComesFirst) {
    start();
    std::vector<Component*> all;
    scene().findAll<Component>(all, true);
    // The list size stands for "not found", which the first assertion below catches. Comparing
    // positions relies on findAll returning components in the order they were created.
    std::size_t inventory = all.size();
    std::vector<std::size_t> weaponsAt;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == &weapons()) inventory = i;
        if (dynamic_cast<WeaponBehavior*>(all[i])) weaponsAt.push_back(i);
    }
    ASSERT_LT(inventory, all.size());
    // Weapons not in hand are inactive objects, so the full count proves that the search found
    // those too and that the order check leaves no slot out.
    ASSERT_EQ(weaponsAt.size(), static_cast<std::size_t>(kSlotCount));
    for (std::size_t at : weaponsAt) EXPECT_LT(inventory, at);
}

// A spent throwable only hides its model: switching away from it is never refused, whichever of the
// inventory and the weapon runs first.
TEST_F(SwitchTest, ASpentThrowableInHandDoesNotHoldTheSwitch) {
    useGrenade();
    // An ordinary switch refuses a weapon with cycleSelect off. It is set after useGrenade so that
    // the fixture's own setup cannot undo it.
    weapon(kFrag).cycleSelect = true;
    arm(kFrag, {kFrag, kShotgun});
    startAndSettle();
    ASSERT_EQ(weapons().currentWeapon, kFrag);
    // Spent only after the frag has settled in hand. The step then lets both inventory and weapon
    // run once with the spent state before hideWeapon is checked.
    weapon(kFrag).ammo = 0;
    weapon(kFrag).spentThrowable = true;
    step();
    ASSERT_FALSE(walker().hideWeapon);
    press("Select Weapon 3");
    seconds(0.3f);
    EXPECT_EQ(weapons().currentWeapon, kShotgun);
    EXPECT_EQ(shownSlot(), kShotgun);
}

// The weapon clips the switch plays, as states entered by their triggers.
class SwitchAnimationTest : public ArsenalTest {
protected:
    static constexpr const char* kTriggers[] = {"Switch", "SwitchReverse", "SprintBack", "IdleForward"};

    // Gives the pistol and the shotgun a small animator each, built before start() so that the
    // very first clip is caught too.
    SwitchAnimationTest() {
        scene().beginBuild();
        for (int slot : {kPistol, kShotgun}) {
            Animator& animator = weapons().weaponOrder[slot]->add<Animator>();
            animator.addState({.name = "Idle", .length = 1.0f, .loop = true});
            for (const char* name : kTriggers) {
                animator.addState({.name = name, .length = 0.5f});
                animator.addTrigger(name);
                // Each trigger leads from any state to the state of the same name, so the current
                // state tells which trigger fired last. No transition leads back to Idle, so the
                // name can still be read after the clip's 0.5 s.
                animator.addAnyStateTransition(name, {{AnimatorConditionMode::If, name}});
            }
        }
        scene().endBuild();
    }
    // Only the pistol and the shotgun are given an animator by this fixture, so slot must be one
    // of those two.
    std::string_view clip(int slot) {
        return weapons().weaponOrder[slot]->get<Animator>()->currentStateName();
    }
};

TEST_F(SwitchAnimationTest, AtTheLevelsStartTheWeaponComesUpWithIdleForward) {
    arm(kPistol, {kPistol, kShotgun});
    start();
    EXPECT_EQ(clip(kPistol), "IdleForward");
}

// The two clips are read at different times: Switch begins with the lowering, in the frame of the
// press, while SwitchReverse needs the shotgun to be up, which 0.25 s allows after the 0.2 s
// lowering.
TEST_F(SwitchAnimationTest, StandingTheOutgoingWeaponPlaysSwitchAndTheIncomingSwitchReverse) {
    arm(kPistol, {kPistol, kShotgun});
    startAndSettle();
    press("Select Weapon 3");
    EXPECT_EQ(clip(kPistol), "Switch");
    seconds(0.25f);
    EXPECT_EQ(clip(kShotgun), "SwitchReverse");
}

}  // namespace
}  // namespace precinct::testing
