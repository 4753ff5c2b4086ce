// The aim component's choice between the aimed pose (sights, block, backstab-ready, free aim) and the
// hip pose, with the field of view, sensitivity, bob amounts and sights sounds each one brings.
#include <cmath>

#include "common/smoothing.h"
#include "platform/animation/animator.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kAimedSmoothing = 0.09f;  // field of view and x, y while aimed, seconds
// Depth settles more slowly than x and y while aimed, 0.15 s against 0.09 s. At the hip it is the
// other way round, 0.1 s against 0.18 s.
constexpr float kAimedDepthSmoothing = 0.15f;
constexpr float kHipFovSmoothing = 0.18f;
constexpr float kHipSmoothing = 0.18f;
constexpr float kSwitchSmoothing = 0.2f;  // x and y while the arsenal switches
constexpr float kHipDepthSmoothing = 0.1f;
// The limit on how far strafeSideAmt may move in a frame: at 0.02 s per frame, 16 * 0.02 = 0.32.
constexpr float kStrafeRate = 16.0f;     // per second
constexpr float kCameraBobRate = 16.0f;  // per second of smoothed frame time
// Half as fast again as the camera rate, so at a smoothed frame time of 0.02 s the weapon bob may
// change by 0.48 while the camera bob changes by 0.32.
constexpr float kWeaponBobRate = 24.0f;
constexpr float kAnimatorRate = 16.0f;
constexpr float kStrafeShiftGain = 0.1f;
constexpr float kSwayShare = 1.5f;  // the sway offsets count 1 / 1.5 at the sights
constexpr float kLeanShift = 60.0f;

// Borrows the three-component version. z is 0 on both sides, so it adds nothing to the distance
// and can be dropped from the result.
glm::vec2 moveTowards2(glm::vec2 current, glm::vec2 target, float maxDelta) {
    const glm::vec3 moved = moveTowards(glm::vec3(current, 0.0f), glm::vec3(target, 0.0f), maxDelta);
    return {moved.x, moved.y};
}

}  // namespace

// False sends the weapon to the hip pose. Backstab-ready takes the aimed pose without the zoom
// control, but only until the swing starts, when `shooting` turns that half off.
bool Ironsights::aimedPoseApplies(double now) const {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const FPSPlayer* hub = FPSPlayerComponent.get();
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    if (!hub || !weapons) return false;
    const bool backstab = hub->canBackstab;
    if (!(hub->zoomed || (backstab && !w.shooting))) return false;
    // A blocking melee weapon drops its block pose while a swing is under way.
    const bool blockHolds =
        backstab || !w.zoomIsBlock || w.shootFromBlock || now > w.shootStartTime + w.fireRate;
    // Every timer must have run out: with switchTime 10 and readyTimeAmt 0.6 the sights stay down
    // until after 10.6. Slot 0 never aims, and a reload blocks aiming both by its flag and by its
    // last start time and length.
    return hub->hitPoints > 1.0f && now > weapons->switchTime + w.readyTimeAmt && !reloading &&
           weapons->currentWeapon != 0 && blockHolds && now > w.reloadLastStartTime + w.reloadLastTime;
}

