#pragma once
// The per-weapon component, on every weapon object under the weapon root (guns, melee weapons,
// grenades, empty hands): inventory flags, ammunition and reloading, firing and hit resolution, and
// the state the arsenal, the aim, the sway and the HUD read. Only the weapon in hand is active.
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/layers.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"
#include "platform/scene.h"

namespace precinct {

class AmmoText;
class Animator;
class AudioSource;
class CameraControl;
class CamAndWeapAnims;
class CapsuleCollider;
class Collider;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponEffects;
class WeaponPivot;

class WeaponBehavior : public Component {
public:
    // Collaborators, found at start (and refreshed when readied).
    ObjectHandle playerObj;
    ObjectHandle weaponObj;  // the weapon root, this object's parent
    ObjectHandle ammoUiObj, ammoUiObjShadow;
    Handle<AmmoText> AmmoText1, AmmoText2;
    ObjectHandle mainCamTransform;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<Ironsights> IronsightsComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    Handle<SmoothMouseLook> MouseLookComponent;
    Handle<WeaponEffects> WeaponEffectsComponent;
    Handle<CameraControl> CameraControlComponent;
    Handle<WeaponPivot> WeaponPivotComponent;
    Handle<CamAndWeapAnims> CamAndWeapAnimsComponent;
    Template weaponDropObj;   // thrown out when the weapon is dropped; empty: nothing is thrown
    ObjectHandle weaponMesh;  // scene-set: the visible model
    glm::vec3 initialWeaponMeshScale{1.0f};
    bool thirdpersonState = false;
    glm::vec3 weaponMeshInitalPos{0.0f};
    Handle<Animator> AnimatorComponent;        // the weapon object's own animator
    Handle<Animator> WeaponAnimatorComponent;  // the model's animator
    Handle<Animator> CameraAnimatorComponent;  // the main camera's animator

    // Inventory, shared with the arsenal and the level manager.
    bool haveWeapon = false;       // the player carries this weapon
    bool cycleSelect = true;       // next, previous and direct selection may reach it
    bool droppable = true;         // the drop control may throw it away
    bool addsToTotalWeaps = true;  // counts towards PlayerWeapons::totalWeapons
    bool dropWillDupe = false;     // dropping it is refused
    int weaponNumber = 0;          // its slot in PlayerWeapons::weaponOrder, written when the arsenal starts
    bool verticalWeapon = false;   // lowered further when put away

    // Ammunition. Start-up clamps ammo into 0..maxAmmo and bulletsToReload into 0..bulletsPerClip,
    // and (unless unarmed) bulletsLeft into 0..bulletsPerClip, or fills it for a melee weapon.
    int ammo = 150;            // reserve rounds; all rounds for a weapon without a magazine
    int bulletsLeft = 0;       // rounds in the magazine
    int bulletsPerClip = 30;   // magazine capacity
    int bulletsToReload = 50;  // rounds per reload pass; below bulletsPerClip: loaded shell by shell
    int maxAmmo = 999;

    // Damage and reach.
    int damage = 10;          // hit points per pellet
    float damageAmt = 0.0f;   // damage of the current hit
    int force = 200;          // physics push per pellet
    float range = 100;        // ray length, or melee reach, metres
    float rangeAmt = 0.0f;    // reach of the current melee sweep
    float fireRate = 0.097f;  // seconds between shots
    int projectileCount = 1;  // pellets (or swings, or projectiles) per shot
    int hitCount = 0;         // flesh hits with effects in the current shot

    // Projectiles: 0 is hitscan, otherwise the pool index of the thrown or shot object.
    int projectilePoolIndex = 0;
    float projSpawnForward = 0.5f;
    ObjectHandle projectile;
    float projectileForce = 0.0f;
    bool pullProjectileForce = false;  // the force grows with the pull
    float minimumProjForce = 1.5f;
    float projectileForceAmt = 0.0f;
    float projRotUp = 0.0f, projRotSide = 0.0f;  // spin ranges

    // Pull and release (thrown grenades).
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;  // pulled and waiting for the release
    bool doReleaseFire = false;       // the release has played and the shot must go
    bool doCamReleaseAnim1 = false, doCamReleaseAnim2 = false;
    float CamReleaseAnim1speed = 1.0f, CamReleaseAnim2speed = 1.0f;
    bool doCamPullAnim1 = false, doCamPullAnim2 = false;
    float CamPullAnim1speed = 1.0f, CamPullAnim2speed = 1.0f;
    bool useWeaponKick = true;
    float pullTime = 0.5f;  // shortest pull that counts, seconds
    float pullTimer = 0.0f;
    float releaseTime = 0.5f;   // release animation time, seconds
    float releaseTimer = 0.0f;  // game time of the last release
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;  // charge of the pull, 0..1
    float pullBackAmt = 0.0f;
    bool pullAnimState = false;
    bool releaseAnimState = false;
    float fuseTime = 2.0f;  // grenade fuse at no pull, seconds

