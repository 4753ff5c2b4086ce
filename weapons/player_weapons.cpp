#include "weapons/player_weapons.h"

#include <algorithm>

#include "common/tags.h"
#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct {

void PlayerWeapons::onStart() {
    if (SceneObject* player = scene().findWithTag(tag::kPlayer)) {
        playerObj = player;
        FPSPlayerComponent = player->get<FPSPlayer>();
        IronsightsComponent = player->get<Ironsights>();
    }
    if (Camera* camera = mainCamera(scene())) {
        mainCamTransform = camera->object();
        cameraObj = camera->object().parent();
    }

    const int slots = static_cast<int>(weaponOrder.size());
    for (int slot = 0; slot < slots; ++slot)
        if (WeaponBehavior* weapon = weaponAt(slot)) weapon->weaponNumber = slot;

    if (slots > 0) {
        int slot = std::clamp(firstWeapon, 0, slots - 1);
        const WeaponBehavior* first = weaponAt(slot);
        if (!first || !first->haveWeapon) slot = 0;
        selectAtStart(slot);
    }
    if (WeaponBehavior* backup = weaponAt(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
}

void PlayerWeapons::onAfterFrame() {
    if (const SceneObject* camera = mainCamTransform.get())
        transform().setPosition(camera->transform.position());
}

void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (int slot = 1; slot < static_cast<int>(weaponOrder.size()); ++slot)
        if (const WeaponBehavior* weapon = weaponAt(slot))
            if (weapon->haveWeapon && weapon->addsToTotalWeaps) ++totalWeapons;
}

WeaponBehavior* PlayerWeapons::weaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    const SceneObject* weapon = weaponOrder[static_cast<std::size_t>(slot)].get();
    return weapon ? weapon->get<WeaponBehavior>() : nullptr;
}

// The switch sequence as it runs within a level's first seconds, when it does not wait: no lowering,
// no sound and no animation. Readying the weapon (its ready delay) and the raise from below come
// with switching.
void PlayerWeapons::selectAtStart(int slot) {
    WeaponBehavior* incoming = weaponAt(slot);
    // Refused as a switch is: a weapon that selection may not reach stays out of the hand.
    if (!incoming || !incoming->cycleSelect) return;
    if (slot != 0)
        if (WeaponBehavior* emptyHands = weaponAt(0)) emptyHands->haveWeapon = false;
    FPSPlayer* player = FPSPlayerComponent.get();
    if (player) player->zoomed = false;
    switchTime = static_cast<float>(time().now());

    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        SceneObject* weapon = weaponOrder[static_cast<std::size_t>(i)].get();
        if (!weapon) continue;
        if (i == slot) {
            if (Ironsights* aim = IronsightsComponent.get()) {
                aim->gun = weapon;
                aim->gunObj = weapon;
                aim->WeaponBehaviorComponent = incoming;
            }
            if (player) player->WeaponBehaviorComponent = incoming;
            CurrentWeaponBehaviorComponent = incoming;
            weapon->setActive(true);
            currentWeapon = slot;
        } else {
            weapon->transform.setPosition(transform().position());
            weapon->setActive(false);
        }
    }
}

void PlayerWeapons::listFields(FieldVisitor& f) const {
    f.field("playerObj", playerObj);
    f.field("cameraObj", cameraObj);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("CurrentWeaponBehaviorComponent", CurrentWeaponBehaviorComponent);
    f.field("IronsightsComponent", IronsightsComponent);
    f.field("firstWeapon", firstWeapon);
    f.field("maxWeapons", maxWeapons);
    f.field("backupWeapon", backupWeapon);
    f.field("totalWeapons", totalWeapons);
    f.field("currentWeapon", currentWeapon);
    f.field("mainCamTransform", mainCamTransform);
    f.field("switchTime", switchTime);
    f.field("switching", switching);
    f.field("pullGrenadeState", pullGrenadeState);
    f.field("grenadeThrownState", grenadeThrownState);
    f.field("offhandThrowActive", offhandThrowActive);
}

}  // namespace precinct
