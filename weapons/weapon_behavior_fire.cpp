// Firing: the shot gate and its clock, the fire modes, pull and release, the off-hand strike, and what
// one shot does (kick, spread, rays, sweeps, projectiles, damage and impact effects).
#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/tags.h"
#include "npc/ai.h"
#include "npc/location_damage.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/damage_receivers.h"
#include "platform/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/grenade_object.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"
#include "world/qor_object_pool.h"

namespace precinct {
namespace {

// Weapons this slow, or an audio clock that has not moved, take their shots on game time.
constexpr float kGameClockFireRate = 0.3f;
// With fireRate 0.097 this is 0.0776 s. After a shot placed at 10.0 on the clock, fireGate refuses
// the next one until 10.0776, although the look-ahead of 0.1 s alone would already let it through.
constexpr double kDueShare = 0.8;  // of fireRate after the last shot's time before the next is due
constexpr float kMinFirePitch = 0.96f;
constexpr float kStrikeSprintDelay = 0.15f;
constexpr float kChestHeight = 0.8f;
constexpr float kAimFallbackDistance = 20.0f;
constexpr float kThirdPersonCloseHit = 1.5f;
constexpr float kThirdPersonCamShare = 0.9f;
constexpr float kDeadZoneSpawnForward = 0.5f;
constexpr float kMaxProjectileSpin = 10.0f;
// Added to the shortened fuse, so even a full pull leaves this much. With fuseTime 2.0, no pull
// gives 2.2 s, half a pull 2.0 * 0.5 + 0.2 = 1.2 s, and a full pull 0.2 s.
constexpr float kGrenadeFuseFloor = 0.2f;
constexpr float kMeleeRadiusShare = 0.3f;
constexpr int kFleshEffectsPerShot = 3;
constexpr float kFleshEffectPullBack = 0.2f;
// With force 200 and a fixed step of 0.02 s, HitObject pushes with 200 / (0.02 * 100) = 100 times
// the direction it is given.
constexpr float kPushScale = 100.0f;
constexpr float kKickTowards = 0.1f;
constexpr float kDownwardMeleeLimit = -70.0f;

}  // namespace

// --- The shot gate ---

void WeaponBehavior::Fire() {
    const double now = time().now();
    if (!fireGate(now)) return;
    // Whoever wants a strike must set meleeActive before calling, as offhandMelee does: the gate,
    // this method and the shot routine all read it to tell a strike from a shot.
    const bool strike = meleeActive;

    firePitch = engine().random().range(kMinFirePitch, 1.0f);
    if (strike) {
        if (AudioSource* fire = firefx.get())
            if (meleeSnd) fire->playOneShot(meleeSnd, fireVol);
        silentShots = true;
    } else {
        // Must come before the schedule moves on, because shotSound plays at nextFireTime, which
        // is still the due time of this very shot.
        shotSound();
        silentShots = initialSilentShots;
    }
    // The next due time is counted from this shot's due time, not from the clock, so a frame that
    // comes late does not push back the shots after it. A shot due at 10.0 and taken at 10.01 is
    // still followed by one due at 10.097.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (bulletsToReload != bulletsPerClip) resetShellReload();

    // A swing still waiting for its hit is dropped here, so an earlier attack cannot land on top
    // of the new one.
    stopRoutine("FireOneShot");
    startRoutine("FireOneShot", FireOneShot());
    // A shot breaks off a running reload. fireGate has already refused the shots that may not do
    // so, such as one during a whole-magazine reload; a strike may interrupt either kind.
    stopRoutine("Reload");
    if (Ironsights* aim = IronsightsComponent.get()) aim->reloading = false;
    if (AudioSource* other = otherfx.get()) other->setClip(nullptr);
    // Counts gunshots but no melee attacks. SprayDirection and WeaponKick compare it with
    // shotsBeforeRecoil to widen the spread and strengthen the climb.
    if (meleeSwingDelay == 0.0f && !strike) ++bulletsJustFired;

    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // While an object is carried the shot time stays as it was, and a pending release is not
    // marked as done. Otherwise clearing doReleaseFire is what stops fireInput from asking for the
    // same throw again.
    if (!walker || !walker->holdingObject) {
        shootStartTime = static_cast<float>(now);
        shooting = true;
        doReleaseFire = false;
    }
}

// More than a yes or no: on the way it picks the clock, stores shotClock and audioDisabled, and
// may move nextFireTime. Fire and shotSound rely on those values, so the gate has to run first,
// and even a refused call can leave the schedule changed.
bool WeaponBehavior::fireGate(double now) {
    const bool strike = meleeActive;
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();

    // A strike needs no rounds and ignores the semi-automatic latch, so an empty gun can still
    // hit.
    if (!strike) {
        if (doReload ? bulletsLeft < 1 : ammo < 1) return false;
        if (semiAuto && semiState) return false;
    }
    if (const CameraControl* view = CameraControlComponent.get(); view && view->rotating) return false;
    // Under water the click sounds once, since cantFireState is cleared with it. waterFireState
    // also keeps fireInput from carrying out a release. A strike passes in any case.
    if (walker && walker->holdingBreath && !strike && (!fireableUnderwater || walker->lowerGunForSwim)) {
        if (cantFireState) playOnOther(noammoSnd);
        cantFireState = false;
        waterFireState = true;
        return false;
    }
    // A whole-magazine reload blocks shots until it ends. A shell-by-shell reload can be
    // interrupted once two passes are in and reloadTime has gone by since reloadEndTime: with
    // bulletsToReload 1 that takes 2 shells, with 2 it takes 4.
    if (!strike && reloadInProgress()) {
        if (bulletsToReload == bulletsPerClip) return false;
        // Both readings of the shell-reload rule count the shells this reload put in.
        const bool enoughShells = bulletsReloaded >= 2 * bulletsToReload;
        if (!enoughShells || now - reloadEndTime <= reloadTime) return false;
    }
    // A finished release and a strike go through even when canShoot is off or a weapon switch has
    // the weapon locked.
    if (!((canShoot && !switchLocked()) || doReleaseFire || strike)) return false;
    // Holds fire for a moment after the sprint pose: with recoveryTime 10.0 and the default 0.4 s,
    // a first-person shot is refused until 10.4. Third person, releases and strikes do not wait.
    if (now < static_cast<double>(recoveryTime) + recoveryTimeAmt &&
        !(thirdPerson() || doReleaseFire || strike))
        return false;
    // There is no exception here for strikes or releases: a weapon that is not yet readied does
    // nothing.
    if (!readied(now)) return false;

    // The shot clock. Every change of clock drops the old schedule: its times are of the other clock.
    const double audioNow = engine().audio().clock();
    // A clock reading equal to oldTime means the audio clock stands still, so it cannot time
    // shots. At the default fireRate of 0.097 a moving audio clock is used; from 0.3 s upwards
    // game time is.
    const bool gameClock = audioNow == oldTime || fireRate >= kGameClockFireRate;
    if (gameClock != audioDisabled) {
        lastFireTime = 0.0;
        nextFireTime = 0.0;
        audioDisabled = gameClock;
    }
    const double clock = gameClock ? now : audioNow;
    shotClock = clock;
    // lastFireTime is the due time of the last shot, which may lie ahead of the clock when the
    // sound was scheduled early. This check therefore keeps the look-ahead below from letting
    // shots through in a bunch.
    if (lastFireTime + kDueShare * fireRate > clock) return false;
    // A pause: the clock has left the due shot behind by more than the pause allowance. Mere frame
    // lateness keeps the schedule, so the shots stay `fireRate` apart at any frame rate.
    if (nextFireTime + firingPauseMinimumTime < clock) nextFireTime = clock;
    // In slow motion the gap must also have passed in game time: after a shot at 20.0 with
    // fireRate 0.097, nothing fires before 20.097, whatever the audio clock says.
    const bool slowTime = time().timeScale() < 1.0f;
    if (slowTime && now < static_cast<double>(shootStartTime) + fireRate) return false;
    // Only the audio clock schedules ahead; a game-time shot sounds when it is taken.
    const double lookAhead = gameClock ? 0.0 : schedulingTime;
    // On the audio clock a shot is taken once its due time is less than schedulingTime away, which
    // leaves the mixer time to start it exactly. After a pause nextFireTime equals the clock, so
    // the shot passes at once.
    if (gameClock ? nextFireTime > clock : nextFireTime - lookAhead >= clock) return false;
    return true;
}

void WeaponBehavior::shotSound() {
    AudioSource* fire = firefx.get();
    // Scheduling is used at exactly normal speed on the audio clock. In slow motion or on game
    // time the sound is played directly, because nextFireTime is then no usable start time for the
    // mixer.
    const bool scheduled = time().timeScale() == 1.0f && !audioDisabled;
    if (scheduled) {
        PlayerAltAutoFireSources(nextFireTime);
    } else if (fire && fireSnd) {
        fire->playOneShot(fireSnd, fireVol);
    }
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    AudioSource* first = autoFireAsource1.get();
    AudioSource* second = autoFireAsource2.get();
    // Both sources get the clip on each call, so whichever one is picked below has the current
    // fire sound.
    if (AudioSource* fire = firefx.get()) fire->setClip(fireSnd);
    if (second) second->setClip(fireSnd);
    // The flag starts false, so the order is second, first, second and so on; a new shot is then
    // not scheduled on the source that is still playing the last one. Without a second source all
    // shots use the first.
    AudioSource* source = !curAutofireAsource && second ? second : first;
    curAutofireAsource = !curAutofireAsource;
    if (!source) return;
    source->volume = fireVol;
    source->playScheduled(playTime);
}

// --- One shot ---

Routine WeaponBehavior::FireOneShot() {
    // Read once, before any wait: offhandMelee may clear meleeActive while this routine is
    // suspended, and the rest must still treat the attack as a strike.
    const bool strike = meleeActive;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Comes on top of the strike's own delay. With the defaults a strike out of a sprint lands
    // after 0.15 + 0.15 = 0.3 s.
    if (strike && walker && walker->sprintActive) co_await waitSeconds(kStrikeSprintDelay);
    hitCount = 0;

    if (strike || meleeSwingDelay > 0.0f) {
        if (strike) {
            triggerCamera("CamMeleeSwingLeft", 1.6f);
            triggerModel("Melee");
        } else {
            const FPSPlayer* hub = FPSPlayerComponent.get();
            // Swings alternate through swingSide, but a possible backstab forces the right swing.
            // Either way the next ordinary swing goes left after a right one.
            if (swingSide || (hub && hub->canBackstab)) {
                triggerCamera("CamMeleeSwingRight", 1.7f);
                triggerModel("MeleeSwingRight");
                swingSide = false;
            } else {
                triggerCamera("CamMeleeSwingLeft", 1.6f);
                triggerModel("MeleeSwingLeft");
                swingSide = true;
            }
        }
        // The hit is worked out after this wait, so it lands where the player looks at the end of
        // the swing, not where they looked when it began.
        co_await waitSeconds(strike          ? offhandMeleeDelay
                             : thirdPerson() ? tpMeleeSwingDelay
                                             : meleeSwingDelay);
    } else {
        // Without weapon kick the "Fire" trigger is left out here too; a pulled weapon has already
        // been given its own by pullAndRelease.
        if (useWeaponKick) {
            WeaponKick();
            triggerModel("Fire");
        }
        // The round is spent here rather than in Fire, and from the same store that fireGate
        // checked: the magazine, or the reserve for a weapon without one.
        if (doReload)
            bulletsLeft = std::max(bulletsLeft - 1, 0);
        else
            ammo = std::max(ammo - 1, 0);
        // Counted per shot actually taken, so attempts the gate refuses do not shorten a burst.
        if (burstFire) ++burstShotsFired;
    }

    const SceneObject* camera = mainCamTransform.get();
    const SceneObject* player = playerObj.get();
    if (!camera) co_return;
    const glm::vec3 camPos = camera->transform.position();
    const glm::vec3 camForward = camera->transform.forward();
    const glm::quat camRotation = camera->transform.rotation();
    const glm::vec3 playerPos = player ? player->transform.position() : camPos;
    const glm::vec3 chest = playerPos + (player ? player->transform.up() : glm::vec3(0, 1, 0)) * kChestHeight;
    const float camDist = glm::distance(playerPos, camPos);

    // Each pellet draws its own spread. A melee weapon sweeps once per count, while an off-hand
    // strike stops after a single sweep even if the gun fires several pellets.
    for (int pellet = 0; pellet < projectileCount; ++pellet) {
        direction = SprayDirection();
        if (strike || meleeSwingDelay > 0.0f) {
            meleeSweep(strike, camPos, camForward);
            if (strike) break;
        } else if (projectilePoolIndex != 0) {
            spawnProjectile(camPos, camRotation, camForward, camDist);
        } else {
            resolvePellet(strike, camPos, camForward, chest, camDist);
        }
    }
    // Reset after the loop, because all projectiles of this shot take their force and fuse from
    // the same charge. Until it is back to zero, offhandMelee refuses to strike.
    if (projectilePoolIndex != 0 && !strike) {
        fireHoldTimer = 0.0f;
        fireHoldMult = 0.0f;
    }
}

// In first person the pellet flies from the camera. In third person a ray from the chest is tried
// first and one from near the camera second, so that a wall right before the character stops the
// shot although the camera sees past it.
void WeaponBehavior::resolvePellet(bool strike, glm::vec3 camPos, glm::vec3 camForward, glm::vec3 chest,
                                   float camDist) {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return;
    // The aiming ray starts this far in front of the camera, so it skips what stands between a
    // third-person camera and the character.
    const float chestDist = glm::distance(camPos, chest);
    // Adding the forward vector halves the slope of the spread: a sideways offset of 0.1 on a
    // forward part of 1 becomes 0.1 on 2. The sum is also about 2 long, so a miss puts the
    // fallback target about 40 m away.
    const glm::vec3 aimDir = camForward + direction;
    Hit hit;
    const glm::vec3 target = physics->raycast(camPos + camForward * chestDist, aimDir, hit, range, bulletMask)
                                 ? hit.point
                                 : camPos + aimDir * kAimFallbackDistance;
    lookDirection = safeNormalize(target - chest);

    glm::vec3 argument;
    bool struck = false;
    if (!thirdPerson()) {
        const glm::vec3 rayDir = deadZoneAiming() ? weaponLookDirection + direction : direction;
        struck = physics->raycast(camPos, rayDir, hit, range, bulletMask);
        argument = weaponLookDirection + direction;
    } else {
        struck = physics->raycast(chest, lookDirection, hit, range, bulletMask);
        argument = lookDirection;
        // A chest hit counts when it is nearer than 1.5 m. Otherwise the result is thrown away and
        // the ray starts at 90% of the camera distance, for example 2.7 m ahead of a camera 3 m
        // from the player.
        if (!struck || hit.distance >= kThirdPersonCloseHit) {
            argument = camForward + direction;
            struck = physics->raycast(camPos + camForward * kThirdPersonCamShare * camDist, argument, hit,
                                      range, bulletMask);
        }
    }
    if (struck) {
        HitObject(hit, argument, false);
        const SceneObject* surface = hit.object();
        // A shot into water goes on from the surface with a mask that leaves water out, or it
        // would hit the same surface again. The flag true limits this second hit to push and
        // damage.
        if (surface && surface->tag == tag::kWater) {
            Hit below;
            if (physics->raycast(hit.point, direction, below, range, liquidMask))
                HitObject(below, argument, true);
        }
    }
    if (useTracers && !strike)
        if (WeaponEffects* effects = WeaponEffectsComponent.get())
            effects->BulletTracers(direction, origin, tracerDist, tracerDistSwim, true);
}

void WeaponBehavior::spawnProjectile(glm::vec3 camPos, glm::quat camRotation, glm::vec3 camForward,
                                     float camDist) {
    QorObjectPool* pool = QorObjectPool::instance.get();
    if (!pool) return;
    const float forward = thirdPerson()      ? kThirdPersonCamShare * camDist
                          : deadZoneAiming() ? kDeadZoneSpawnForward
                                             : projSpawnForward;
    SceneObject* copy = pool->SpawnPooledObj(projectilePoolIndex, camPos + camForward * forward, camRotation);
    if (!copy) return;
    projectile = copy;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    // The copy appears close to the player, so its colliders must ignore the player's capsule or
    // it could bump into it on the way out. The scratch list is cleared first because it still
    // holds the colliders of the last projectile.
    if (const CapsuleCollider* body = capsule.get(); body && physics) {
        projectileColliders_.clear();
        copy->getAllInChildren(projectileColliders_);
        for (const Collider* c : projectileColliders_) physics->ignoreCollision(*c, *body);
    }
    // With projectileForce 20 and the default minimum 1.5, half a pull gives 20 * 0.5 + 1.5 = 11.5
    // and a full pull 21.5. The minimum is not added when the pull does not count.
    projectileForceAmt =
        pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce : projectileForce;
    if (RigidBody* body = copy->getInChildren<RigidBody>()) {
        // A pooled copy may still carry the motion of its last flight, so it is stopped before the
        // new impulse is added.
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
        // In third person the throw follows the camera without spread; in first person it takes
        // this pellet's spray direction.
        const glm::vec3 push = (thirdPerson() ? camForward : direction) * projectileForceAmt;
        body->addForce(push, ForceMode::Impulse);
        // Each axis gets between 1 and 1.5 times its setting: projRotUp 4 gives 4 to 6 about the
        // right axis. An axis set to 0 gets no spin.
        if (projRotUp > 0.0f || projRotSide > 0.0f) {
            Random& random = engine().random();
            body->setMaxAngularVelocity(kMaxProjectileSpin);
            const float aboutUp = random.range(projRotSide, 1.5f * projRotSide);
            const float aboutRight = random.range(projRotUp, 1.5f * projRotUp);
            body->addRelativeTorque({aboutRight, aboutUp, 0.0f}, ForceMode::Impulse);
        }
    }
    // Holding the pin shortens the fuse; arming also clears a copy the ring took over while live.
    if (GrenadeObject* grenade = copy->get<GrenadeObject>())
        grenade->Arm(fuseTime * (1.0f - fireHoldMult) + kGrenadeFuseFloor);
}

bool WeaponBehavior::meleeSweep(bool strike, glm::vec3 camPos, glm::vec3 camForward) {
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!physics) return false;
    rangeAmt = strike ? offhandMeleeRange : range;
    const CapsuleCollider* body = capsule.get();
    // With a capsule radius of 0.4, also the fallback, the sweep is a sphere of 0.12 m.
    const float radius = kMeleeRadiusShare * (body ? body->radius() : 0.4f);
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float heightMod = walker ? walker->playerHeightMod : 0.0f;
    Hit hit;
    if (!thirdPerson()) {
        const glm::vec3 sweepDir = weaponLookDirection + direction;
        // The thin ray is tried when the sphere finds nothing, with the plain reach. The sphere's
        // reach grows with the player's height: for a range of 2 and a playerHeightMod of 0.5 it
        // is 2 * 1.25 = 2.5 m.
        const bool struck = physics->sphereCast(camPos, radius, sweepDir, hit,
                                                rangeAmt * (1.0f + 0.5f * heightMod), bulletMask) ||
                            physics->raycast(camPos, sweepDir, hit, rangeAmt, bulletMask);
        if (struck) HitObject(hit, direction, false);
        return struck;
    }
    const CameraControl* view = CameraControlComponent.get();
    const float zoomDistance = view ? view->zoomDistance : 0.0f;
    // The cast starts at the camera, so zoomDistance is added to keep the reach in front of the
    // character. A range of 2, a distance of 3 and a playerHeightMod of 0.5 give 2 + 3 + 0.5 = 5.5
    // m.
    const bool struck =
        physics->sphereCast(camPos, radius, camForward, hit,
                            rangeAmt + zoomDistance + 0.5f * rangeAmt * heightMod, bulletMask) ||
        physics->raycast(camPos, camForward, hit, rangeAmt + zoomDistance, bulletMask);
    if (struck) HitObject(hit, camForward, false);
    return struck;
}

