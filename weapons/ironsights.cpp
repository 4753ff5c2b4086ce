/*
 * Moves the held weapon and sets the field of view of the main and weapon cameras, by easing
 * stored values towards targets. Each frame first eases towards the targets left by the frame
 * before, then picks new ones from the player's stance and movement, so a new field of view or
 * push-back starts to show one frame later. The gun is then placed and its parent pitched about
 * the pivot. The aimed or hip pose is chosen last, once the jump and movement values are up to
 * date.
 */
#include "weapons/ironsights.h"

#include <cmath>

#include "common/angles.h"
#include "common/smoothing.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/cam_and_weap_anims.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace precinct {
namespace {

// How long after the player is moved the weapon snaps to its target while standing still, seconds.
constexpr double kMovedSnapSeconds = 0.1;
constexpr float kPushBackSmoothing = 0.25f;
constexpr double kPushBackSeconds = 0.1;
// A stance counts as low below this share of the standing camera height.
constexpr float kLowStanceShare = 0.85f;
// At 0.02 s a frame this is 0.0001 m, slow enough that the return is not seen as a movement of its
// own.
constexpr float kParentReturnRate = 0.005f;  // metres per second of smoothed frame time
constexpr float kPitchSmoothing = 0.04f;
constexpr float kPivotPitchGain = 6.0f;
constexpr float kBobPitchGain = 6.5f;

}  // namespace

void Ironsights::onStart() {
    // An assigned player is kept; otherwise this component's own object is taken as the player.
    if (!playerObj) playerObj = object();
    if (SceneObject* player = playerObj.get()) {
        FPSWalker = player->get<FPSRigidBodyWalker>();
        FPSPlayerComponent = player->get<FPSPlayer>();
        InputComponent = player->get<InputControl>();
    }
    Camera* main = mainCamera(scene());
    if (main) {
        mainCamera_ = *main;
        CameraControlComponent = main->object().get<CameraControl>();
        if (!CameraObj) CameraObj = main->object().parent();
    }
    if (SceneObject* rig = CameraObj.get()) {
        // The namespace is spelled out because the member of the same name hides the class inside
        // this class's methods.
        SmoothMouseLook = rig->get<precinct::SmoothMouseLook>();
        CamAndWeapAnimsComponent = rig->get<CamAndWeapAnims>();
        CamAndWeapAnimator = rig->get<Animator>();
    }
    // Runs after the player lookups, since the hub supplies the weapon root, the pivot and the
    // weapon camera. Objects assigned beforehand are kept.
    if (const FPSPlayer* hub = FPSPlayerComponent.get()) {
        if (!weaponObj)
            if (const PlayerWeapons* weapons = hub->PlayerWeaponsComponent.get())
                weaponObj = weapons->object();
        WeaponPivotComponent = hub->WeaponPivotComponent;
        if (!WeapCameraObj)
            if (SceneObject* weaponCamera = hub->weaponCameraObj.get())
                WeapCameraObj = weaponCamera->get<Camera>();
    }
    if (SceneObject* root = weaponObj.get()) PlayerWeaponsComponent = root->get<PlayerWeapons>();
    tempGunPos = glm::vec3(0.0f);
    if (SceneObject* player = playerObj.get()) {
        // A source of its own, so that changing its pitch for the sights sounds does not alter
        // other sounds on the player. With a spatial blend of zero it plays without a position.
        AudioSource& source = player->add<AudioSource>();
        source.spatialBlend = 0.0f;
        source.playOnEnable = false;
        aSource = source;
    }
    PlayIdleAnim();
}

