/*
 * Presses and holds Fire in a simulated engine, frame by frame, and checks when rounds leave the
 * magazine, which clock spaces them, what they strike and how melee differs. Shots are found by
 * watching bulletsLeft after a frame, and sounds by counting engine events against an earlier
 * count. Automatic fire is timed through lastFireTime on the audio clock, slow weapons and slow
 * time through shootStartTime on game time, and audioDisabled tells which clock is in use. Button
 * changes reach the weapon only when a frame runs, so the order of button and frame calls matters.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "npc/ai.h"
#include "weapons/weapon_fixture.h"

namespace precinct::testing {
namespace {

class FireTest : public WeaponTest {
protected:
    // Holds fire for `seconds` at `dt` per frame; the shot clock's value of every shot taken.
    std::vector<double> holdFor(WeaponBehavior& weapon, float seconds, float dt = kFrame) {
        std::vector<double> shots;
        button("Fire", true);
        int left = weapon.bulletsLeft;
        // Rounding keeps the frame count whole when the float division lands just under it: 1.5 s
        // at 1/144 s is 216 frames, where truncation could give 215.
        for (long i = std::lround(seconds / dt); i > 0; --i) {
            frame(dt);
            // A changed magazine count is taken as one shot. Two rounds leaving in a single frame
            // would make one entry, and a reload would be recorded as a shot too, so callers need
            // enough rounds for the whole hold.
            if (weapon.bulletsLeft != left) {
                left = weapon.bulletsLeft;
                shots.push_back(weapon.lastFireTime);
            }
        }
        // No frame runs after the release. A caller that wants a second press must run one first,
        // or the weapon sees one unbroken hold.
        button("Fire", false);
        return shots;
    }
};

// --- Automatic fire on the audio clock ---

class AutomaticRateTest : public FireTest, public ::testing::WithParamInterface<int> {};

TEST_P(AutomaticRateTest, ShotsStayFireRateApartAtAnyFrameRate) {
    const float dt = 1.0f / static_cast<float>(GetParam());
    // A hold of 1.5 s uses about 16 rounds at 0.097 s apart, so 30 rule out a reload that would
    // upset the counting.
    rifle->bulletsLeft = 30;
    const std::size_t before = sounds("fireSnd");
    const std::vector<double> shots = holdFor(*rifle, 1.5f, dt);
    // Frames after the release give a sound scheduled slightly ahead time to start before the
    // sounds are compared with the shots.
    run(0.3f, dt);
    ASSERT_GE(shots.size(), 2u);
    EXPECT_FALSE(rifle->audioDisabled);
    for (std::size_t i = 1; i < shots.size(); ++i)
        EXPECT_NEAR(shots[i] - shots[i - 1], rifle->fireRate, 1e-5) << "shot " << i;
    // 1.5 s of holding holds 1.5 / 0.097 intervals, give or take the first shot's frame.
    EXPECT_NEAR(static_cast<double>(shots.size()), 1.5 / rifle->fireRate, 1.5);
    EXPECT_EQ(sounds("fireSnd") - before, shots.size());
}

// An interval of 0.097 s is 2.91, 5.82 and 13.97 frames at these rates, never a whole number, so
// shots stamped with their frame's time would fail the 1e-5 tolerance.
INSTANTIATE_TEST_SUITE_P(FrameRates, AutomaticRateTest, ::testing::Values(30, 60, 144),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(FireTest, APauseRestartsTheScheduleFromTheClock) {
    holdFor(*rifle, 0.5f);
    run(1.0f);
    // Read before the first frame of the new hold, so the first shot may lie one frame later; the
    // extra 1% below absorbs rounding. A schedule continued from the first hold would give a time
    // about a second too early.
    const double resumed = engine.audio().clock();
    const std::vector<double> shots = holdFor(*rifle, 0.3f);
    ASSERT_FALSE(shots.empty());
    EXPECT_NEAR(shots.front(), resumed, kFrame * 1.01);
}

// --- The game-time clock ---

TEST_F(FireTest, ASlowWeaponTakesItsShotsOnGameTime) {
    // A rate this slow puts the weapon on game time, so the loop below reads shootStartTime and
    // can't use holdFor, which collects lastFireTime.
    rifle->fireRate = 0.5f;
    std::vector<float> shotTimes;
    button("Fire", true);
    int left = rifle->bulletsLeft;
    // 150 frames are 2.5 s, room for about five shots half a second apart; the test asks for four.
    for (int i = 0; i < 150; ++i) {
        frame();
        if (rifle->bulletsLeft != left) {
            left = rifle->bulletsLeft;
            shotTimes.push_back(rifle->shootStartTime);
        }
    }
    button("Fire", false);
    EXPECT_TRUE(rifle->audioDisabled);
    ASSERT_GE(shotTimes.size(), 4u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_NEAR(shotTimes[i] - shotTimes[i - 1], 0.5f, kFrame * 1.01f) << "shot " << i;
}

// With the game clock ahead of the audio clock (after fast time), a game-time shot is still heard when
// it is taken: its time is never handed to the audio clock's scheduler.
TEST_F(FireTest, AGameTimeShotIsHeardAtOnce) {
    engine.time().setTimeScale(3.0f);
    // Three seconds of frames at scale 3 advance game time by about 9 s, well beyond the lead of 4
    // s that the assertion requires.
    run(3.0f);
    engine.time().setTimeScale(1.0f);
    ASSERT_GT(now(), engine.audio().clock() + 4.0);
    rifle->fireRate = 0.5f;
    const std::size_t before = sounds("fireSnd");
    button("Fire", true);
    // Three frames in all, far less than fireRate, so just one shot fits. A sound scheduled for
    // the game time would still be seconds away and the count would stay at 0.
    frame();
    frame();
    button("Fire", false);
    frame();
    EXPECT_EQ(rifle->bulletsLeft, 29);
    EXPECT_EQ(sounds("fireSnd") - before, 1u);
}

// An off-hand strike taken in the frame the audio clock is sampled runs on game time; the next gun
// shot is back on the audio clock and must not wait for a game-time schedule.
TEST_F(FireTest, AChangeOfClockDropsTheOldSchedule) {
    engine.time().setTimeScale(3.0f);
    run(3.0f);
    engine.time().setTimeScale(1.0f);
    rifle->offhandMeleeAttack = true;
    rifle->oldTimeChecked = -100.0f;  // this frame samples the audio clock
    press("Melee Attack");
    EXPECT_TRUE(rifle->audioDisabled);
    run(0.5f);
    ASSERT_FALSE(rifle->meleeActive);
    // The hold has room for about three intervals of 0.097 s. Had the strike's game-time schedule
    // been kept, the next shot would be due seconds later on the audio clock and none would fall
    // within 0.3 s.
    const std::vector<double> shots = holdFor(*rifle, 0.3f);
    EXPECT_FALSE(rifle->audioDisabled);
    EXPECT_GE(shots.size(), 2u);
}

// Below time scale 1 each shot sounds at once and also waits out fireRate of game time.
TEST_F(FireTest, InSlowTimeShotsSoundAtOnceAndKeepGameTimeApart) {
    engine.time().setTimeScale(0.5f);
    std::vector<float> shotTimes;
    std::vector<std::size_t> heard;
    button("Fire", true);
    int left = rifle->bulletsLeft;
    // 120 frames at half speed are 2 s of real time but 1 s of game time, still enough for well
    // over three shots.
    for (int i = 0; i < 120; ++i) {
        frame();
        if (rifle->bulletsLeft != left) {
            left = rifle->bulletsLeft;
            shotTimes.push_back(rifle->shootStartTime);
            // Sampled in the frame that took the shot, so a sound that started a frame late would
            // leave the count one short.
            heard.push_back(sounds("fireSnd"));
        }
    }
    button("Fire", false);
    ASSERT_GE(shotTimes.size(), 3u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        // Only a lower bound holds, since shots fall on frames. A frame is 1/120 s of game time
        // here, so 0.097 s takes at least 12 frames, or 0.1 s.
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], rifle->fireRate) << "shot " << i;
        EXPECT_EQ(heard[i], i + 1) << "shot " << i << " was heard in its own frame";
    }
}

// --- Fire modes ---

TEST_F(FireTest, SemiAutomaticFiresOncePerPress) {
    rifle->semiAuto = true;
    holdFor(*rifle, 1.0f);
    EXPECT_EQ(rifle->bulletsLeft, 29);
    // Lets the weapon see the button up; without this frame the second hold would continue the
    // first and fire nothing.
    frame();
    holdFor(*rifle, 0.1f);
    EXPECT_EQ(rifle->bulletsLeft, 28);
}

// Three rounds leave per burst. The tap shows that a burst finishes without the button (30 to 27),
// the one-second hold that it isn't repeated (27 to 24), and the last hold, after a release frame,
// that a new press starts another (24 to 21).
TEST_F(FireTest, ABurstRunsOutAfterTheReleaseAndAHeldButtonStartsNoOther) {
    rifle->burstFire = true;
    press("Fire");
    run(0.5f);
    EXPECT_EQ(rifle->bulletsLeft, 27);
    EXPECT_FALSE(rifle->burstState);
    holdFor(*rifle, 1.0f);
    EXPECT_EQ(rifle->bulletsLeft, 24);
    frame();
    holdFor(*rifle, 0.5f);
    EXPECT_EQ(rifle->bulletsLeft, 21);
}

TEST_F(FireTest, TheModeControlCyclesSemiBurstAutomatic) {
    rifle->fireModeSelectable = true;
    rifle->burstAndAuto = true;
    rifle->semiAuto = true;
    struct Mode {
        bool semi, burst;
    };
    // The weapon starts in semi-automatic, so the list begins with the state after the first
    // press: burst, then automatic with neither flag set, then semi-automatic again.
    const Mode expected[] = {{false, true}, {false, false}, {true, false}};
    for (const Mode& m : expected) {
        const std::size_t clicks = sounds("noammoSnd");
        press("Fire Mode");
        EXPECT_EQ(rifle->semiAuto, m.semi);
        EXPECT_EQ(rifle->burstFire, m.burst);
        EXPECT_EQ(sounds("noammoSnd") - clicks, 1u);
    }
}

TEST_F(FireTest, AfterAReadyingTheWeaponWaitsItsReadyTime) {
    // The flag is raised only around InitializeWeapon, so the weapon is readied as in a switch but
    // isn't still switching when Fire goes down.
    weapons->switching = true;
    rifle->InitializeWeapon();
    weapons->switching = false;
    button("Fire", true);
    // Brackets the wait: no shot up to 0.05 s before readyTime, and at least one by 0.05 s after
    // it.
    run(rifle->readyTime - 0.05f);
    EXPECT_EQ(rifle->bulletsLeft, 30);
    run(0.1f);
    button("Fire", false);
    EXPECT_LT(rifle->bulletsLeft, 30);
}

// The two values fall back at different times: shooting is down 0.25 s after the hold, while
// bulletsJustFired keeps its count until somewhere between 0.25 and 0.35 s.
TEST_F(FireTest, ShootingAndTheShotCountFallBackAfterAPause) {
    holdFor(*rifle, 0.5f);
    EXPECT_TRUE(rifle->shooting);
    EXPECT_GT(rifle->bulletsJustFired, 3);
    run(0.25f);
    EXPECT_FALSE(rifle->shooting);
    EXPECT_GT(rifle->bulletsJustFired, 3);
    run(0.1f);
    EXPECT_EQ(rifle->bulletsJustFired, 0);
}

// Leaving the sprint pose, the weapon waits out its recovery before the first shot.
class SprintRecoveryTest : public FireTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SprintRecoveryTest, TheFirstShotAfterASprintWaitsTheRecovery) {
    WeaponBehavior& gun = addWeapon("Pistol", 2);
    gun.PistolSprintAnim = GetParam();
    gun.bulletsLeft = 10;
    hold(gun);
    run(0.5f);
    // The walker component is disabled, so these fields keep the values written here until the
    // test changes them.
    walker->sprintActive = walker->moving = true;
    walker->inputY = 1.0f;
    run(0.5f);
    EXPECT_FALSE(gun.canShoot);
    walker->sprintActive = walker->moving = false;
    walker->inputY = 0.0f;
    const double stopped = now();
    // Fire goes down at the moment the sprint ends, so the measured time is the recovery alone.
    // The loop gives up after 1 s, which makes a weapon that doesn't fire fail the check below and
    // not hang the test.
    button("Fire", true);
    while (gun.bulletsLeft == 10 && now() < stopped + 1.0) frame();
    button("Fire", false);
    const float recovery = GetParam() ? 0.2f : 0.4f;
    // 2.5 frames are about 0.04 s, small enough to tell the 0.2 s recovery from the 0.4 s one.
    EXPECT_NEAR(now() - stopped, recovery, 2.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Poses, SprintRecoveryTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "PistolPose" : "RiflePose"; });

// --- Hits ---

class HitLayerTest : public FireTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(HitLayerTest, OnlyCharacterBreakableAndWorldLayersTakeDamage) {
    TestHealth& struck = target(8.0f, GetParam().first);
    rifle->semiAuto = true;
    const float before = hub->hitTime;
    holdFor(*rifle, 0.2f);
    frame();
    EXPECT_EQ(struck.hits, GetParam().second ? 1 : 0);
    // The hub's hitTime must move exactly when damage is dealt, so a refused layer leaves it
    // untouched.
    EXPECT_EQ(hub->hitTime != before, GetParam().second);
}

// Test names are built from the layer number and must be unique, so a layer can appear only once
// in this list.
INSTANTIATE_TEST_SUITE_P(Layers, HitLayerTest,
                         ::testing::Values(std::pair{layer::kWorld, true}, std::pair{layer::kBreakable, true},
                                           std::pair{layer::kNpc, true}, std::pair{layer::kNoDecals, false},
                                           std::pair{5, false}),
                         [](const auto& info) { return "Layer" + std::to_string(info.param.first); });

TEST_F(FireTest, AWorldObjectsHitCarriesTheShot) {
    TestHealth& struck = target(8.0f);
    rifle->semiAuto = true;
    rifle->damage = 35;
    holdFor(*rifle, 0.2f);
    ASSERT_EQ(struck.hits, 1);
    EXPECT_FLOAT_EQ(struck.total, 35.0f);
    EXPECT_TRUE(struck.last.isPlayer);
    EXPECT_FALSE(struck.last.isMeleeAttack);
    // The attacker is the weapon's own object, not the player's, even though isPlayer is set.
    EXPECT_EQ(struck.last.attacker.get(), &rifle->object());
    EXPECT_EQ(struck.last.attackerPos, camera->transform.position());
    EXPECT_GT(struck.last.attackDir.z, 1.9f);  // the look direction plus the spray direction
}

// A character on the characters' layer: its body part doubles the damage for its health.
struct Character {
    Handle<TestHealth> health;
    Handle<AI> ai;
};

// The root holds the health and the AI, and the chest holds the collider that the shot meets. The
// chest must stay a direct child of the root, because TestBodyPart looks for the health on its
// parent.
Character character(Scene& scene, float distance) {
    SceneObject& root = scene.create("Zombie");
    root.setLayer(layer::kNpc);
    root.transform.setPosition({0.0f, 0.0f, distance});
    Character c{&root.add<TestHealth>(), &root.add<AI>()};
    SceneObject& chest = scene.create("Chest", &root);
    chest.setLayer(layer::kNpc);
    chest.tag = std::string(tag::kFlesh);
    chest.transform.setPosition({0.0f, WeaponTest::kEye.y, distance});
    chest.add<BoxCollider>().setSize({0.6f, 0.6f, 0.3f});
    chest.add<TestBodyPart>().multiplier = 2.0f;
    return c;
}

// A shot into water goes on below the surface: the second cast deals its damage.
TEST_F(FireTest, AShotIntoWaterHitsWhatLiesBelowTheSurface) {
    // The pond stands between the eye and the target 8 m away, so a shot that ended at the surface
    // would leave the target with no hits.
    SceneObject& water = triggerBox({0.0f, kEye.y, 4.0f}, {3.0f, 3.0f, 0.5f}, "Pond");
    water.setLayer(layer::kWater);
    water.tag = std::string(tag::kWater);
    TestHealth& struck = target(8.0f);
    rifle->semiAuto = true;
    holdFor(*rifle, 0.2f);
    EXPECT_EQ(struck.hits, 1);
}

TEST_F(FireTest, ABodyPartHandsItsCharacterTheScaledDamage) {
    const Character zombie = character(scene(), 6.0f);
    rifle->semiAuto = true;
    holdFor(*rifle, 0.2f);
    EXPECT_EQ(zombie.health->hits, 1);
    EXPECT_FLOAT_EQ(zombie.health->total, 2.0f * rifle->damage);
    EXPECT_EQ(rifle->hitCount, 1);
}

TEST_F(FireTest, ACharacterWhoseAIIsDisabledTakesNoDamage) {
    const Character zombie = character(scene(), 6.0f);
    // TestBodyPart relays damage without looking at the AI, so zero hits on the health mean the
    // weapon held the damage back before reaching the chest.
    zombie.ai->setEnabled(false);
    rifle->semiAuto = true;
    const float before = hub->hitTime;
    holdFor(*rifle, 0.2f);
    EXPECT_EQ(zombie.health->hits, 0);
    EXPECT_EQ(hub->hitTime, before);
}

TEST_F(FireTest, EveryPelletOfAShotgunIsResolved) {
    const Character zombie = character(scene(), 4.0f);
    rifle->projectileCount = 8;
    // The narrow spread at 4 m keeps the eight pellets on a chest 0.6 m wide, so a missing hit
    // means a pellet wasn't resolved.
    rifle->shotSpread = 0.02f;
    rifle->semiAuto = true;
    holdFor(*rifle, 0.2f);
    EXPECT_EQ(rifle->bulletsLeft, 29);  // one cartridge per shot
    EXPECT_EQ(zombie.health->hits, 8);
    EXPECT_EQ(rifle->hitCount, 8);
}

TEST_F(FireTest, AHitPushesAGravityBodyAlongTheShot) {
    SceneObject& crate = dynamicBox({0.0f, kEye.y, 6.0f}, glm::vec3(0.5f));
    rifle->semiAuto = true;
    button("Fire", true);
    frame();
    frame();
    button("Fire", false);
    // The push changes the velocity only when physics steps.
    steps(1);
    // force × direction / (step × 100) for one step on a 1 kg body: force × |direction| / 100 m/s.
    const glm::vec3 v = crate.get<RigidBody>()->velocity();
    // The 2 is the approximate length of the look direction plus the spray direction. Only z is
    // compared, as gravity acts on y, and the tolerance takes up the spray.
    EXPECT_NEAR(v.z, rifle->force * 2.0f / 100.0f, 0.2f);
}

TEST_F(FireTest, InThirdPersonTheModelShrinksAndShotsFollowTheCamera) {
    TestHealth& struck = target(8.0f);
    view->thirdPersonActive = true;
    camera->transform.setPosition({0.5f, kEye.y, -3.0f});
    // The weapon reacts to the view flag in its own update, so a frame must pass before the scale
    // is read, here and after the flag is cleared.
    frame();
    EXPECT_EQ(rifle->weaponMesh->transform.localScale(), glm::vec3(0.001f));
    EXPECT_FLOAT_EQ(rifle->readyTimeAmt, rifle->readyTime * 0.2f);
    rifle->semiAuto = true;
    holdFor(*rifle, 0.2f);
    EXPECT_EQ(struck.hits, 1);
    EXPECT_GT(rifle->lookDirection.z, 0.9f);
    view->thirdPersonActive = false;
    frame();
    EXPECT_EQ(rifle->weaponMesh->transform.localScale(), rifle->initialWeaponMeshScale);
}

// --- Melee ---

class MeleeReachTest : public FireTest, public ::testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(MeleeReachTest, AKnifeReachesItsRange) {
    WeaponBehavior& knife = addWeapon("Knife", 1);
    knife.meleeSwingDelay = 0.2f;
    knife.range = 1.5f;
    knife.bulletsPerClip = 1;
    knife.fireRate = 0.5f;
    hold(knife);
    run(0.5f);  // past the recovery that follows the first ready frame
    TestHealth& struck = target(GetParam().first);
    button("Fire", true);
    frame();
    button("Fire", false);
    // With the press frame about 0.12 s have passed, short of the 0.2 s swing delay; the next run
    // brings it to about 0.32 s.
    run(0.1f);
    EXPECT_EQ(struck.hits, 0);  // the swing has not landed yet
    run(0.2f);
    EXPECT_EQ(struck.hits, GetParam().second ? 1 : 0);
    // Without a hit, last is still a default DamageInfo and says nothing about the swing.
    if (GetParam().second) {
        EXPECT_TRUE(struck.last.isMeleeAttack);
    }
    EXPECT_EQ(knife.bulletsLeft, 1);
}

INSTANTIATE_TEST_SUITE_P(Distances, MeleeReachTest,
                         ::testing::Values(std::pair{1.2f, true}, std::pair{2.2f, false}),
                         [](const auto& info) { return info.param.second ? "Within" : "Beyond"; });

// The rifle stays in hand: the strike takes its damage from offhandMeleeDamage, spends no round
// and plays meleeSnd once.
TEST_F(FireTest, AnOffhandStrikeDealsItsOwnDamage) {
    rifle->offhandMeleeAttack = true;
    TestHealth& struck = target(1.0f);
    press("Melee Attack");
    EXPECT_TRUE(rifle->meleeActive);
    run(0.3f);
    ASSERT_EQ(struck.hits, 1);
    EXPECT_FLOAT_EQ(struck.total, static_cast<float>(rifle->offhandMeleeDamage));
    EXPECT_TRUE(struck.last.isMeleeAttack);
    EXPECT_EQ(rifle->bulletsLeft, 30);
    EXPECT_EQ(sounds("meleeSnd"), 1u);
}

}  // namespace
}  // namespace precinct::testing
