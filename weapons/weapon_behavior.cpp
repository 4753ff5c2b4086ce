#include "weapons/weapon_behavior.h"

#include <algorithm>

#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "weapons/ironsights.h"

namespace precinct {
namespace {

// The weapon root's audio sources by role: 0 plays the shots, 1 the other weapon sounds.
constexpr int kOtherFxSource = 1;

AudioSource* audioSourceAt(const SceneObject& object, int index) {
    for (const auto& component : object.components())
        if (auto* source = dynamic_cast<AudioSource*>(component.get()))
            if (index-- == 0) return source;
    return nullptr;
}

}  // namespace

void WeaponBehavior::onStart() {
    if (SceneObject* player = scene().findWithTag(tag::kPlayer)) {
        playerObj = player;
        IronsightsComponent = player->get<Ironsights>();
        FPSPlayerComponent = player->get<FPSPlayer>();
        InputComponent = player->get<InputControl>();
    }
    if (SceneObject* root = object().parent()) {
        weaponObj = root;
        otherfx = audioSourceAt(*root, kOtherFxSource);
    }
    if (SceneObject* model = weaponMesh.get()) WeaponAnimatorComponent = model->get<Animator>();

    if (!unarmed) {
        if (meleeSwingDelay == 0.0f)
            bulletsLeft = std::clamp(bulletsLeft, 0, std::max(bulletsPerClip, 0));
        else
            bulletsLeft = bulletsPerClip;
    }
    shootStartTime = -1.0f;
    ammo = std::clamp(ammo, 0, std::max(maxAmmo, 0));
    bulletsToReload = std::clamp(bulletsToReload, 0, std::max(bulletsPerClip, 0));
}

void WeaponBehavior::onFrame() {}

void WeaponBehavior::InitializeWeapon() {}

void WeaponBehavior::Fire() {}

Routine WeaponBehavior::FireOneShot() { co_return; }

void WeaponBehavior::HitObject(const Hit& /*hit*/, glm::vec3 /*directionArg*/, bool /*isSecondCast*/) {}

glm::vec3 WeaponBehavior::SprayDirection() { return {0.0f, 0.0f, 1.0f}; }

void WeaponBehavior::WeaponKick() {}

void WeaponBehavior::PlayerAltAutoFireSources(double /*playTime*/) {}

Routine WeaponBehavior::Reload() { co_return; }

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

bool WeaponBehavior::CheckForReload() {
    const Ironsights* aim = IronsightsComponent.get();
    const InputControl* input = InputComponent.get();
    const bool reloadInProgress = aim && aim->reloading;
    const bool fireHeld = input && input->fireHold;
    const bool pastShot = time().now() > static_cast<double>(shootStartTime) + fireRate;
    if (reloadInProgress || fireHeld || ammo <= 0 || !doReload || bulletsLeft >= bulletsPerClip || !pastShot)
        return false;
    sprintReloadState = true;
    startRoutine("Reload", Reload());
    return true;
}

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
    f.field("force", force);
    f.field("range", range);
    f.field("fireRate", fireRate);
    f.field("projectileCount", projectileCount);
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
    f.field("silentShots", silentShots);
    f.field("unarmed", unarmed);
    f.field("doReload", doReload);
    f.field("nonReloadWeapon", nonReloadWeapon);
    f.field("shootStartTime", shootStartTime);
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
    f.field("canShoot", canShoot);
    f.field("shooting", shooting);
    f.field("reloadTime", reloadTime);
    f.field("sprintReloadState", sprintReloadState);
    f.field("reloadLastTime", reloadLastTime);
    f.field("reloadLastStartTime", reloadLastStartTime);
    f.field("lastReload", lastReload);
    f.field("readyTime", readyTime);
    f.field("readyTimeAmt", readyTimeAmt);
    f.field("origin", origin);
    f.field("weaponLookDirection", weaponLookDirection);
    f.field("randZkick", randZkick);
    f.field("otherfx", otherfx);
}

}  // namespace precinct