void Ironsights::onFrame() {
    const Time& t = time();
    const float dt = t.frameTime();
    const float smoothDt = t.smoothFrameTime();
    // Skipping the whole frame while paused keeps every eased value and its velocity as it was, so
    // motion resumes from the same point.
    if (t.timeScale() <= 0.0f || dt <= 0.0f || smoothDt <= 0.0f) return;
    const double now = t.now();
    // Tried again each frame until the hub has a weapon list to give.
    if (!PlayerWeaponsComponent)
        if (const FPSPlayer* hub = FPSPlayerComponent.get())
            PlayerWeaponsComponent = hub->PlayerWeaponsComponent;

    positionStep(dt, now);
    fovStep(dt);
    pushBackStep(now);
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    // Both poses dereference the weapon without a check, and movingPose the walker too, so these
    // tests are their precondition.
    if (WeaponBehaviorComponent) {
        if (walker && walker->moving)
            movingPose();
        else
            standingPose();
    }
    placeWeapon(smoothDt);
    pitchWeapon(smoothDt);
    jumpStep(now);
    moveInputStep(dt);
    if (!WeaponBehaviorComponent) return;
    if (aimedPoseApplies(now))
        aimedPose(dt, smoothDt);
    else
        hipPose(dt, smoothDt);
}

void Ironsights::positionStep(float dt, double now) {
    // The smoothing time itself slides towards its setting by at most one second per second, so a
    // new setting does not jerk a move already under way.
    yDampSpeedAmt = moveTowards(yDampSpeedAmt, yDampSpeed, dt);
    const precinct::SmoothMouseLook* look = SmoothMouseLook.get();
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    // The weapon snaps only while a recent relocation and standing still coincide; moving, or
    // having no look component, always eases.
    const bool eased = !look || now > look->playerMovedTime + kMovedSnapSeconds || (walker && walker->moving);
    if (!eased) {
        newPos = nextPos;
        zPosRec = zPosRecNext;
        return;
    }
    // Sideways and vertical motion share the sliding time, while depth has its own, so the two can
    // be tuned apart.
    newPos.x = smoothDamp(newPos.x, nextPos.x, dampVel.x, yDampSpeedAmt, dt);
    newPos.y = smoothDamp(newPos.y, nextPos.y, dampVel.y, yDampSpeedAmt, dt);
    newPos.z = smoothDamp(newPos.z, nextPos.z, dampVel.z, zDampSpeed, dt);
    zPosRec = smoothDamp(zPosRec, zPosRecNext, recZDamp, kPushBackSmoothing, dt);
}

void Ironsights::fovStep(float dt) {
    Camera* main = mainCamera_.get();
    if (!main) return;
    // Starts from the camera's actual field of view, not the last newFov, so a change made
    // elsewhere is eased from and not overwritten.
    newFov = smoothDampFov(main->fieldOfView(), nextFov, dampFOV, FovSmoothSpeed, dt);
    // Read before the main camera is updated, so the weapon camera trails it by a frame. With a
    // main view of 75 degrees and a difference of 10 it gets 65.
    if (Camera* weaponCamera = WeapCameraObj.get())
        weaponCamera->setFieldOfView(main->fieldOfView() - weaponCamFovDiff);
    main->setFieldOfView(newFov);
}

void Ironsights::pushBackStep(double now) {
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    if (!w) return;
    // For the first 0.1 s after a shot the target is the kick, smaller or larger by aim. After
    // that it is the pull-back scaled by fireHoldMult, which is zero when nothing is held.
    if (now < w->shootStartTime + kPushBackSeconds)
        zPosRecNext = zoomed() ? w->kickBackAmtZoom : w->kickBackAmtUnzoom;
    else
        zPosRecNext = w->pullBackAmt * w->fireHoldMult;
}