glm::vec3 WeaponBehavior::SprayDirection() {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float stance = walker && walker->crouched ? 0.75f : 1.0f;
    const bool selectedSemi = fireModeSelectable && semiAuto;
    // For a shotSpread of 0.03: 0.03 from the hip and 0.01 aimed, or 0.015 and 0.006 when a
    // selectable weapon is set to semi-automatic. Crouching then takes off another quarter.
    const float base = aimingGun() ? (selectedSemi ? shotSpread / 5.0f : shotSpread / 3.0f)
                                   : (selectedSemi ? shotSpread * 0.5f : shotSpread);
    shotSpreadAmt = stance * base;
    float growth = 1.0f;
    // With the defaults the factor is 1.2 up to 4 shots in a row. After that it climbs: at 5 it is
    // 2 to the power 0.6, about 1.52, and at 6 about 1.93.
    if (useRecoilIncrease)
        growth = bulletsJustFired > shotsBeforeRecoil
                     ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil),
                                1.2f / aimDirRecoilIncrease)
                     : 1.2f;
    Random& random = engine().random();
    // One minus twice a value from 0 to 1 runs from 1 to -1, so x and y each spread evenly to both
    // sides and the pattern is a square.
    const float x = growth * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const float y = growth * shotSpreadAmt * (1.0f - 2.0f * random.value());
    const SceneObject* camera = mainCamTransform.get();
    const Transform& frame = thirdPerson() && camera ? camera->transform : transform();
    return frame.transformDirection({x, y, 1.0f});
}