// Sets targets and smoothing times, and steps the bob amounts. Needs WeaponBehaviorComponent and
// FPSPlayerComponent to be set, since both are dereferenced unchecked; aimedPoseApplies has
// already tested the hub.
void Ironsights::aimedPose(float dt, float smoothDt) {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const FPSPlayer& hub = *FPSPlayerComponent;
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const float strafe = walker ? walker->inputX : 0.0f;
    // Stepped before the position is worked out, as both branches below multiply the strafe input
    // by it. A reload draws it to 0, so the sideways shift fades out.
    strafeSideAmt = moveTowards(strafeSideAmt, reloading ? 0.0f : w.strafeSideZoom, kStrafeRate * dt);
    // Free aim keeps the weapon at its hip place and changes only the field of view, so no sights
    // sound plays and zoomSfxState stays as it was.
    if (dzAiming) {
        hipPosition();
        nextFov = w.zoomFOVDz;
    } else {
        const glm::vec3 sights =
            hub.canBackstab ? glm::vec3(w.backstabXPosition, w.backstabYPosition, w.backstabZPosition)
                            : glm::vec3(w.zoomXPosition, w.zoomYPosition, w.zoomZPosition);
        // Sway counts for less at the sights: a `side` of 0.03 adds 0.02. Full strafe input with
        // strafeSideAmt 0.5 adds 1 * 0.1 * 0.5 = 0.05.
        nextPos.x = idleX + sights.x + side / kSwayShare + strafe * kStrafeShiftGain * strafeSideAmt;
        nextPos.y =
            idleY + sights.y + raise / kSwayShare + bobMove + switchMove + climbMove + jumpAmt + jumpmove;
        nextPos.z = sights.z;
        const CameraControl* view = CameraControlComponent.get();
        // A weapon whose zoomFOVTp is 0 uses its ordinary zoom field of view in third person too.
        nextFov = w.zoomFOVTp > 0.0f && view && view->thirdPersonActive ? w.zoomFOVTp : w.zoomFOV;
        // The flag pairs the two sounds: sights-up plays once per aim, and hipPose plays
        // sights-down only after an up has cleared it.
        if (zoomSfxState && !meleeOrEmpty()) {
            playSightsSound(sightsUpSnd);
            zoomSfxState = false;
        }
    }

    // Written after hipPosition so that free aim, too, moves at the aimed pace.
    FovSmoothSpeed = kAimedSmoothing;
    yDampSpeed = kAimedSmoothing;
    zDampSpeed = kAimedDepthSmoothing;
    // Backstab-ready borrows only the placement, field of view and smoothing. Walking speed, look
    // sensitivity and bob keep their last values.
    if (hub.canBackstab) return;
    if (FPSRigidBodyWalker* walking = FPSWalker.get()) walking->zoomSpeed = true;
    // Worked out from the base sensitivity each time, so it cannot compound over frames: 4 with a
    // factor of 0.5 stays at 2. A blocking weapon leaves the look speed alone, and hipPose
    // restores the full value.
    if (!w.zoomIsBlock)
        if (precinct::SmoothMouseLook* look = SmoothMouseLook.get())
            look->sensitivityAmt = look->sensitivity * w.zoomSensitivity;
    camPositionBobAmt = moveTowards2(camPositionBobAmt, zoomPositionBob, kCameraBobRate * smoothDt);
    camAngleBobAmt = moveTowards(camAngleBobAmt, zoomAngleBob, kCameraBobRate * smoothDt);
    weapPositionBobAmt = moveTowards(weapPositionBobAmt, w.zoomBobPosition, kWeaponBobRate * smoothDt);
    weapAngleBobAmt = moveTowards(weapAngleBobAmt, w.zoomBobAngles, kWeaponBobRate * smoothDt);
    const bool crouched = walker && walker->crouched;
    stepAnimatorSpeed((crouched ? zoomBobSpeedCrouch : zoomBobSpeed) * swimBobSpeedAmt * moveInputAmt, false);
}

// The hip placement, which the free-aim pose shares.
void Ironsights::hipPosition() {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const float strafe = walker ? walker->inputX : 0.0f;
    const float lean = walker ? walker->leanAmt : 0.0f;
    // The lean is divided by 60, so a leanAmt of 3 moves the weapon 0.05 sideways.
    nextPos.x = side + idleX + sideMove + horizontalGunPosAmt + lean / kLeanShift +
                strafe * kStrafeShiftGain * strafeSideAmt;
    nextPos.y = raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove + w.unzoomYPosition;
    nextPos.z = w.unzoomZPosition;
}

// hipPosition must come before hipBob, which replaces the z target while sprinting. The strafe
// shift therefore uses the strafeSideAmt left by the frame before.
void Ironsights::hipPose(float dt, float smoothDt) {
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    FPSRigidBodyWalker* walker = FPSWalker.get();
    hipPosition();
    FovSmoothSpeed = kHipFovSmoothing;
    yDampSpeed = weapons && weapons->switching ? kSwitchSmoothing : kHipSmoothing;
    zDampSpeed = kHipDepthSmoothing;
    if (walker) walker->zoomSpeed = false;
    if (!zoomSfxState && !meleeOrEmpty()) {
        playSightsSound(sightsDownSnd);
        zoomSfxState = true;
    }
    if (precinct::SmoothMouseLook* look = SmoothMouseLook.get()) look->sensitivityAmt = look->sensitivity;
    hipBob(dt, smoothDt);
}