    // Fire modes.
    bool fireModeSelectable = false;
    bool fireModeState = false;  // the mode control has been up since the last change
    bool semiAuto = false;
    bool semiState = false;  // the trigger has not been released since the last semi-automatic shot
    bool burstFire = false;
    bool burstAndAuto = false;
    int burstShots = 3;
    bool burstState = false;
    int burstShotsFired = 0;
    bool burstHold = false;
    bool silentShots = false;  // characters do not hear its shots
    bool initialSilentShots = false;
    bool fireableUnderwater = true;
    bool waterFireState = false;
    bool unarmed = false;           // the empty-hands weapon
    bool doReload = true;           // has a magazine; false: every shot comes straight from `ammo`
    bool nonReloadWeapon = false;   // a weapon without magazine that stays in hand when `ammo` is spent
    bool swingSide = false;         // the next melee swing goes right
    float shootStartTime = -16.0f;  // game time of the last shot; -1 from start-up
    // The spent mark of a thrown weapon with no `ammo` left: it only hides the model. (Kept apart from
    // the walker's own hiding, so a switch away from a spent grenade never depends on update order.)
    bool spentThrowable = false;

    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false;

    // Melee.
    float meleeSwingDelay = 0.0f;  // above 0: a melee weapon, and the delay from swing to hit
    float tpMeleeSwingDelay = 1.0f;
    bool offhandMeleeAttack = false;  // the gun can strike with the melee control
    float meleeAttackTime = 0.3f;
    float offhandMeleeDelay = 0.15f;
    float offhandMeleeRange = 1.5f;
    int offhandMeleeDamage = 100;
    bool allowDownwardMelee = true;
    bool meleeIfNoAmmo = false;
    float lastMeleeTime = 0.0f;
    bool meleeActive = false;  // an off-hand melee strike is under way

    // Aiming and blocking (the aim component and the hub read these).
    float verticalDZUpper = 31.0f;  // the free-aim box, degrees up, down and to either side
    float verticalDZLower = 12.0f;
    float horizontalDZ = 48.0f;
    bool canZoom = true;
    bool zoomIsBlock = false;  // the zoom control raises a block instead of the sights
    bool canJumpZoom = false;
    bool hitCancelsBlock = true;
    bool slomoBackstab = true;
    float blockDefenseAmt = 0.5f;  // share of a blocked hit's damage the block stops
    float blockCoverage = 0.45f;   // a block holds when the attacker's facing cosine is above this
    bool onlyBlockMelee = false;
    bool shootFromBlock = false;
    float zoomFOV = 55.0f;
    float zoomFOVTp = 0.0f;   // in third person; 0 uses zoomFOV
    float zoomFOVDz = 53.0f;  // while free-aim zooming
    float zoomSensitivity = 0.3f;
    bool fpZoomForTp = false;
    float blockRoll = 30.0f;  // degrees
    // The weapon's local position per pose, metres: at the hip, at the sights, ready to backstab.
    float unzoomXPosition = -0.02f, unzoomYPosition = 0.0127f, unzoomZPosition = 0.0f;
    float zoomXPosition = -0.07f, zoomYPosition = 0.032f, zoomZPosition = 0.0f;
    float backstabXPosition = -0.07f, backstabYPosition = 0.032f, backstabZPosition = 0.0f;
    float backstabRoll = 30.0f;  // degrees
    // The model's roll, degrees, recomputed after every frame.
    float weapRollAmt = 0.0f;
    float rollAngleVel = 0.0f;
    float weapRollAmtSmoothed = 0.0f;
    float strafeSmoothed = 0.0f;
    // Stance offsets, metres.
    float crouchWalkYPosition = -0.01f, crouchYPosition = -0.005f, crouchXPosition = -0.005f;
    float walkYPosition = -0.008f;
    float sprintXPosition = 0.075f, sprintYPosition = 0.0075f, sprintZPosition = 0.0f;
    // Bob scales per stance, for the weapon's angles and position.
    glm::vec3 walkBobAngles{1.0f}, walkBobPosition{1.0f};
    glm::vec3 sprintBobAngles{1.0f}, sprintBobPosition{1.0f};
    glm::vec3 zoomBobAngles{1.0f}, zoomBobPosition{1.0f};
    glm::vec3 crouchBobAngles{1.0f}, crouchBobPosition{1.0f};
    glm::vec3 proneBobAngles{1.0f}, proneBobPosition{1.0f};
    float swayAmountUnzoomed = 1.0f;  // gun sway scale at the hip and at the sights
    float swayAmountZoomed = 1.0f;
    float idleSwayAmt = 1.0f;  // idle drift scale: standing, swimming, at the sights
    float swimIdleSwayAmt = 1.0f;
    float zoomIdleSwayAmt = 1.0f;
    float rollRot = 0.0f;           // the model's target roll this frame, degrees
    float rollNeutralAngle = 0.0f;  // the turn applied to reach it
    float initialRollAngle = 0.0f;  // the model's roll at start
    float rollSwayAmt = 30.0f;      // roll per metre of sideways sway
    float strafeRoll = 0.5f;        // roll per unit of strafe input
    // Sideways shift per unit of strafe input: at the hip, at the sights, sprinting.
    float strafeSideUnzoom = 0.5f, strafeSideZoom = 0.2f, strafeSideSprint = 0.2f;
    glm::vec3 gunAnglesTarget{0.0f};
    glm::vec3 gunAngles{0.0f};
    glm::vec3 gunAnglesVelocity{0.0f};

