/*
 * Checks how a weapon sets itself up on its first frame, how it drops a half-finished pull and
 * when it lets a reload begin. The fixture builds a player, a weapon root and one rifle with an
 * animated model, then runs a frame so that start-up links them through the weapon's handles.
 * Tests then write public fields, call one method and read fields back. Values that start-up
 * should clamp must be set before a weapon's first frame, so those tests create a second weapon
 * under the same root.
 */
#include "weapons/weapon_behavior.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "player/input_control.h"
#include "weapons/ironsights.h"

namespace precinct::testing {
namespace {

// A player with its aim component and input, and one weapon under a weapon root that has the two
// weapon sound sources.
class WeaponBehaviorTest : public EngineTest {
protected:
    WeaponBehaviorTest() {
        SceneObject& player = scene().create("Player");
        player.tag = std::string(tag::kPlayer);
        aim = &player.add<Ironsights>();
        input = &player.add<InputControl>();

        SceneObject& root = scene().create("playerWeapons");
        root.add<AudioSource>().playOnEnable = false;
        AudioSource& other = root.add<AudioSource>();
        other.playOnEnable = false;
        // The root carries two sources, and the weapon has to pick the second one. Keeping a
        // handle to it lets the start test tell the two apart.
        otherfx = other;

        SceneObject& weaponObject = scene().create("Rifle", &root);
        weapon = &weaponObject.add<WeaponBehavior>();
        weapon->weaponNumber = 3;
        weapon->bulletsLeft = 10;
        weapon->ammo = 60;
        SceneObject& model = scene().create("Model", &weaponObject);
        modelAnimator = &model.add<Animator>();
        modelAnimator->addState({.name = "Idle", .length = 1, .loop = true});
        modelAnimator->addState({.name = "Neutral", .length = 1, .loop = true});
        modelAnimator->addTrigger("Neutral");
        // The model leaves Idle only through this trigger, so finding it in Neutral shows that the
        // weapon set the trigger.
        modelAnimator->addTransition("Idle", "Neutral", {{AnimatorConditionMode::If, "Neutral"}});
        weapon->weaponMesh = model;
        // This frame runs the weapon's start-up, so the objects and fields above have to be in
        // place first.
        frames(1);
    }