void Ironsights::standingPose() {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const float dt = time().frameTime();
    PlayIdleAnim();
    nextFov = defaultFov;
    horizontalGunPosAmt = w.unzoomXPosition;
    // Much slower than the 16 per second used while moving: a shift of 0.1 takes 0.4 s to fade. It
    // is not added to the horizontal position here, so it matters only when movement resumes.
    if (sprintXPositionAmt > 0.0f) sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0.0f, 0.25f * dt);
    // Reloading and aiming both cancel the low-stance offsets, leaving the weapon at its neutral
    // place.
    if (!reloading && lowStance() && !zoomed()) {
        bobMove = w.crouchYPosition;
        sideMove = w.crouchXPosition;
    } else {
        bobMove = 0.0f;
        sideMove = 0.0f;
    }
    // The idle drift: small while aiming a gun, larger afloat.
    float gain = 0.0012f;
    float amount = w.idleSwayAmt;
    // A melee weapon keeps the wider drift even while zoomed. Aiming is tested before swimming, so
    // a gun aimed afloat gets the small drift.
    if (zoomed() && w.meleeSwingDelay == 0.0f) {
        gain = 0.0005f;
        amount = w.zoomIdleSwayAmt;
    } else if (const FPSRigidBodyWalker* walker = FPSWalker.get(); walker && walker->swimming) {
        gain = 0.003f;
        amount = w.swimIdleSwayAmt;
    }
    const auto clock = static_cast<float>(time().now());
    // The two rates differ, with periods of about 5.0 and 4.2 s, so the weapon wanders instead of
    // swinging along one line. With an amount of 1 the ordinary drift reaches 0.0012 either way.
    idleX = std::sin(1.25f * clock) * gain * amount;
    idleY = std::sin(1.5f * clock) * gain * amount;
}

void Ironsights::movingPose() {
    const WeaponBehavior& w = *WeaponBehaviorComponent;
    const FPSRigidBodyWalker& walker = *FPSWalker;
    const float dt = time().frameTime();
    // The idle drift belongs to standing still and is cleared at once here.
    idleX = 0.0f;
    idleY = 0.0f;
    // Needs the camera back at full standing height, so the sprint pose waits until the player has
    // finished rising from a crouch or from prone.
    const bool standingSprint = walker.sprintActive && !walker.crouched && !walker.cancelSprint &&
                                walker.midPos >= walker.standingCamHeight && walker.proneRisen;
    // Crawling while prone counts even without the sprint flag, so the weapon is held in the
    // sprint pose for any prone movement that is not a reload.
    const bool crawlSprint =
        !reloading && !walker.proneRisen && !walker.crouched && (walker.prone || walker.sprintActive);
    const bool sprintPose =
        (standingSprint || crawlSprint) && walker.fallingDistance < 0.75f && !zoomed() && !walker.jumping;
    // A standing sprint already excludes cancelSprint and a crawl already excludes reloading. So
    // the first test can only catch a crawl, and the second only a standing sprint whose reload is
    // not allowed to continue. The animator flags and the sprint shift stay as they were.
    if (sprintPose && (walker.cancelSprint || (reloading && !walker.sprintReload))) {
        nextFov = defaultFov;
        bobMove = -0.01f;
        if (!walker.prone) switchMove = 0.0f;
    } else if (sprintPose) {
        // Off the ground the run cycle stops, so the weapon does not bob in mid-air.
        if (walker.grounded)
            PlaySprintingAnim();
        else
            PlayIdleAnim();
        // The sprint view needs an upright player and, when sprinting is forward only, some input
        // along that axis; a crawl keeps the default view.
        nextFov =
            !walker.prone && (!walker.forwardSprintOnly || walker.inputY != 0.0f) ? sprintFov : defaultFov;
        // Reloading takes away both the sideways shift and the raise of the sprint pose, bringing
        // the weapon back to its neutral height.
        const float sprintShift = reloading ? 0.0f : w.sprintXPosition;
        sprintXPositionAmt = moveTowards(sprintXPositionAmt, sprintShift, 16.0f * dt);
        horizontalGunPosAmt = w.unzoomXPosition + sprintXPositionAmt;
        sideMove = 0.0f;
        bobMove = reloading ? 0.0f : gunup + w.sprintYPosition;
    } else {
        if (walker.grounded)
            PlayWalkingAnim();
        else
            PlayIdleAnim();
        // At 0.02 s a frame the step is 0.32, so ordinary shifts vanish within a frame or so; the
        // easing seen on screen comes from positionStep.
        sprintXPositionAmt = moveTowards(sprintXPositionAmt, 0.0f, 16.0f * dt);
        horizontalGunPosAmt = w.unzoomXPosition + sprintXPositionAmt;
        nextFov = defaultFov;
        if (reloading) {
            bobMove = 0.0f;
            sideMove = 0.0f;
        } else if (zoomed() && w.meleeSwingDelay == 0.0f) {
            bobMove = 0.0f;
        } else if (!lowStance()) {
            bobMove = w.walkYPosition;
            sideMove = 0.0f;
        } else {
            bobMove = w.crouchWalkYPosition;
            sideMove = w.crouchXPosition;
        }
    }
}