    // Hit masks.
    LayerMask bulletMask = kAllLayers;  // layers the shot rays hit
    LayerMask liquidMask = kAllLayers;  // bulletMask without water, for the cast below a surface

    // Shot state.
    bool canShoot = true;
    bool shooting = false;  // a shot within the last 0.2 s
    bool sprintAnimState = false;
    bool sprintState = false;  // out of the sprint pose
    bool hideAnimState = false;
    float recoveryTime = 0.0f;  // when the sprint pose ended
    float horizontal = 0.0f, vertical = 0.0f;

    // Reload timing.
    int bulletsNeeded = 0;
    int bulletsReloaded = 0;
    float reloadTime = 1.75f;
    float reloadStartTime = 0.0f;
    bool sprintReloadState = false;
    float reloadEndTime = 0.0f;
    float reloadLastTime = 1.2f;  // the closing animation after the last shell, seconds
    float reloadLastStartTime = 0.0f;
    bool lastReload = false;  // the closing animation is playing
    bool cantFireState = false;
    float readyTime = 0.6f;  // after being readied the weapon cannot fire for this long
    float offhandThrowReadyMod = 0.4f;
    float readyTimeAmt = 0.0f;
    bool isOffhandThrow = false;
    float recoveryTimeAmt = 0.4f;
    float startTime = 0.0f;  // when the weapon was last readied
    bool PistolSprintAnim = false;

    // Shot geometry, refreshed every frame.
    ObjectHandle shotOrigin;  // optional: where shots leave the gun
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // spray direction of the current pellet, unnormalised
    float shotOriginDist = 0.5f;
    glm::vec3 weaponLookDirection{0.0f, 0.0f, 1.0f};  // world, unit length
    glm::vec3 lookDirection{0.0f, 0.0f, 1.0f};

    // Muzzle effects and tracers.
    ObjectHandle muzzleFlash;
    float muzzleFlashReduction = 6.5f;  // flash fade rate; the fire-mode switch sets it per mode
    bool useLight = false;
    int bulletsJustFired = 0;  // shots without a pause
    bool muzzActive = true;
    bool useTracers = false;
    float tracerDist = 2.0f, tracerDistSwim = 1.0f;
    bool spawnShell = false;

    Handle<CapsuleCollider> capsule;  // the player's

    // Spread and recoil.
    float shotSpread = 0.0f;
    float shotSpreadAmt = 0.0f;
    glm::quat kickRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float kickUp = 7.0f, kickSide = 2.0f, kickRoll = 15.0f;
    bool kickRollState = false;
    float kickUpAmt = 0.0f, kickSideAmt = 0.0f, kickRollAmt = 20.0f;
    float kickBackAmtUnzoom = -0.025f, kickBackAmtZoom = -0.0175f;
    bool useViewClimb = false;
    float viewClimbUp = 1.0f, viewClimbSide = 1.0f, viewClimbRight = 0.75f;
    bool useRecoilIncrease = false;
    int shotsBeforeRecoil = 4;
    float viewKickIncrease = 1.75f;
    float aimDirRecoilIncrease = 2.0f;
    float randZkick = 0.0f;  // weapon roll kick of the last shot, degrees