    Handle<Ironsights> aim;
    Handle<InputControl> input;
    Handle<AudioSource> otherfx;
    Handle<WeaponBehavior> weapon;
    Handle<Animator> modelAnimator;
};

TEST_F(WeaponBehaviorTest, StartFindsItsCollaborators) {
    EXPECT_EQ(weapon->IronsightsComponent, aim);
    EXPECT_EQ(weapon->InputComponent, input);
    EXPECT_EQ(weapon->otherfx, otherfx);
    EXPECT_EQ(weapon->WeaponAnimatorComponent, modelAnimator);
}

TEST_F(WeaponBehaviorTest, StartClampsTheCountersIntoTheirRanges) {
    SceneObject& object = scene().create("Overfull", weapon->weaponObj.get());
    WeaponBehavior& overfull = object.add<WeaponBehavior>();
    // With a clip of 30, the 45 loaded rounds come down to 30. Both counters are set before this
    // weapon's first frame, where the clamp happens.
    overfull.bulletsLeft = 45;
    overfull.ammo = 1200;
    frames(1);
    EXPECT_EQ(overfull.bulletsLeft, overfull.bulletsPerClip);
    EXPECT_EQ(overfull.ammo, overfull.maxAmmo);
    EXPECT_EQ(overfull.bulletsToReload, overfull.bulletsPerClip);  // 50 becomes 30
}

TEST_F(WeaponBehaviorTest, StartFillsAMeleeWeapon) {
    SceneObject& object = scene().create("Knife", weapon->weaponObj.get());
    WeaponBehavior& knife = object.add<WeaponBehavior>();
    // The swing delay above zero is what makes this a melee weapon. Its loaded count is not set
    // here, so the 1 expected below matches the clip size.
    knife.meleeSwingDelay = 0.2f;
    knife.bulletsPerClip = 1;
    frames(1);
    EXPECT_EQ(knife.bulletsLeft, 1);
}

TEST_F(WeaponBehaviorTest, CancelWeaponPullDropsThePullAndItsSound) {
    weapon->pullAnimState = weapon->releaseAnimState = weapon->fireOnReleaseState = true;
    weapon->fireHoldTimer = 1.5f;
    weapon->fireHoldMult = 0.5f;
    // The clip lasts two seconds and no frame runs before the cancel, so the sound can have
    // stopped only because the cancel stopped it.
    otherfx->setClip(AudioClip::make("pull", 2.0f));
    otherfx->play();
    weapon->CancelWeaponPull(false);
    EXPECT_FALSE(weapon->pullAnimState || weapon->releaseAnimState || weapon->fireOnReleaseState);
    EXPECT_EQ(weapon->fireHoldTimer, 0.0f);
    EXPECT_EQ(weapon->fireHoldMult, 0.0f);
    EXPECT_FALSE(otherfx->isPlaying());
}

struct NeutralCase {
    const char* name;
    bool neutralAnim;
    // Weapon number 0 stands for empty hands, where even a requested neutral pose is skipped.
    int weaponNumber;
    bool neutral;  // the model goes to its neutral pose: asked for, and not empty hands
};

const NeutralCase kNeutralCases[] = {
    {"Asked", true, 3, true},
    {"NotAsked", false, 3, false},
    {"EmptyHands", true, 0, false},
};

class NeutralTest : public WeaponBehaviorTest, public ::testing::WithParamInterface<NeutralCase> {};

TEST_P(NeutralTest, CancelWeaponPullTriggersNeutral) {
    weapon->weaponNumber = GetParam().weaponNumber;
    weapon->CancelWeaponPull(GetParam().neutralAnim);
    // The trigger is acted on when the animator next updates, so the state is read after one
    // frame.
    frames(1);
    EXPECT_EQ(modelAnimator->isInState("Neutral"), GetParam().neutral);
}

INSTANTIATE_TEST_SUITE_P(Pull, NeutralTest, ::testing::ValuesIn(kNeutralCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The weapon is ready for a reload (10 of 30 loaded, 60 in reserve, no shot yet, fire up) unless
// the case changes one thing.
struct ReloadCheck {
    const char* name;
    // Runs just before the check with no frame in between. It receives the current time because
    // the shot time is measured against the engine clock.
    std::function<void(WeaponBehavior&, Ironsights&, InputControl&, double now)> change;
    bool answer;
};

const ReloadCheck kReloadChecks[] = {
    {"Ready", [](WeaponBehavior&, Ironsights&, InputControl&, double) {}, true},
    {"AlreadyReloading",
     [](WeaponBehavior&, Ironsights& aim, InputControl&, double) { aim.reloading = true; }, false},
    {"FireHeld", [](WeaponBehavior&, Ironsights&, InputControl& input, double) { input.fireHold = true; },
     false},
    {"NoReserve", [](WeaponBehavior& w, Ironsights&, InputControl&, double) { w.ammo = 0; }, false},
    {"NoMagazine", [](WeaponBehavior& w, Ironsights&, InputControl&, double) { w.doReload = false; }, false},
    {"MagazineFull", [](WeaponBehavior& w, Ironsights&, InputControl&, double) { w.bulletsLeft = 30; },
     false},
    {"JustFired",
     [](WeaponBehavior& w, Ironsights&, InputControl&, double now) {
         // With a fireRate of 0.2, this shot was 0.1 seconds ago and still blocks the reload. The
         // next case puts it 0.4 seconds back, which no longer does.
         w.shootStartTime = static_cast<float>(now) - w.fireRate / 2;
     },
     false},
    {"FiredLongerThanFireRateAgo",
     [](WeaponBehavior& w, Ironsights&, InputControl&, double now) {
         w.shootStartTime = static_cast<float>(now) - 2 * w.fireRate;
     },
     true},
};

class ReloadCheckTest : public WeaponBehaviorTest, public ::testing::WithParamInterface<ReloadCheck> {};

TEST_P(ReloadCheckTest, AnswersWhetherAReloadMayStart) {
    GetParam().change(*weapon, *aim, *input, engine.time().now());
    EXPECT_EQ(weapon->CheckForReload(), GetParam().answer);
    // The flag has to follow the answer both ways, so a refused check leaves it false as well.
    EXPECT_EQ(weapon->sprintReloadState, GetParam().answer);
}

INSTANTIATE_TEST_SUITE_P(Reload, ReloadCheckTest, ::testing::ValuesIn(kReloadChecks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