void Ironsights::placeWeapon(float smoothDt) {
    glm::vec3 bob{0.0f};
    if (const CamAndWeapAnims* anims = CamAndWeapAnimsComponent.get()) bob = anims->weapPosAnim;
    // The eased position, the push-back and the animated bob are summed into a value of their own,
    // so the bob never feeds back into newPos. The depth bob is subtracted.
    tempGunPos = {newPos.x + bob.x * weapPositionBobAmt.x, newPos.y + bob.y * weapPositionBobAmt.y,
                  newPos.z + zPosRec - bob.z * weapPositionBobAmt.z};
    SceneObject* weapon = gun.get();
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    // The position is computed regardless but applied only to a real weapon, and only after the
    // level has had time to settle.
    if (weapon && w && !w->unarmed && time().levelTime() > kSettleSeconds)
        weapon->transform.setLocalPosition(tempGunPos);
    if (!pivot || !weapon) return;
    // pitchWeapon rotates the parent about a point away from its origin, which also shifts its
    // position. This slowly draws the shift back to zero so that it cannot build up.
    if (SceneObject* parent = weapon->parent())
        parent->transform.setLocalPosition(
            moveTowards(parent->transform.localPosition(), glm::vec3(0.0f), kParentReturnRate * smoothDt));
}

void Ironsights::pitchWeapon(float smoothDt) {
    SceneObject* weapon = gun.get();
    const SceneObject* point = pivot.get();
    if (!weapon || !point) return;
    SceneObject* parent = weapon->parent();
    if (!parent) return;
    float target = 0.0f;
    if (const WeaponPivot* weaponPivot = WeaponPivotComponent.get())
        target += kPivotPitchGain * weaponPivot->animOffsetTarg.x;
    if (const CamAndWeapAnims* anims = CamAndWeapAnimsComponent.get())
        target += kBobPitchGain * anims->weapAngleAnim.y * weapAngleBobAmt.y;
    // The smoothed angle is an absolute target kept between frames, not an amount to add.
    pivotAmt = smoothDampAngle(pivotAmt, target, dampVel2, kPitchSmoothing, smoothDt);
    // Only the difference from the parent's present pitch is applied, so repeated frames do not
    // add up: at 2 degrees with a target of 5 it turns by 3. Angles that wrap are handled too, as
    // 358 to 2 gives 4.
    rotateAmtNeutral = deltaAngle(parent->transform.localEulerAngles().x, pivotAmt);
    parent->transform.rotateAround(point->transform.position(), parent->transform.right(), rotateAmtNeutral);
}

void Ironsights::jumpStep(double now) {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    // The fall distance also catches walking off a ledge, where no jump was made; short drops such
    // as steps are ignored.
    if (!walker || !(walker->jumping || walker->fallingDistance > 1.25f)) {
        jumpmove = 0.0f;
        return;
    }
    if (zoomed())
        jumpmove = -0.01f;
    else
        jumpmove = now < walker->airTime + 0.175 ? 0.015f : -0.025f;
}

void Ironsights::moveInputStep(float dt) {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    // Kept at 0.01 or more in the water, so a factor of zero or below cannot stop or reverse the
    // bob.
    swimBobSpeedAmt = walker && walker->inWater ? std::max(0.01f, swimBobSpeedFactor) : 1.0f;
    if (walker && walker->sprintActive) {
        moveInputSpeed = 1.0f;
    } else {
        const float deadzone = InputComponent ? InputComponent->deadzone : 0.0f;
        const float x = walker ? std::abs(walker->inputX) : 0.0f;
        const float y = walker ? std::abs(walker->inputY) : 0.0f;
        // The dead zone is added to the forward axis alone. With a dead zone of 0.25, a forward
        // input of 0.8 gives 1.05 and is clamped to 1, while a sideways input of 0.5 stays 0.5.
        moveInputSpeed = clamp01(std::max(x, y + deadzone));
    }
    // Goes from rest to full in about 0.29 s, so pressing or releasing a key does not switch the
    // amount abruptly.
    moveInputAmt = moveTowards(moveInputAmt, moveInputSpeed, 3.5f * dt);
}

