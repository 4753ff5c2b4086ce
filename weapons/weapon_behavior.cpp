#include "weapons/weapon_behavior.h"

#include <algorithm>

#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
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
    return true;
}

}  // namespace precinct
