/*
 * Runs one weapon frame by frame: readying after a switch, stance, fire mode, model visibility,
 * ammo texts, sound pitch and the angles of the weapon object. onStart brings the numbers into
 * range once; InitializeWeapon repeats the lookups and begins the readying period, for which the
 * root's `switching` flag must already be set. In onFrame the stance step decides `canShoot`
 * before sprintPose reads it, and the reload key, pull and fire input come last. The weapon and
 * PlayerWeapons signal each other through the flags on that component, while `reloading` and
 * `climbMove` are shared with the aim component.
 */
#include "weapons/weapon_behavior.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/smoothing.h"
#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/ammo_text.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_effects.h"
#include "weapons/weapon_pivot.h"

namespace precinct {
namespace {

// The weapon root's audio sources by role: 0 plays the shots, 1 the other weapon sounds, 2 takes
// every other automatic shot.
constexpr int kFireFxSource = 0;
constexpr int kOtherFxSource = 1;
constexpr int kAutoFireSource2 = 2;
// onStart picks one of these two by `PistolSprintAnim` and stores it in `recoveryTimeAmt`.
constexpr float kRecoveryTime = 0.4f;
constexpr float kPistolRecoveryTime = 0.2f;
constexpr float kThirdPersonReadyShare = 0.2f;
constexpr float kThirdPersonModelScale = 0.001f;
constexpr float kLevelSettleTime = 2.0f;  // no readying sound or reload this soon after a level loads
constexpr float kShootingHold = 0.2f;     // `shooting` stays set this long after a shot
constexpr double kOldTimeSampleInterval = 2.0;
constexpr float kAnimationPastShare = 0.65f;  // of the weapon animator's state before a mode change or click
constexpr float kGunAngleSmoothing = 0.14f;
constexpr float kClimbLowerGun = -0.4f;
constexpr float kClimbLowerMelee = -1.4f;
constexpr float kFallReadyDistance = 0.75f;
constexpr float kMuzzleFlashReductionSemi = 6.5f;
constexpr float kMuzzleFlashReductionAuto = 3.5f;

// Counts `index` down over the audio sources only, in component order, so other components in
// between don't shift the roles. Returns null when the object has too few sources, which is why
// callers test their handles.
AudioSource* audioSourceAt(const SceneObject& object, int index) {
    for (const auto& component : object.components())
        if (auto* source = dynamic_cast<AudioSource*>(component.get()))
            if (index-- == 0) return source;
    return nullptr;
}

// The state of an animator counts as played far enough when there is no animator to wait for.
bool animationPast(const Animator* animator, float share) {
    return !animator || animator->normalizedTime() > share;
}

}  // namespace

// Runs at start and again from InitializeWeapon. A lookup whose owner object is not found leaves
// the earlier handle as it was. The player block must come first, because the hub and aim handles
// it sets are read further down.
void WeaponBehavior::findCollaborators() {
    SceneObject* player = scene().findWithTag(tag::kPlayer);
    if (player) {
        playerObj = player;
        FPSPlayerComponent = player->get<FPSPlayer>();
        FPSWalkerComponent = player->get<FPSRigidBodyWalker>();
        IronsightsComponent = player->get<Ironsights>();
        InputComponent = player->get<InputControl>();
        capsule = player->get<CapsuleCollider>();
    }
    if (SceneObject* root = object().parent()) {
        weaponObj = root;
        firefx = audioSourceAt(*root, kFireFxSource);
        otherfx = audioSourceAt(*root, kOtherFxSource);
        autoFireAsource1 = firefx;
        autoFireAsource2 = audioSourceAt(*root, kAutoFireSource2);
        PlayerWeaponsComponent = root->get<PlayerWeapons>();
        WeaponEffectsComponent = root->get<WeaponEffects>();
    }
    if (Camera* camera = mainCamera(scene())) {
        SceneObject& cameraObject = camera->object();
        mainCamTransform = cameraObject;
        CameraControlComponent = cameraObject.get<CameraControl>();
        CameraAnimatorComponent = cameraObject.get<Animator>();
        MouseLookComponent = cameraObject.getInParent<SmoothMouseLook>();
    }
    if (const FPSPlayer* hub = FPSPlayerComponent.get()) {
        // The hub's own look component, when set, wins over the one found above the camera.
        if (hub->MouseLookComponent) MouseLookComponent = hub->MouseLookComponent;
        if (hub->WeaponPivotComponent) WeaponPivotComponent = hub->WeaponPivotComponent;
        if (SceneObject* text = hub->ammoUiObj.get()) {
            ammoUiObj = text;
            AmmoText1 = text->get<AmmoText>();
        }
        if (SceneObject* shadow = hub->ammoUiObjShadow.get()) {
            ammoUiObjShadow = shadow;
            AmmoText2 = shadow->get<AmmoText>();
        }
    }
    if (const Ironsights* aim = IronsightsComponent.get())
        CamAndWeapAnimsComponent = aim->CamAndWeapAnimsComponent;
    // Two different animators: this one, on the weapon object, plays the sprint pose, while
    // `WeaponAnimatorComponent`, on the model, takes triggers such as Ready and Neutral.
    AnimatorComponent = object().get<Animator>();
    if (SceneObject* model = weaponMesh.get()) WeaponAnimatorComponent = model->get<Animator>();
}

// Finds the collaborators, remembers the model's rest pose and forces scene-set counts into range
// before a frame step uses them.
void WeaponBehavior::onStart() {
    findCollaborators();
    if (const SceneObject* model = weaponMesh.get()) {
        weaponMeshInitalPos = model->transform.localPosition();
        initialWeaponMeshScale = model->transform.localScale();
        initialRollAngle = model->transform.localEulerAngles().z;
    }
    if (!unarmed) {
        // A weapon without a swing delay keeps its scene-set load within the clip, so 40 rounds in
        // a 30-round clip become 30; one with a swing delay starts full. The inner max keeps the
        // upper bound from falling below zero, which std::clamp does not allow.
        if (meleeSwingDelay == 0.0f)
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        else
            bulletsLeft = bulletsPerClip;
    }
    // The bullet mask with the water bit taken out; if that bit were 16, a mask of 19 would become
    // 3.
    liquidMask = bulletMask & ~layerBit(layer::kWater);
    // A time before the game began, so that at time 0 the 0.2 s hold after a shot is already over
    // (-1 + 0.2 is below 0) and `shooting` is not kept set.
    shootStartTime = -1.0f;
    shotSpreadAmt = shotSpread;
    // Starting on the target keeps weaponAngles from swinging the weapon in from other angles on
    // the first frames.
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    initialSilentShots = silentShots;
    ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
    recoveryTimeAmt = PistolSprintAnim ? kPistolRecoveryTime : kRecoveryTime;
    projectileColliders_.reserve(8);
}

// Prepares the weapon for being in hand: refreshes the handles, resets any pull, sets the ammo
// texts and, if a switch is in progress, starts the ready delay. Called outside a switch it leaves
// `startTime` and a running reload alone.
void WeaponBehavior::InitializeWeapon() {
    findCollaborators();
    if (AudioSource* fire = firefx.get()) {
        fire->spatialBlend = 0.0f;
        fire->dopplerLevel = 0.0f;
    }
    if (AudioSource* second = autoFireAsource2.get()) second->setClip(fireSnd);
    firingPauseMinimumTime = fireRate;
    // Has to come before the ready sound below, because it stops the same source that plays it.
    CancelWeaponPull(false);
    muzzActive = true;
    const FPSPlayer* hub = FPSPlayerComponent.get();
    if (hub)
        if (SceneObject* canvas = hub->canvasObj.get()) canvas->setActive(true);
    // Ammo texts make sense only for a weapon that counts rounds, so empty hands and weapons with
    // a swing delay hide them. Without a hub the `showAmmo` choice is taken as on.
    const bool showTexts = (!hub || hub->showAmmo) && !unarmed && meleeSwingDelay == 0.0f;
    for (const ObjectHandle& text : {ammoUiObj, ammoUiObjShadow})
        if (SceneObject* o = text.get()) o->setActive(showTexts);

    spentThrowableStep();

    const double now = time().now();
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    // Only an unarmed slot with no ammo, no reload and no swing delay skips readying.
    const bool readies = !unarmed || ammo > 0 || doReload || meleeSwingDelay > 0.0f;
    if (readies && time().levelTime() > kLevelSettleTime && weapons && weapons->switching) {
        stopRoutine("Reload");
        // The stopped routine can no longer clear this flag itself, and while it stays set
        // reloadInProgress() blocks the fire mode switch and the sprint pose.
        if (Ironsights* aim = IronsightsComponent.get()) aim->reloading = false;
        startTime = static_cast<float>(now);
        transform().setLocalEulerAngles(gunAnglesTarget);
        // The return from an off-hand throw uses up the flag and scales the delay: a `readyTime`
        // of 0.6 with a modifier of 0.5 gives 0.3 s. It plays neither the ready sound nor the
        // Ready animation.
        if (isOffhandThrow) {
            isOffhandThrow = false;
            readyTimeAmt = readyTime * offhandThrowReadyMod;
        } else {
            readyTimeAmt = readyTime;
            if (AudioSource* other = otherfx.get()) {
                other->volume = 1.0f;
                if (readySnd) other->playOneShot(readySnd);
            }
            // While an off-hand throw is under way the weapon being raised skips its Ready
            // animation, though the delay and the sound still apply.
            if (!weapons->offhandThrowActive) triggerModel("Ready");
        }
    }
}

// The order matters: the look direction, shot origin and stance are brought up to date before the
// fire input runs, so a shot in this frame uses this frame's values. A dead player's weapon still
// gets its look, model, text, sprint pose and angle steps, but no input.
void WeaponBehavior::onFrame() {
    const double now = time().now();
    const float dt = time().frameTime();
    const float scale = time().timeScale();
    if (scale > 0.0f && dt > 0.0f) {
        lookStep();
        thirdPersonStep();
        spentThrowableStep();
        originStep();
        hudFeed();
        if (!unarmed && alive()) {
            reloadFlagStep(now);
            reloadInterruption(now);
            stanceStep(now);
            fireButtonStep(now);
            fireModeSwitch();
            // Forgets the count of recent shots once a full fire interval plus 0.2 s has passed
            // without a new one; with a `fireRate` of 0.1 that is 0.3 s after the last shot.
            if (now > static_cast<double>(shootStartTime) + fireRate + kShootingHold) bulletsJustFired = 0;
        }
        if (!unarmed) sprintPose(now);
    }
    // Placed before the pause return on purpose: a time scale of zero must still reach the sources
    // as pitch zero.
    audioPitch();
    if (scale <= 0.0f) return;
    if (!unarmed) {
        if (!alive()) {
            // A player who dies in the middle of a release would otherwise leave the root
            // believing that the off-hand throw goes on, as the pull and release step is not run
            // for the dead.
            if (doReleaseFire)
                if (PlayerWeapons* weapons = PlayerWeaponsComponent.get())
                    weapons->offhandThrowActive = false;
        } else {
            reloadKey(now);
            pullAndRelease(now);
            offhandMelee(now);
            fireInput(now);
            if (now > static_cast<double>(shootStartTime) + kShootingHold) shooting = false;
        }
        weaponAngles(dt);
    }
}

// --- Queries ---

bool WeaponBehavior::alive() const {
    // Without a hub the player counts as alive. The limit is one whole hit point, so 0.5 left is
    // already dead.
    const FPSPlayer* hub = FPSPlayerComponent.get();
    return !hub || hub->hitPoints >= 1.0f;
}

bool WeaponBehavior::reloadInProgress() const {
    const Ironsights* aim = IronsightsComponent.get();
    return aim && aim->reloading;
}

bool WeaponBehavior::weaponHidden() const {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    return walker && walker->hideWeapon;
}

// True only after the whole delay: raised at 10.0 with a delay of 0.5, the weapon is ready just
// after 10.5.
bool WeaponBehavior::readied(double now) const {
    return now > static_cast<double>(startTime) + readyTimeAmt;
}

bool WeaponBehavior::switchLocked() const {
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    return weapons && weapons->switching;
}

bool WeaponBehavior::thirdPerson() const {
    const CameraControl* view = CameraControlComponent.get();
    return view && view->thirdPersonActive;
}

bool WeaponBehavior::deadZoneAiming() const {
    const SmoothMouseLook* look = MouseLookComponent.get();
    return look && look->dzAiming;
}

bool WeaponBehavior::aimingGun() const {
    // A weapon with a swing delay never counts as aiming here, even with the hub zoomed.
    const FPSPlayer* hub = FPSPlayerComponent.get();
    return hub && hub->zoomed && meleeSwingDelay == 0.0f;
}

bool WeaponBehavior::fireHeld() const {
    const InputControl* input = InputComponent.get();
    return input && input->fireHold;
}

// Looks at the reserve `ammo` only, not at `bulletsLeft`, since this kind of weapon does not
// reload from a reserve into a clip.
bool WeaponBehavior::spentThrowableNow() const {
    return !unarmed && !doReload && !nonReloadWeapon && ammo <= 0;
}

Animator* WeaponBehavior::cameraAnimator() const {
    return CameraAnimatorComponent.get();
}

void WeaponBehavior::triggerModel(const char* trigger) {
    // A model whose animator lacks the trigger is passed over, so weapons need not all have the
    // same set.
    if (Animator* animator = WeaponAnimatorComponent.get())
        if (animator->hasParameter(trigger)) animator->setTrigger(trigger);
}

void WeaponBehavior::triggerCamera(const char* trigger, float speed) {
    if (Animator* animator = cameraAnimator()) {
        // The speed is set even if the trigger does not exist, and it stays on the camera's
        // animator until something sets it again.
        animator->speed = speed;
        if (animator->hasParameter(trigger)) animator->setTrigger(trigger);
    }
}

void WeaponBehavior::playOnOther(const ClipRef& clip) {
    AudioSource* other = otherfx.get();
    if (!other || !clip) return;
    // The source is shared, so its volume is put back to full in case an earlier sound lowered it.
    other->volume = 1.0f;
    other->playOneShot(clip);
}

// --- Every-frame steps ---

void WeaponBehavior::lookStep() {
    if (const FPSRigidBodyWalker* walker = FPSWalkerComponent.get()) {
        horizontal = walker->inputX;
        vertical = walker->inputY;
    }
    const SceneObject* root = object().parent();
    // Takes the root's forward, not this object's, because weaponAngles turns this object for the
    // resting pose and that turn must not bend the aim direction.
    glm::vec3 forward = root ? root->transform.forward() : transform().forward();
    weaponLookDirection = safeNormalize(forward);
}

// Shrinks the model to a thousandth instead of deactivating it, so its active flag stays free for
// spentThrowableStep. The scale is written only when the view changes.
void WeaponBehavior::thirdPersonStep() {
    const bool third = thirdPerson();
    SceneObject* model = weaponMesh.get();
    if (third != thirdpersonState) {
        thirdpersonState = third;
        if (model)
            model->transform.setLocalScale(third ? glm::vec3(kThirdPersonModelScale)
                                                 : initialWeaponMeshScale);
    }
    // Repeated every third-person frame because InitializeWeapon writes the full delay again; a
    // `readyTime` of 1 s becomes 0.2 s.
    if (third) readyTimeAmt = readyTime * kThirdPersonReadyShare;
}

// A thrown weapon with nothing left to throw only hides its model: the walker's own hiding stays with
// the walker, so leaving a spent grenade never waits on it.
void WeaponBehavior::spentThrowableStep() {
    spentThrowable = spentThrowableNow();
    SceneObject* model = weaponMesh.get();
    if (!model) return;
    // `modelHiddenAsSpent_` records that this step did the hiding. Only then is the model shown
    // again once ammo returns, so a model switched off for another reason stays off.
    if (spentThrowable && model->activeSelf()) {
        model->setActive(false);
        modelHiddenAsSpent_ = true;
    } else if (!spentThrowable && modelHiddenAsSpent_) {
        model->setActive(true);
        modelHiddenAsSpent_ = false;
    }
}

// Prefers the explicit origin object, then a point behind the muzzle flash, then the weapon
// itself. With the flash 0.6 ahead and a `shotOriginDist` of 0.5, shots start 0.1 ahead.
void WeaponBehavior::originStep() {
    if (const SceneObject* from = shotOrigin.get()) {
        origin = from->transform.position();
    } else if (const SceneObject* flash = muzzleFlash.get()) {
        origin = flash->transform.position() - flash->transform.forward() * shotOriginDist;
    } else {
        origin = transform().position();
    }
}

void WeaponBehavior::hudFeed() {
    for (const Handle<AmmoText>& handle : {AmmoText1, AmmoText2}) {
        AmmoText* text = handle.get();
        if (!text) continue;
        text->ammoGui = bulletsLeft;
        text->ammoGui2 = ammo;
        // Empty hands and weapons with a swing delay leave the flag as the last gun set it;
        // InitializeWeapon hides their texts anyway.
        if (!unarmed && meleeSwingDelay == 0.0f) text->showMags = doReload;
    }
}

// Decides `canShoot` for this frame from the walker's state. Hiding the weapon is handled first
// and ends the step; otherwise the weapon is ready unless a sprint or crawl pose claims it.
void WeaponBehavior::stanceStep(double now) {
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    Ironsights* aim = IronsightsComponent.get();
    if (weaponHidden()) {
        // Hiding breaks off a pull, so the root's three throw flags are cleared with it. A
        // `pullGrenadeState` left set would make SelectWeapon go on refusing switches.
        CancelWeaponPull(false);
        hideAnimState = true;
        if (PlayerWeapons* weapons = PlayerWeaponsComponent.get()) {
            weapons->pullGrenadeState = false;
            weapons->offhandThrowActive = false;
            weapons->grenadeThrownState = false;
        }
        if (walker && walker->lowerGunForClimb && walker->climbing) {
            if (aim) aim->climbMove = meleeSwingDelay == 0.0f ? kClimbLowerGun : kClimbLowerMelee;
            canShoot = false;
            // Clearing this makes the next setReady stamp a new `recoveryTime` when the climb is
            // over.
            sprintState = false;
        } else {
            setReady(now, false);
        }
        return;
    }
    hideAnimState = false;
    if (aim) aim->climbMove = 0.0f;
    bool ready = true;
    if (walker && (walker->sprintActive || walker->prone)) {
        // Each of these overrides the sprint pose: a reload that may not run while sprinting,
        // crouching, aiming, a cancelled sprint, a jump, a fall of more than 0.75, or fire held
        // while not prone.
        const bool stillReady =
            (reloadInProgress() && !walker->sprintReload) || walker->crouched || aimingGun() ||
            walker->cancelSprint || (!walker->grounded && walker->jumping) ||
            walker->fallingDistance > kFallReadyDistance || (fireHeld() && !walker->prone);
        if (!stillReady) {
            // With forward-only sprint, pure strafing (`vertical` 0) is no sprint and the weapon
            // stays ready, but the same sideways input while prone counts as crawling and lowers
            // it.
            const bool sprintPose = (vertical != 0.0f && walker->forwardSprintOnly) ||
                                    (!walker->forwardSprintOnly && walker->moving) ||
                                    (horizontal != 0.0f && walker->prone);
            ready = !sprintPose;
        }
    }
    if (ready) {
        setReady(now, true);
    } else {
        sprintState = false;
        const bool reloadAllows = !reloadInProgress() || (walker && walker->sprintReload);
        canShoot = aimingGun() && reloadAllows;
    }
}

// Stamps `recoveryTime` only on the change from not ready to ready; stamping every ready frame
// would keep the recovery from ever running out. `sprintState` is the latch for that.
void WeaponBehavior::setReady(double now, bool resetSprintReload) {
    if (!sprintState) {
        recoveryTime = static_cast<float>(now);
        sprintState = true;
    }
    canShoot = true;
    if (resetSprintReload) sprintReloadState = false;
}

void WeaponBehavior::fireButtonStep(double now) {
    if (!fireHeld()) {
        cantFireState = true;
        waterFireState = false;
        // Samples the audio clock at most once in two seconds, and only while fire is released, so
        // `oldTime` stands still during a held burst.
        if (now > static_cast<double>(oldTimeChecked) + kOldTimeSampleInterval) {
            oldTime = engine().audio().clock();
            oldTimeChecked = static_cast<float>(now);
        }
    } else {
        emptyClick();
    }
}

// Steps through the modes, one step for each press. With `burstAndAuto` the round is semi, burst,
// auto and back to semi; without it semi and non-semi alternate and `burstFire` keeps its value.
void WeaponBehavior::fireModeSwitch() {
    const InputControl* input = InputComponent.get();
    if (!input) return;
    const bool pressed = input->fireModePress || input->xboxDpadUpPress;
    const bool held = input->fireModePress || input->xboxDpadUpHold;
    // The latch is set again only after the control has been let go, so holding it cannot run
    // through several modes.
    if (!held) fireModeState = true;
    if (!pressed || !fireModeState) return;
    // A refused press leaves the latch set, so a new press works as soon as the weapon can shoot,
    // no reload runs and the animation is past 65 percent.
    if (!canShoot || reloadInProgress() || !animationPast(AnimatorComponent.get(), kAnimationPastShare))
        return;
    fireModeState = false;
    // A burst or release in progress belongs to the old mode, so it is dropped before the mode
    // changes; otherwise leftover burst shots would carry over.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    const bool multiPellet = projectileCount > 1;
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto) burstFire = true;
        muzzleFlashReduction = multiPellet ? 2.0f : kMuzzleFlashReductionSemi;
    } else {
        if (burstFire && burstAndAuto)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = multiPellet ? 2.0f : kMuzzleFlashReductionAuto;
    }
    playOnOther(noammoSnd);
}