void WeaponBehavior::WeaponKick() {
    if (thirdPerson()) return;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const bool prone = walker && walker->prone;
    // Aimed or prone, the kick is used as set. From the hip it is 1.75 times as strong, or 2.75
    // while moving crouched: kickUp 7 becomes 12.25 or 19.25. The roll goes the other way and is
    // halved.
    if ((aimingGun() || prone) && meleeSwingDelay == 0.0f) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
        kickRollAmt = kickRoll;
    } else {
        kickRollAmt = kickRoll * 0.5f;
        const bool crouchMoving = walker && walker->crouched && (horizontal != 0.0f || vertical != 0.0f);
        const float share = crouchMoving ? 2.75f : 1.75f;
        kickUpAmt = kickUp * share;
        kickSideAmt = kickSide * share;
    }
    Random& random = engine().random();
    const float side = random.range(-2.0f * kickSideAmt, 2.0f * kickSideAmt);
    const float up = random.range(1.5f * kickUpAmt, 2.0f * kickUpAmt);
    const bool dz = deadZoneAiming();
    if (!dz) {
        // The side is a coin toss and the size at least half the limit, so the gun visibly rolls
        // on each such shot. With a limit of 15, r is 7.5 to 15 either way, and 1.5 times that is
        // cut off at 15.
        const float r = random.value() < 0.5f ? random.range(0.5f * kickRollAmt, kickRollAmt)
                                              : random.range(-kickRollAmt, -0.5f * kickRollAmt);
        randZkick = std::clamp(1.5f * r, -kickRollAmt, kickRollAmt);
    }
    if (SceneObject* camera = mainCamTransform.get()) {
        Transform& view = camera->transform;
        // kickRotation is the full kick, but the view moves a tenth of the way towards it: an
        // upward kick of 12 degrees lifts the view by about 1.2.
        kickRotation = eulerToQuat(view.localEulerAngles() - glm::vec3(up, side, 0.0f));
        view.setLocalRotation(slerp(view.localRotation(), kickRotation, kKickTowards));
    }
    SmoothMouseLook* look = MouseLookComponent.get();
    if (!useViewClimb || dz || !look) return;
    if (!useRecoilIncrease) {
        if (viewClimbUp > 0.0f) look->recoilY += up * 0.125f * viewClimbUp;
        // viewClimbRight is a steady pull to one side and the random part works around it. With
        // the defaults and side between -4 and 4, recoilX changes by -0.25 to 1.75.
        if (viewClimbRight > 0.0f || viewClimbSide > 0.0f)
            look->recoilX += viewClimbRight + side * 0.25f * viewClimbSide;
        return;
    }
    // With the defaults the fifth shot in a row gives 2 to the power 0.69, about 1.6. Prone stays
    // at 0.5 however long the player fires.
    const float growth =
        bulletsJustFired > shotsBeforeRecoil && !prone
            ? std::pow(static_cast<float>(bulletsJustFired + 1 - shotsBeforeRecoil), 1.2f / viewKickIncrease)
            : (prone ? 0.5f : 1.2f);
    look->recoilY += (growth / 6.0f) * up * 0.125f * viewClimbUp;
    look->recoilX += growth * 0.5f * (viewClimbRight + side * 0.25f * viewClimbSide);
}

