// Ammunition: the reload routine for magazines and for shells, its interruption, the automatic reload
// of an empty weapon, the reload key and the empty click.
#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kLevelSettleTime = 2.0f;  // no reload this soon after a level loads
constexpr float kSprintInput = 0.75f;     // move input beyond which a sprint refuses a reload
constexpr float kClickAnimationShare = 0.65f;
// Stands for "long ago": with the stamps at -16, elapsed-time tests against a reload duration
// under 16 seconds read as already expired, even just after the clock starts at zero.
constexpr float kCancelledTime = -16.0f;
constexpr float kShellPitchLow = 0.95f;
// Slots whose magazines change with the rifle's camera move; the rest use the submachine gun's.
constexpr int kRifleSlotFirst = 5;
constexpr int kRifleSlotLast = 7;

}  // namespace

// True means the routine was started, not that rounds will arrive: Reload can still quit at its
// own checks, for example during a sprint.
bool WeaponBehavior::CheckForReload() {
    const bool pastShot = time().now() > static_cast<double>(shootStartTime) + fireRate;
    if (reloadInProgress() || fireHeld() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip ||
        !pastShot)
        return false;
    sprintReloadState = true;
    startRoutine("Reload", Reload());
    return true;
}

// One call handles a whole magazine, or one pass of a shell reload that restarts itself until
// nothing is needed. With a clip of 8, 6 loaded and one shell per pass, the first pass loads the
// seventh at once, the second waits and loads the eighth, and the third waits, finds 0 needed and
// clears the count.
Routine WeaponBehavior::Reload() {
    // The refusals up to the ammo check come before any state changes, so quitting here leaves
    // nothing to undo.
    if (meleeActive || weaponHidden() || time().levelTime() <= kLevelSettleTime) co_return;
    if (const FPSRigidBodyWalker* walker = FPSWalkerComponent.get())
        if (walker->sprintActive &&
            (std::abs(horizontal) > kSprintInput || std::abs(vertical) > kSprintInput) &&
            !walker->cancelSprint && !walker->sprintReload)
            co_return;
    if (ammo < 1) co_return;
    if (FPSPlayer* hub = FPSPlayerComponent.get()) hub->zoomed = false;

    const bool magazine = bulletsToReload == bulletsPerClip;
    if (magazine) {
        // Played as the source's own clip rather than as a one-shot, so that reloadInterruption
        // can take it away again.
        if (AudioSource* other = otherfx.get()) {
            other->setClip(reloadSnd);
            other->volume = 1.0f;
            other->play();
        }
        const char* camera = PistolSprintAnim ? "CamReloadPistol"
                             : weaponNumber >= kRifleSlotFirst && weaponNumber <= kRifleSlotLast
                                 ? "CamReloadAK47"
                                 : "CamReloadMP5";
        triggerCamera(camera, 1.0f);
        triggerModel("Reload");
    }
    Ironsights* aim = IronsightsComponent.get();
    if (aim) aim->reloading = true;
    reloadStartTime = static_cast<float>(time().now());
    burstState = false;
    burstShotsFired = 0;
    // The first shell pass has a zero count and skips the wait; later passes wait before adding
    // their shell. A magazine is credited only after the full time.
    if (magazine || bulletsReloaded >= 1) co_await waitSeconds(reloadTime);

    // Fetched again because the component may have changed while the routine was suspended.
    aim = IronsightsComponent.get();
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (magazine) {
        if (aim) aim->reloading = false;
        completeMagazine();
        co_return;
    }
    // Caps the load at the free space, so a pass of 2 with room for 1 adds just 1.
    const int loadable = bulletsNeeded < bulletsToReload ? bulletsNeeded : bulletsToReload;
    if (ammo >= loadable) {
        bulletsLeft += loadable;
        ammo -= loadable;
        bulletsReloaded += bulletsToReload;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
    // The need was measured before loading, so this is true only for the pass that found the
    // weapon already full.
    if (bulletsNeeded < 1) {
        if (aim) aim->reloading = false;
        bulletsReloaded = 0;
        co_return;
    }

    // The next pass starts now and waits out its shell; this pass presents the shell just loaded.
    startRoutine("Reload", Reload());
    triggerModel("Reload");
    triggerCamera("CamReloadSingle", 1.0f);
    const double now = time().now();
    ClipRef clip;
    // Still the need from before this pass: at exactly one pass's worth, or with the reserve
    // spent, this was the last load and gets the closing sound.
    if (bulletsNeeded > bulletsToReload && ammo > 0) {
        clip = reloadSnd;
    } else {
        clip = reloadLastSnd;
        triggerModel("Neutral");
        reloadLastStartTime = static_cast<float>(now);
        if (aim) aim->reloading = false;
    }
    if (AudioSource* other = otherfx.get(); other && clip) {
        const float scale = time().timeScale();
        other->volume = 1.0f;
        // Pitch follows the time scale: at half speed it falls between 0.475 and 0.5.
        other->pitch = engine().random().range(kShellPitchLow * scale, scale);
        other->playOneShot(clip);
    }
    reloadEndTime = static_cast<float>(now);
}

// Measures the need itself because an interruption can call it before Reload has done so. With a
// clip of 30, 12 loaded and 10 in reserve, it ends at 22 and 0.
void WeaponBehavior::completeMagazine() {
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (ammo >= bulletsNeeded) {
        ammo -= bulletsNeeded;
        bulletsLeft = bulletsPerClip;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
}

void WeaponBehavior::resetShellReload() {
    bulletsReloaded = 0;
    reloadStartTime = kCancelledTime;
    reloadEndTime = kCancelledTime;
    reloadLastStartTime = kCancelledTime;
}

void WeaponBehavior::reloadFlagStep(double now) {
    lastReload = now < static_cast<double>(reloadLastStartTime) + reloadLastTime;
}

// Either cancels a running reload or, when none is running, starts one for an empty weapon.
void WeaponBehavior::reloadInterruption(double now) {
    if (!doReload || meleeActive) return;
    Ironsights* aim = IronsightsComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const bool magazine = bulletsToReload == bulletsPerClip;
    if (reloadInProgress()) {
        const bool sprinting = walker && walker->sprintActive && walker->moving && !walker->sprintReload &&
                               !fireHeld() && !walker->cancelSprint;
        const bool fireOverShells = !magazine && fireHeld() && bulletsReloaded >= 2 * bulletsToReload &&
                                    now - reloadEndTime > reloadTime;
        if (!(sprinting || weaponHidden() || fireOverShells)) return;
        if (aim) aim->reloading = false;
        // Must precede the crediting below, or the suspended routine could wake and load the
        // magazine as well.
        stopRoutine("Reload");
        if (!magazine) resetShellReload();
        triggerCamera("CamIdle", 1.0f);
        // Past half the reload time the magazine counts as changed, unless sprintReloadState is
        // already set; setting it afterwards prevents a second credit.
        if (magazine && now - reloadStartTime > reloadTime * 0.5f && !sprintReloadState) {
            completeMagazine();
            sprintReloadState = true;
        } else {
            if (AudioSource* other = otherfx.get()) other->setClip(nullptr);
            if (magazine) triggerModel("Reload");
        }
        return;
    }
    if (bulletsLeft >= 1 || now <= static_cast<double>(shootStartTime) + fireRate) return;
    if (!(canShoot || (walker && walker->sprintReload))) return;
    if (ammo > 0 && !switchLocked() && !weaponHidden() && readied(now)) startRoutine("Reload", Reload());
}

// Clearing cantFireState at the end keeps the click from repeating until that flag is set again.
void WeaponBehavior::emptyClick() {
    if (!cantFireState || !canShoot || bulletsLeft >= 1 || !doReload || ammo >= 1 || meleeIfNoAmmo) return;
    const Animator* animator = AnimatorComponent.get();
    if (animator && animator->normalizedTime() <= kClickAnimationShare) return;
    playOnOther(noammoSnd);
    shooting = false;
    cantFireState = false;
}

void WeaponBehavior::reloadKey(double now) {
    const InputControl* input = InputComponent.get();
    if (!input || !input->reloadPress || time().timeScale() <= 0.0f) return;
    if (reloadInProgress() || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip) return;
    if (now <= static_cast<double>(shootStartTime) + fireRate || fireHeld()) return;
    sprintReloadState = true;
    startRoutine("Reload", Reload());
}

}  // namespace precinct