// Triggers the lowered pose on its first frame and the reverse on the first frame without it.
// `sprintAnimState` remembers which was triggered last, so neither trigger is repeated while
// nothing changes.
void WeaponBehavior::sprintPose(double now) {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    const bool pose = walker && !canShoot && !weaponHidden() && !walker->crouched &&
                      !(walker->proneRisen && walker->midPos < walker->standingCamHeight) &&
                      !reloadInProgress() && !walker->cancelSprint && walker->moving;
    Animator* animator = AnimatorComponent.get();
    if (pose) {
        if (!sprintAnimState) {
            // Stamped on entering and on leaving, since the root holds back drop, cycling and
            // direct slots for 0.44 s after either change.
            if (weapons) weapons->sprintSwitchTime = static_cast<float>(now);
            if (animator && animator->hasParameter("Sprinting")) animator->setTrigger("Sprinting");
            sprintAnimState = true;
        }
    } else if (sprintAnimState) {
        if (weapons) weapons->sprintSwitchTime = static_cast<float>(now);
        if (animator && animator->hasParameter("SprintingReverse")) animator->setTrigger("SprintingReverse");
        sprintAnimState = false;
    }
}

void WeaponBehavior::audioPitch() {
    const float scale = time().timeScale();
    if (AudioSource* other = otherfx.get()) other->pitch = scale;
    AudioSource* fire = firefx.get();
    if (!fire) return;
    // Scaling by game time lowers shots along with slow motion: a `firePitch` of 1.2 at half speed
    // plays at 0.6. The two automatic-fire sources copy the result so that alternating shots sound
    // alike.
    fire->pitch = firePitch * scale;
    for (const Handle<AudioSource>& handle : {autoFireAsource1, autoFireAsource2})
        if (AudioSource* source = handle.get()) source->pitch = fire->pitch;
}