// --- Hit resolution ---

bool WeaponBehavior::strikeTargetDisabled(const SceneObject& struck) const {
    // A body part's link to its AI decides first; the parents are searched when there is no such
    // link. A target without any AI does not count as disabled and can be damaged.
    if (const LocationDamage* part = struck.get<LocationDamage>())
        if (const AI* ai = part->AIComponent.get()) return !ai->enabled();
    if (const AI* ai = struck.getInParent<AI>()) return !ai->enabled();
    return false;
}

void WeaponBehavior::HitObject(const Hit& hit, glm::vec3 directionArg, bool isSecondCast) {
    SceneObject* struck = hit.object();
    if (!struck) return;
    // Bodies without gravity are not pushed. The direction comes in unnormalised, so its length
    // scales the push as well.
    if (RigidBody* body = hit.body.get(); body && body->useGravity())
        body->addForceAtPosition(static_cast<float>(force) * directionArg / (time().fixedStep() * kPushScale),
                                 hit.point);
    const bool strike = meleeActive;
    const bool melee = isMelee();
    damageAmt = strike ? static_cast<float>(offhandMeleeDamage) : static_cast<float>(damage);

    const int layerNumber = struck->layer();
    const bool takesDamage =
        layerNumber == layer::kNpc || layerNumber == layer::kBreakable || layerNumber == layer::kWorld;
    // A character whose AI is disabled takes no damage, but it is still pushed and still shows
    // impact effects.
    if (takesDamage && !(layerNumber == layer::kNpc && strikeTargetDisabled(*struck))) {
        const SceneObject* camera = mainCamTransform.get();
        DamageInfo info;
        info.damage = damageAmt;
        info.attackDir = directionArg;
        info.attackerPos = camera ? camera->transform.position() : origin;
        info.attacker = object();
        info.isPlayer = true;
        info.isMeleeAttack = melee;
        info.hitBody = hit.body;
        // The hub's hit time is updated when applyDamage reports a hit, not for each surface that
        // was struck.
        if (applyDamage(*struck, info))
            if (FPSPlayer* hub = FPSPlayerComponent.get()) hub->UpdateHitTime();
    }
    if (isSecondCast) return;

    WeaponEffects* effects = WeaponEffectsComponent.get();
    const Collider* collider = hit.collider.get();
    if (struck->tag == tag::kFlesh) {
        ++hitCount;
        // The count runs across all pellets, since FireOneShot clears it once per shot. Eight
        // pellets into flesh show three effects, yet all eight do damage.
        if (hitCount <= kFleshEffectsPerShot && effects) {
            const SceneObject* camera = mainCamTransform.get();
            const glm::vec3 back =
                camera ? camera->transform.forward() * kFleshEffectPullBack : glm::vec3(0.0f);
            effects->ImpactEffects(collider, hit.point - back, false, melee, hit.normal);
        }
        // Flesh ends here, so it gets no bullet marks.
        return;
    }
    if (!effects) return;
    effects->ImpactEffects(collider, hit.point, false, melee, hit.normal);
    // Triggers get the impact effect but no mark, as they have no solid surface to carry one.
    if (collider && !collider->isTrigger()) effects->BulletMarks(hit, melee);
}