void Ironsights::hipBob(float dt, float smoothDt) {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    if (!walker) return;
    const InputControl* input = InputComponent.get();
    const bool fireHeld = input && input->fireHold;
    // Also needs the view to have risen to full height. While the player is still getting up,
    // neither this nor the crouch and prone cases hold, so the bob amounts and animator speed stay
    // put until midPos arrives.
    const bool standingHeight =
        !walker->crouched && !walker->prone && walker->midPos >= walker->standingCamHeight;
    // With forwardSprintOnly, strafing needs at least 0.75 of forward or backward input: inputX 1
    // with inputY 0.5 gives the walk bob. Without it, any movement counts. Zooming or holding fire
    // ends the sprint bob.
    const bool sprintBob =
        walker->sprintActive &&
        !(walker->forwardSprintOnly && walker->inputX != 0.0f && std::abs(walker->inputY) < 0.75f) &&
        (walker->inputY != 0.0f || (!walker->forwardSprintOnly && walker->moving)) && !walker->cancelSprint &&
        standingHeight && !zoomed() && !fireHeld;
    const float cameraStep = kCameraBobRate * smoothDt;
    const float weaponStep = kWeaponBobRate * smoothDt;
    if (sprintBob) {
        strafeSideAmt = moveTowards(strafeSideAmt, reloading ? 0.0f : w.strafeSideSprint, kStrafeRate * dt);
        camPositionBobAmt = moveTowards2(camPositionBobAmt, sprintPositionBob, cameraStep);
        camAngleBobAmt = moveTowards(camAngleBobAmt, sprintAngleBob, cameraStep);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w.sprintBobPosition, weaponStep);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w.sprintBobAngles, weaponStep);
        stepAnimatorSpeed(sprintBobSpeed, true);
        // Overrides the hip depth set by hipPosition. During a reload the hip depth stays.
        if (!reloading) nextPos.z = w.sprintZPosition;
        return;
    }
    strafeSideAmt = moveTowards(strafeSideAmt, reloading ? 0.0f : w.strafeSideUnzoom, kStrafeRate * dt);
    if (standingHeight) {
        // Afloat the view rolls more with each stroke.
        camPositionBobAmt = moveTowards2(camPositionBobAmt, walkPositionBob, cameraStep);
        // Dividing by swimBobSpeedAmt enlarges the roll in water: at 0.6 a z of 1 becomes about
        // 1.67, while out of water it is divided by 1. The amount must not be 0 here.
        camAngleBobAmt = moveTowards(
            camAngleBobAmt, {walkAngleBob.x, walkAngleBob.y, walkAngleBob.z / swimBobSpeedAmt}, cameraStep);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w.walkBobPosition, weaponStep);
        weapAngleBobAmt = moveTowards(
            weapAngleBobAmt, {w.walkBobAngles.x, w.walkBobAngles.y, w.walkBobAngles.z / swimBobSpeedAmt},
            weaponStep);
        stepAnimatorSpeed(walkBobSpeed * swimBobSpeedAmt * moveInputAmt, false);
    } else if (walker->crouched) {
        camPositionBobAmt = moveTowards2(camPositionBobAmt, crouchPositionBob, cameraStep);
        camAngleBobAmt = moveTowards(camAngleBobAmt, crouchAngleBob, cameraStep);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w.crouchBobPosition, weaponStep);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w.crouchBobAngles, weaponStep);
        stepAnimatorSpeed(crouchBobSpeed, true);
    } else if (walker->prone) {
        camPositionBobAmt = moveTowards2(camPositionBobAmt, pronePositionBob, cameraStep);
        camAngleBobAmt = moveTowards(camAngleBobAmt, proneAngleBob, cameraStep);
        weapPositionBobAmt = moveTowards(weapPositionBobAmt, w.proneBobPosition, weaponStep);
        weapAngleBobAmt = moveTowards(weapAngleBobAmt, w.proneBobAngles, weaponStep);
        stepAnimatorSpeed(proneBobSpeed, true);
    }
}

// The bob animator's speed steps towards `target` by 16 per second of smoothed frame time; the sprint,
// crouch and prone sets first scale the current speed by the movement input, so the bob slows as the
// player lets go of the stick.
void Ironsights::stepAnimatorSpeed(float target, bool scaleByInput) {
    Animator* animator = CamAndWeapAnimator.get();
    if (!animator) return;
    // With speed 1, input 0.5, target 1 and a frame of 0.02 s, the speed first drops to 0.5 and
    // then climbs by 0.32 to 0.82. Held at half input, it settles near 0.64 instead of reaching
    // the target.
    const float current = scaleByInput ? animator->speed * moveInputAmt : animator->speed;
    animator->speed = moveTowards(current, target, kAnimatorRate * time().smoothFrameTime());
}

}  // namespace precinct