bool Ironsights::zoomed() const {
    const FPSPlayer* hub = FPSPlayerComponent.get();
    return hub && hub->zoomed;
}

bool Ironsights::lowStance() const {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    // The height test keeps the stance low while the player is still rising after the crouch flag
    // clears: for a standing height of 1.8, until the camera reaches 1.53.
    return walker && (walker->crouched || walker->midPos < kLowStanceShare * walker->standingCamHeight);
}

bool Ironsights::meleeOrEmpty() const {
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    // Having no weapon counts as empty, so a caller that gets false may rely on there being one.
    return !w || w->meleeSwingDelay > 0.0f || w->unarmed;
}

void Ironsights::PlayWalkingAnim() {
    setAnimatorBools(true, false, false);
}

void Ironsights::PlaySprintingAnim() {
    setAnimatorBools(false, true, false);
}

void Ironsights::PlayIdleAnim() {
    setAnimatorBools(false, false, true);
}

// Writes all three flags on every call, so a single movement state is set and no earlier one
// lingers.
void Ironsights::setAnimatorBools(bool walking, bool sprinting, bool idle) {
    Animator* animator = CamAndWeapAnimator.get();
    if (!animator) return;
    animator->setBool("Walking", walking);
    animator->setBool("Sprinting", sprinting);
    animator->setBool("Idle", idle);
}

void Ironsights::playSightsSound(const ClipRef& clip) {
    AudioSource* source = aSource.get();
    if (!source) return;
    // Following the time scale makes the sound slow and deepen in slow motion: at half speed the
    // pitch is 0.5.
    source->pitch = time().timeScale();
    source->playOneShot(clip, 1.0f);
}

void Ironsights::listFields(FieldVisitor& f) const {
    f.field("PlayerWeaponsComponent", PlayerWeaponsComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("gunObj", gunObj);
    f.field("gun", gun);
    f.field("zPosRecNext", zPosRecNext);
    f.field("zPosRec", zPosRec);
    f.field("nextPos", nextPos);
    f.field("newPos", newPos);
    f.field("tempGunPos", tempGunPos);
    f.field("defaultFov", defaultFov);
    f.field("sprintFov", sprintFov);
    f.field("weaponCamFovDiff", weaponCamFovDiff);
    f.field("nextFov", nextFov);
    f.field("newFov", newFov);
    f.field("FovSmoothSpeed", FovSmoothSpeed);
    f.field("dzAiming", dzAiming);
    f.field("zoomSfxState", zoomSfxState);
    f.field("reloading", reloading);
    f.field("swimBobSpeedAmt", swimBobSpeedAmt);
    f.field("moveInputAmt", moveInputAmt);
    f.field("moveInputSpeed", moveInputSpeed);
    f.field("strafeSideAmt", strafeSideAmt);
    f.field("horizontalGunPosAmt", horizontalGunPosAmt);
    f.field("sprintXPositionAmt", sprintXPositionAmt);
    f.field("gunup", gunup);
    f.field("yDampSpeed", yDampSpeed);
    f.field("yDampSpeedAmt", yDampSpeedAmt);
    f.field("zDampSpeed", zDampSpeed);
    f.field("bobMove", bobMove);
    f.field("sideMove", sideMove);
    f.field("switchMove", switchMove);
    f.field("climbMove", climbMove);
    f.field("jumpmove", jumpmove);
    f.field("jumpAmt", jumpAmt);
    f.field("idleX", idleX);
    f.field("idleY", idleY);
    f.field("side", side);
    f.field("raise", raise);
    f.field("pivotAmt", pivotAmt);
    f.field("rotateAmtNeutral", rotateAmtNeutral);
}

}  // namespace precinct