// --- Fire input, pull and release, the off-hand strike ---

void WeaponBehavior::pullAndRelease(double now) {
    // Three stages spread over frames: holding charges the pull, letting go plays the release, and
    // after releaseTime doReleaseFire is set so that fireInput takes the shot. A spent, hidden or
    // striking weapon takes no part.
    if (!fireOnRelease || ammo <= 0 || meleeActive || weaponHidden()) return;
    if (const CameraControl* view = CameraControlComponent.get(); view && view->rotating) return;
    PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    if (weapons && weapons->displayingGrenade) return;
    if (const FPSRigidBodyWalker* walker = FPSWalkerComponent.get(); walker && walker->holdingObject) return;

    const bool offhandThrow = weapons && weapons->offhandThrowActive;
    const bool chosenGrenade = weapons && weapons->grenadeWeapon == weaponNumber;
    // Letting go of the grenade control lets go of the pin.
    if (chosenGrenade && weapons->pullGrenadeState)
        if (const InputControl* input = InputComponent.get(); input && !input->grenadeHold)
            weapons->pullGrenadeState = false;
    // The off-hand grenade is pulled while its control is held; once it is let go the throw releases.
    const bool pullHeld =
        (fireHeld() && !offhandThrow) || (chosenGrenade && offhandThrow && weapons->pullGrenadeState);
    // A new pull has to wait for fireRate after the last shot and releaseTime after the last
    // release, so a held control does not restart the pull during the throw.
    const bool pulling = pullHeld && now > static_cast<double>(shootStartTime) + fireRate &&
                         now >= static_cast<double>(releaseTimer) + releaseTime;
    const float dt = time().frameTime();
    if (pulling) {
        // The charge stops growing at maxHoldTime: with 3 s, a hold of 1.5 s gives 0.5. A
        // maxHoldTime of 0 counts as a full charge at once.
        fireHoldTimer = std::min(fireHoldTimer + dt, maxHoldTime);
        fireHoldMult = maxHoldTime > 0.0f ? fireHoldTimer / maxHoldTime : 1.0f;
        // Runs once per pull. releaseAnimState stays set until the release has played out, which
        // also blocks a second start in between.
        if (!pullAnimState && !releaseAnimState) {
            triggerModel("Pull");
            if (doCamPullAnim1) triggerCamera("CamMeleeSwingRight", CamPullAnim1speed);
            if (doCamPullAnim2) triggerCamera("CamSwitch", CamPullAnim2speed);
            playOnOther(pullSnd);
            pullTimer = static_cast<float>(now);
            pullAnimState = true;
            releaseAnimState = true;
            fireOnReleaseState = true;
            doReleaseFire = false;
        }
        return;
    }
    // Letting go too early does not cancel the pull; the release just waits. A tap at 5.0 with the
    // default times releases right after 5.5 and throws from about 6.0.
    if (fireOnReleaseState && now > static_cast<double>(pullTimer) + pullTime && readied(now)) {
        pullAnimState = false;
        releaseTimer = static_cast<float>(now);
        const bool magazineReloading = doReload && reloadInProgress();
        if (!magazineReloading) {
            triggerModel("Fire");
            if (doCamReleaseAnim1) triggerCamera("CamMeleeSwingRight", CamReleaseAnim1speed);
            if (doCamReleaseAnim2) triggerCamera("CamSwitch", CamReleaseAnim2speed);
        }
        fireOnReleaseState = false;
        return;
    }
    if (!fireOnReleaseState && releaseAnimState && now >= static_cast<double>(releaseTimer) + releaseTime) {
        if (!(doReload && reloadInProgress())) doReleaseFire = true;
        if (AudioSource* other = otherfx.get()) other->stop();
        releaseAnimState = false;
        if (offhandThrow && chosenGrenade) weapons->grenadeThrownState = true;
    }
}

