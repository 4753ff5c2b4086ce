#pragma once
// The per-weapon component, on every weapon object under the weapon root (guns, melee weapons,
// grenades, empty hands). For now its inventory, ammunition, crosshair, block and aiming settings,
// the state other components read, dropping a pull and the reload check; firing, melee, the reload
// routine and the weapon's per-frame work come later.
#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Animator;
class AudioSource;
class FPSPlayer;
class InputControl;
class Ironsights;

class WeaponBehavior : public Component {
public:
    // Collaborators, found at start: the player tagged "Player", its aim component, hub and input,
    // the weapon root (this object's parent), and the model's animator.
    ObjectHandle playerObj;
    ObjectHandle weaponObj;
    Handle<Ironsights> IronsightsComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    ObjectHandle weaponMesh;  // scene-set: the visible model
    Handle<Animator> WeaponAnimatorComponent;

    // Inventory, shared with the arsenal and the level manager.
    bool haveWeapon = false;       // the player carries this weapon
    bool cycleSelect = true;       // next, previous and direct selection may reach it
    bool droppable = true;         // the drop control may throw it away
    bool addsToTotalWeaps = true;  // counts towards PlayerWeapons::totalWeapons
    int weaponNumber = 0;          // its slot in PlayerWeapons::weaponOrder, written when the arsenal starts

    // Ammunition. Start-up clamps ammo into 0..maxAmmo and bulletsToReload into 0..bulletsPerClip,
    // and (unless unarmed) bulletsLeft into 0..bulletsPerClip, or fills it for a melee weapon.
    int ammo = 150;            // reserve rounds; all rounds for a weapon without a magazine
    int bulletsLeft = 0;       // rounds in the magazine
    int bulletsPerClip = 30;   // magazine capacity
    int bulletsToReload = 50;  // rounds per reload pass; below bulletsPerClip: loaded shell by shell
    int maxAmmo = 999;

    int damage = 10;          // hit points per pellet
    int force = 200;          // physics push per pellet
    float range = 100;        // ray length, or melee reach, metres
    float fireRate = 0.097f;  // seconds between shots
    int projectileCount = 1;  // pellets per shot

    // Pull and release (bows, thrown grenades).
    bool fireOnRelease = false;
    bool fireOnReleaseState = false;  // pulled and waiting for the release
    bool doReleaseFire = false;       // the release has played and the shot must go
    float pullTime = 0.5f;            // shortest pull that counts, seconds
    float pullTimer = 0.0f;
    float releaseTime = 0.5f;   // release animation time, seconds
    float releaseTimer = 0.0f;  // game time of the last release
    float maxHoldTime = 3.0f;
    float fireHoldTimer = 0.0f;
    float fireHoldMult = 0.0f;  // charge of the pull, 0..1
    float pullBackAmt = 0.0f;
    bool pullAnimState = false;
    bool releaseAnimState = false;

    bool silentShots = false;       // characters do not hear its shots
    bool unarmed = false;           // the empty-hands weapon
    bool doReload = true;           // has a magazine; false: every shot comes straight from `ammo`
    bool nonReloadWeapon = false;   // a weapon without magazine that stays in hand when `ammo` is spent
    float shootStartTime = -16.0f;  // game time of the last shot; -1 from start-up

    bool showAimingCrosshair = true;
    bool showZoomedCrosshair = false;

    float meleeSwingDelay = 0.0f;  // above 0: a melee weapon, and the delay from swing to hit
    bool meleeActive = false;      // an off-hand melee strike is under way

    // Aiming and blocking.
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
    bool dropWillDupe = false;  // dropping it is refused
    float blockRoll = 30.0f;    // degrees

    bool canShoot = true;
    bool shooting = false;  // a shot within the last 0.2 s

    // Reload timing.
    float reloadTime = 1.75f;
    bool sprintReloadState = false;
    float reloadLastTime = 1.2f;  // the closing animation after the last shell, seconds
    float reloadLastStartTime = 0.0f;
    bool lastReload = false;  // the closing animation is playing
    float readyTime = 0.6f;   // after being readied the weapon cannot fire for this long
    float readyTimeAmt = 0.0f;

    // Shot geometry, refreshed every frame once firing exists.
    glm::vec3 origin{0.0f};
    glm::vec3 weaponLookDirection{0.0f, 0.0f, 1.0f};  // world, unit length

    float randZkick = 0.0f;  // weapon roll kick of the last shot, degrees

    Handle<AudioSource> otherfx;  // the weapon root's second source: ready, reload, pull and click sounds
    ClipRef blockSound;

    void listFields(FieldVisitor& f) const override;
    void onStart() override;

    // Drops a pull in progress: clears the pull and release state and the charge and stops
    // `otherfx`; with `neutralAnim`, a weapon other than empty hands also gets the model trigger
    // "Neutral".
    void CancelWeaponPull(bool neutralAnim);
    // Whether a reload may start now: no reload in progress (the aim component's `reloading`), the
    // fire control up, reserve `ammo`, a magazine that is not full, and more than `fireRate` since the
    // last shot. A true answer sets `sprintReloadState`; the reload routine that a true answer starts
    // comes later, so for now nothing is loaded.
    bool CheckForReload();
};

}  // namespace precinct
