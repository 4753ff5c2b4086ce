/*
 * Polls once per running frame whether the eye is at the scope, remembers the answer in
 * `scopeShown` and touches the overlay and the weapon camera only when that answer changes.
 */
#include "weapons/sniper_scope.h"

#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct {

void SniperScope::onStart() {
    if (Camera* main = mainCamera(scene())) mainCamera_ = *main;
    // Forces the hidden state once, since onFrame calls show() only on a change and would leave a
    // scene that starts with the overlay up as it is.
    show(false);
}

void SniperScope::onFrame() {
    if (time().timeScale() <= 0.0f || time().frameTime() <= 0.0f) return;
    const bool through = lookingThrough();
    if (through != scopeShown) show(through);
}

bool SniperScope::lookingThrough() const {
    const FPSPlayer* hub = FPSPlayerComponent.get();
    const Ironsights* aim = IronsightsComponent.get();
    const WeaponBehavior* scoped = scopedWeapon.get();
    const Camera* main = mainCamera_.get();
    if (!hub || !aim || !scoped || !main || !hub->zoomed || hub->WeaponBehaviorComponent != scopedWeapon)
        return false;
    // With a hip view of 60 and a zoom view of 20 the scope opens once the camera has narrowed to
    // 40.
    return main->fieldOfView() <= (aim->defaultFov + scoped->zoomFOV) * 0.5f;
}

void SniperScope::show(bool shown) {
    scopeShown = shown;
    if (SceneObject* view = overlay.get()) view->setActive(shown);
    if (Camera* camera = weaponCamera.get()) camera->setEnabled(!shown);
}

void SniperScope::listFields(FieldVisitor& f) const {
    f.field("scopedWeapon", scopedWeapon);
    f.field("overlay", overlay);
    f.field("scopeShown", scopeShown);
}

}  // namespace precinct