void WeaponBehavior::offhandMelee(double now) {
    // The strike state ends by time, ahead of the early returns below, so it also runs out while
    // the weapon is hidden or an object is carried.
    if (meleeActive && now > static_cast<double>(lastMeleeTime) + meleeAttackTime) meleeActive = false;
    if (!offhandMeleeAttack || weaponHidden()) return;
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (walker && walker->holdingObject) return;
    if (const CameraControl* view = CameraControlComponent.get(); view && view->rotating) return;
    const InputControl* input = InputComponent.get();
    if (!input) return;
    const SmoothMouseLook* look = MouseLookComponent.get();
    if (look && look->inputY <= kDownwardMeleeLimit && !allowDownwardMelee) return;
    const bool emptyGunPress =
        input->firePress && meleeSwingDelay == 0.0f && meleeIfNoAmmo && ammo == 0 && bulletsLeft == 0;
    if (!(input->meleePress || emptyGunPress) || meleeActive) return;
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    // A strike waits for the last shot and the last strike to finish, and does not start during a
    // charge, an off-hand throw, a prone crawl or a burst.
    if (now <= static_cast<double>(shootStartTime) + fireRate ||
        now <= static_cast<double>(lastMeleeTime) + meleeAttackTime ||
        (weapons && weapons->offhandThrowActive) || fireHoldMult != 0.0f || !readied(now) ||
        (walker && walker->proneMove && walker->moving) || burstState)
        return;
    // Set before Fire, which takes its strike path from it. The schedule is zeroed so that the
    // last gunshot's due time cannot hold the strike back; the gate then moves nextFireTime up to
    // the clock.
    meleeActive = true;
    lastMeleeTime = static_cast<float>(now);
    lastFireTime = 0.0;
    nextFireTime = 0.0;
    stopRoutine("Reload");
    if (Ironsights* aim = IronsightsComponent.get()) aim->reloading = false;
    if (AudioSource* other = otherfx.get()) other->setClip(nullptr);
    Fire();
}