// Eases the stored `gunAngles` toward the target rather than angles read back from the transform,
// and keeps a velocity for each axis between frames. The pivot's offset is added to the yaw target
// only.
void WeaponBehavior::weaponAngles(float dt) {
    glm::vec3 target = gunAnglesTarget;
    if (const WeaponPivot* pivot = WeaponPivotComponent.get()) target.y += pivot->animOffsetTarg.y;
    for (int axis = 0; axis < 3; ++axis)
        gunAngles[axis] =
            smoothDampAngle(gunAngles[axis], target[axis], gunAnglesVelocity[axis], kGunAngleSmoothing, dt);
    transform().setLocalEulerAngles(gunAngles);
}

// Returns the pull to its unstarted state and silences the pull sound; whatever else plays on that
// source stops too. `doReleaseFire` is not touched, so a caller that also wants the release
// dropped must clear it. Slot 0 gets no Neutral trigger.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    pullAnimState = false;
    releaseAnimState = false;
    fireOnReleaseState = false;
    fireHoldTimer = 0.0f;
    fireHoldMult = 0.0f;
    if (AudioSource* source = otherfx.get()) source->stop();
    if (neutralAnim && weaponNumber != 0)
        if (Animator* animator = WeaponAnimatorComponent.get()) animator->setTrigger("Neutral");
}

