/*
 * Turns the weapon root with the camera rig and measures how fast the view is turning. Each frame
 * it picks the sway limits for the current weapon and stance, compares the rig's new angles with a
 * lagging copy of them, and writes the clamped result into the aim component's side and raise.
 * Only then does the copy catch up, and the root gets its rotation last. A paused game or a
 * missing camera leaves the previous offsets and rotation in place.
 */
#include "weapons/gun_sway.h"

#include <algorithm>

#include "common/angles.h"
#include "common/smoothing.h"
#include "platform/fields.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kRollFollowRate = 0.0625f;  // degrees per second
constexpr float kMovedHoldSeconds = 0.2f;   // scaled by the time scale
constexpr float kFreeAimGain = -0.002f;     // metres per unit of look input
constexpr float kRollKickSmoothing = 0.075f;
constexpr float kLeanRoll = 10.0f;  // degrees per metre of lean

}  // namespace

void GunSway::onStart() {
    Camera* camera = mainCamera(scene());
    if (!camera) return;
    mainCamera_ = camera->object();
    CameraControlComponent = camera->object().get<CameraControl>();
    // The view's player replaces one already assigned, while an assigned cameraObj is kept. This
    // comes before the player lookups below, which depend on it.
    if (const CameraControl* view = CameraControlComponent.get()) playerObj = view->playerObj;
    if (!cameraObj) cameraObj = camera->object().parent();
    if (SceneObject* rig = cameraObj.get()) look_ = rig->get<SmoothMouseLook>();
    if (SceneObject* player = playerObj.get()) {
        FPSWalkerComponent = player->get<FPSRigidBodyWalker>();
        IronsightsComponent = player->get<Ironsights>();
        FPSPlayerComponent = player->get<FPSPlayer>();
        InputComponent = player->get<InputControl>();
    }
}

void GunSway::onFrame() {
    const FPSPlayer* hub = FPSPlayerComponent.get();
    // Taken again each frame, so a weapon switch is picked up without any call to this component.
    if (hub) WeaponBehaviorComponent = hub->WeaponBehaviorComponent;
    const bool zoomed = hub && hub->zoomed;
    swayVal = zoomed ? swayAmount * 0.5f : swayAmount;
    const float dt = time().frameTime();
    // The turning speed is divided by dt further down, so a zero frame time must not get past
    // here.
    if (time().timeScale() <= 0.0f || dt <= 0.0f) return;
    const SceneObject* rig = cameraObj.get();
    const SceneObject* camera = mainCamera_.get();
    if (!rig || !camera) return;
    if (const WeaponBehavior* w = WeaponBehaviorComponent.get()) swayLimits(*w, zoomed);

    zAxis1 = camera->transform.localEulerAngles().z;
    zAxis2 = rig->transform.localEulerAngles().z;
    const glm::vec3 rigWorld = quatToEuler(rig->transform.rotation());
    targetRotation.x = rigWorld.x;
    targetRotation.y = hub && hub->removeTemplateRoot ? rigWorld.y : rig->transform.localEulerAngles().y;
    // The step starts from the camera's present roll, not from last frame's result, so the value
    // stays within a tiny step of that roll: 0.00125 degrees at 0.02 s a frame.
    targetRotation.z = moveTowardsAngle(zAxis1, zAxis2, kRollFollowRate * dt);

    // Must run before the smoothing: the gap between the old copy and the new angles is this
    // frame's turn, and smoothing first would close most of it.
    swayOffsets(dt);
    targetRotation2.x = smoothDampAngle(targetRotation2.x, targetRotation.x, dampVelocity1, dampSpeed, dt);
    targetRotation2.y = smoothDampAngle(targetRotation2.y, targetRotation.y, dampVelocity2, dampSpeed, dt);

    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    // The target falls back to zero when shooting stops, so the kick eases out instead of
    // snapping.
    const float kick = w && w->shooting ? w->randZkick : 0.0f;
    zDamp = smoothDampAngle(zDamp, kick, zDampVel, kRollKickSmoothing, dt);
    const float lean = FPSWalkerComponent ? FPSWalkerComponent->leanPos : 0.0f;
    tempEulerAngles = {targetRotation.x, targetRotation.y, targetRotation.z - kLeanRoll * lean + zDamp};
    transform().setLocalRotation(eulerToQuat(tempEulerAngles));
}

// Running keeps the weapon steadiest in the gain and tighter than at the hip; aiming a gun narrows the
// reach and the gain again, on top of the halved `swayVal`.
void GunSway::swayLimits(const WeaponBehavior& w, bool zoomed) {
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const Ironsights* aim = IronsightsComponent.get();
    const bool reloading = aim && aim->reloading;
    // Tested first, so running wins over aiming. With a sway of 1 and weapon factors of 1, the hip
    // limit is 0.035, while aiming gives 0.5 * 0.025 = 0.0125.
    if (walker && walker->canRun) {
        swingAmt = swayVal * 0.02f * w.swayAmountUnzoomed;
        swingSpeed = swayVal * 0.000025f * w.swayAmountUnzoomed;
    } else if (zoomed && !reloading && w.meleeSwingDelay == 0.0f) {
        swingAmt = swayVal * 0.025f * w.swayAmountZoomed;
        swingSpeed = swayVal * 0.0001f * w.swayAmountZoomed;
    } else {
        swingAmt = swayVal * 0.035f * w.swayAmountUnzoomed;
        swingSpeed = swayVal * 0.00015f * w.swayAmountUnzoomed;
    }
}

void GunSway::swayOffsets(float dt) {
    const SmoothMouseLook* look = look_.get();
    // Without a look component the time lies far in the past, so the hold never applies.
    const float moved = look ? look->playerMovedTime : -1e9f;
    if (static_cast<float>(time().now()) >= moved + time().timeScale() * kMovedHoldSeconds) {
        if (dzAiming) {
            const InputControl* input = InputComponent.get();
            localRaise = input ? input->lookY * kFreeAimGain : 0.0f;
            localSide = input ? input->lookX * kFreeAimGain : 0.0f;
        } else {
            // Turning 2 degrees in 0.02 s is 100 degrees per second; at the hip gain of 0.00015
            // that gives 0.015, inside the 0.035 limit.
            localRaise = deltaAngle(targetRotation2.x, targetRotation.x) * swingSpeed / dt;
            localSide = -deltaAngle(targetRotation2.y, targetRotation.y) * swingSpeed / dt;
        }
    }
    if (Ironsights* aim = IronsightsComponent.get()) {
        // Held offsets are clamped again as well, so a change of stance during the hold still
        // narrows them.
        aim->side = std::clamp(localSide, -swingAmt, swingAmt);
        aim->raise = std::clamp(localRaise, -swingAmt, swingAmt);
    }
}

void GunSway::listFields(FieldVisitor& f) const {
    f.field("cameraObj", cameraObj);
    f.field("playerObj", playerObj);
    f.field("dampSpeed", dampSpeed);
    f.field("targetRotation", targetRotation);
    f.field("targetRotation2", targetRotation2);
    f.field("tempEulerAngles", tempEulerAngles);
    f.field("localSide", localSide);
    f.field("localRaise", localRaise);
    f.field("swingAmt", swingAmt);
    f.field("swingSpeed", swingSpeed);
    f.field("swayAmount", swayAmount);
    f.field("swayVal", swayVal);
    f.field("zAxis1", zAxis1);
    f.field("zAxis2", zAxis2);
    f.field("dzAiming", dzAiming);
    f.field("zDamp", zDamp);
}

}  // namespace precinct