void WeaponBehavior::fireInput(double now) {
    const bool held = fireHeld();
    if ((held && !fireOnRelease && !meleeActive) || (doReleaseFire && !waterFireState)) {
        if (semiAuto) {
            // The latch is set even if the gate refused the attempt, so one press means one try,
            // and holding the trigger does not fire later on its own.
            if (!semiState) {
                Fire();
                semiState = true;
            }
        } else if (burstFire) {
            // burstHold keeps a held trigger from starting another burst; it is cleared when the
            // trigger is let go.
            if (!burstState && !burstHold) {
                burstState = true;
                if (burstShotsFired < burstShots) burstHold = true;
            }
        } else {
            Fire();
        }
    } else {
        semiState = false;
        burstHold = false;
    }
    // A started burst goes on without the trigger. Each frame makes one attempt and the gate
    // spaces the shots, until FireOneShot has counted burstShots of them.
    if (!burstState || !burstFire) return;
    if (!canShoot || reloadInProgress() || switchLocked() || !readied(now)) {
        burstState = false;
        burstShotsFired = 0;
        Fire();
        return;
    }
    if (burstShotsFired < burstShots) Fire();
    if (burstShotsFired >= burstShots) {
        burstState = false;
        burstShotsFired = 0;
    }
}

}  // namespace precinct