    // Audio. The gunshot is scheduled on the audio clock (the mixer's); `shotClock`, `lastFireTime` and
    // `nextFireTime` hold values of whichever clock the current shot uses.
    Handle<AudioSource> firefx;   // the weapon root's source 0
    Handle<AudioSource> otherfx;  // source 1: ready, reload, pull and click sounds
    ClipRef fireSnd, meleeSnd, reloadSnd, reloadLastSnd, noammoSnd, readySnd, pullSnd, blockSound;
    float fireVol = 0.9f;
    double nextFireTime = 0.0;
    double schedulingTime = 0.1;
    double lastFireTime = 0.0;
    double firingPauseMinimumTime = 0.05;
    Handle<AudioSource> autoFireAsource1;  // source 0
    Handle<AudioSource> autoFireAsource2;  // source 2
    bool curAutofireAsource = false;
    float firePitch = 1.0f;
    // The clock value of the current shot; listed as "time" (the member name would hide
    // Component::time()).
    double shotClock = 0.0;
    double oldTime = 0.0;
    float oldTimeChecked = 0.0f;
    bool audioDisabled = false;

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;
    // The model's roll (weapon_behavior_roll.cpp).
    void onAfterFrame() override;

    // Readies the weapon when the arsenal switches to it.
    void InitializeWeapon();
    // Drops a pull in progress: clears the pull and release state and the charge and stops
    // `otherfx`; with `neutralAnim`, a weapon other than empty hands also gets the model trigger
    // "Neutral".
    void CancelWeaponPull(bool neutralAnim);
    // Starts a reload ("Reload") if one may start now with the fire control up; says whether it did.
    bool CheckForReload();
    // One shot attempt through the shot gate.
    void Fire();
    // Resolves one shot; always started by name, "FireOneShot".
    Routine FireOneShot();
    // One pellet's damage, push and impact effects.
    void HitObject(const Hit& hit, glm::vec3 directionArg, bool isSecondCast);
    // Direction of one pellet, unnormalised.
    glm::vec3 SprayDirection();
    // Camera kick and view climb of one shot.
    void WeaponKick();
    // Schedules the gunshot at `playTime` on the audio clock, on alternating sources.
    void PlayerAltAutoFireSources(double playTime);
    // The reload routine; always started and stopped by name, "Reload".
    Routine Reload();

private:
    void findCollaborators();
    bool alive() const;
    bool reloadInProgress() const;
    bool weaponHidden() const;
    bool readied(double now) const;
    bool switchLocked() const;
    bool thirdPerson() const;
    bool deadZoneAiming() const;
    bool aimingGun() const;
    bool fireHeld() const;
    bool isMelee() const { return meleeSwingDelay > 0.0f || meleeActive; }
    bool spentThrowableNow() const;
    Animator* cameraAnimator() const;
    void triggerModel(const char* trigger);
    void triggerCamera(const char* trigger, float speed);
    void playOnOther(const ClipRef& clip);

    // Every-frame steps, in frame order.
    void lookStep();
    void thirdPersonStep();
    void spentThrowableStep();
    void originStep();
    void hudFeed();
    void reloadFlagStep(double now);
    void reloadInterruption(double now);
    void stanceStep(double now);
    void setReady(double now, bool resetSprintReload);
    void fireButtonStep(double now);
    void emptyClick();
    void fireModeSwitch();
    void sprintPose(double now);
    void audioPitch();
    void reloadKey(double now);
    void pullAndRelease(double now);
    void offhandMelee(double now);
    void fireInput(double now);
    void weaponAngles(float dt);

    // Shot pieces.
    bool fireGate(double now);
    void shotSound();
    void resolvePellet(bool strike, glm::vec3 camPos, glm::vec3 camForward, glm::vec3 chest, float camDist);
    void spawnProjectile(glm::vec3 camPos, glm::quat camRotation, glm::vec3 camForward, float camDist);
    bool meleeSweep(bool strike, glm::vec3 camPos, glm::vec3 camForward);
    bool strikeTargetDisabled(const SceneObject& struck) const;
    void completeMagazine();
    void resetShellReload();

    std::vector<Collider*> projectileColliders_;  // scratch for a spawned projectile's colliders
    bool modelHiddenAsSpent_ = false;
};

}  // namespace precinct