// The strings are the names the visitor sees, separate from the member names, so renaming a member
// does not require changing its string.
void WeaponBehavior::listFields(FieldVisitor& f) const {
    f.field("playerObj", playerObj);
    f.field("weaponObj", weaponObj);
    f.field("IronsightsComponent", IronsightsComponent);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("InputComponent", InputComponent);
    f.field("weaponMesh", weaponMesh);
    f.field("WeaponAnimatorComponent", WeaponAnimatorComponent);
    f.field("haveWeapon", haveWeapon);
    f.field("cycleSelect", cycleSelect);
    f.field("droppable", droppable);
    f.field("addsToTotalWeaps", addsToTotalWeaps);
    f.field("weaponNumber", weaponNumber);
    f.field("ammo", ammo);
    f.field("bulletsLeft", bulletsLeft);
    f.field("bulletsPerClip", bulletsPerClip);
    f.field("bulletsToReload", bulletsToReload);
    f.field("maxAmmo", maxAmmo);
    f.field("damage", damage);
    f.field("damageAmt", damageAmt);
    f.field("force", force);
    f.field("range", range);
    f.field("fireRate", fireRate);
    f.field("projectileCount", projectileCount);
    f.field("hitCount", hitCount);
    f.field("projectilePoolIndex", projectilePoolIndex);
    f.field("fireOnRelease", fireOnRelease);
    f.field("fireOnReleaseState", fireOnReleaseState);
    f.field("doReleaseFire", doReleaseFire);
    f.field("pullTime", pullTime);
    f.field("pullTimer", pullTimer);
    f.field("releaseTime", releaseTime);
    f.field("releaseTimer", releaseTimer);
    f.field("maxHoldTime", maxHoldTime);
    f.field("fireHoldTimer", fireHoldTimer);
    f.field("fireHoldMult", fireHoldMult);
    f.field("pullBackAmt", pullBackAmt);
    f.field("pullAnimState", pullAnimState);
    f.field("releaseAnimState", releaseAnimState);
    f.field("fuseTime", fuseTime);
    f.field("semiAuto", semiAuto);
    f.field("burstFire", burstFire);
    f.field("burstState", burstState);
    f.field("burstShotsFired", burstShotsFired);
    f.field("silentShots", silentShots);
    f.field("unarmed", unarmed);
    f.field("doReload", doReload);
    f.field("nonReloadWeapon", nonReloadWeapon);
    f.field("shootStartTime", shootStartTime);
    f.field("spentThrowable", spentThrowable);
    f.field("showAimingCrosshair", showAimingCrosshair);
    f.field("showZoomedCrosshair", showZoomedCrosshair);
    f.field("meleeSwingDelay", meleeSwingDelay);
    f.field("meleeActive", meleeActive);
    f.field("verticalDZUpper", verticalDZUpper);
    f.field("verticalDZLower", verticalDZLower);
    f.field("horizontalDZ", horizontalDZ);
    f.field("canZoom", canZoom);
    f.field("zoomIsBlock", zoomIsBlock);
    f.field("canJumpZoom", canJumpZoom);
    f.field("hitCancelsBlock", hitCancelsBlock);
    f.field("slomoBackstab", slomoBackstab);
    f.field("blockDefenseAmt", blockDefenseAmt);
    f.field("blockCoverage", blockCoverage);
    f.field("onlyBlockMelee", onlyBlockMelee);
    f.field("shootFromBlock", shootFromBlock);
    f.field("zoomFOV", zoomFOV);
    f.field("zoomFOVTp", zoomFOVTp);
    f.field("zoomFOVDz", zoomFOVDz);
    f.field("zoomSensitivity", zoomSensitivity);
    f.field("fpZoomForTp", fpZoomForTp);
    f.field("dropWillDupe", dropWillDupe);
    f.field("blockRoll", blockRoll);
    f.field("unzoomXPosition", unzoomXPosition);
    f.field("unzoomYPosition", unzoomYPosition);
    f.field("unzoomZPosition", unzoomZPosition);
    f.field("zoomXPosition", zoomXPosition);
    f.field("zoomYPosition", zoomYPosition);
    f.field("zoomZPosition", zoomZPosition);
    f.field("backstabRoll", backstabRoll);
    f.field("swayAmountUnzoomed", swayAmountUnzoomed);
    f.field("swayAmountZoomed", swayAmountZoomed);
    f.field("rollRot", rollRot);
    f.field("strafeRoll", strafeRoll);
    f.field("canShoot", canShoot);
    f.field("shooting", shooting);
    f.field("bulletsReloaded", bulletsReloaded);
    f.field("reloadTime", reloadTime);
    f.field("sprintReloadState", sprintReloadState);
    f.field("reloadLastTime", reloadLastTime);
    f.field("reloadLastStartTime", reloadLastStartTime);
    f.field("lastReload", lastReload);
    f.field("readyTime", readyTime);
    f.field("readyTimeAmt", readyTimeAmt);
    f.field("origin", origin);
    f.field("weaponLookDirection", weaponLookDirection);
    f.field("bulletsJustFired", bulletsJustFired);
    f.field("shotSpreadAmt", shotSpreadAmt);
    f.field("randZkick", randZkick);
    f.field("nextFireTime", static_cast<float>(nextFireTime));
    f.field("lastFireTime", static_cast<float>(lastFireTime));
    // Listed as `time` although the member is `shotClock`; code that looks the field up has to use
    // the listed name.
    f.field("time", static_cast<float>(shotClock));
    f.field("audioDisabled", audioDisabled);
    f.field("otherfx", otherfx);
}

}  // namespace precinct
