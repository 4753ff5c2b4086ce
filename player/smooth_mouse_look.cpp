/*
 * Adds up the look axes into yaw and pitch each frame and turns the rig to match. onStart finds
 * the player's input through the view camera and stores the rig's starting yaw, on which every
 * later rotation is built. onFrame adds the scaled input, applies the recoil and the limits,
 * publishes the angles for other components and, outside third person, eases the rig towards the
 * result.
 */
#include "player/smooth_mouse_look.h"

#include "common/angles.h"
#include "common/smoothing.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/input_control.h"

namespace precinct {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kWorldLeft{-1.0f, 0.0f, 0.0f};

}  // namespace

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return clampAngle(angle, min, max);
}

void SmoothMouseLook::onStart() {
    myTransform = object();
    if (const CameraControl* view = object().getInChildren<CameraControl>(true)) playerObj = view->playerObj;
    if (SceneObject* player = playerObj.get()) {
        InputComponent = player->get<InputControl>();
        FPSPlayerComponent = player->get<FPSPlayer>();
    }
    // The look alone turns the rig; a body on it must not spin it.
    if (RigidBody* body = object().get<RigidBody>()) body->setFreezeRotation(true);
    // The rig starts level in its parent, so its world yaw is the parent's yaw; it also survives the
    // hub lifting the rig out of the player's template.
    originalRotation = angleAxis(quatToEuler(transform().rotation()).y, kWorldUp);
    sensitivityAmt = sensitivity;
    TouchControls& controls = engine().controls();
    if (controls.cursorLockAllowed()) controls.setCursorVisible(false);
}

void SmoothMouseLook::onFrame() {
    const Time& t = time();
    TouchControls& controls = engine().controls();
    // A time scale of 0 has to leave here, since the smoothing below divides by it. Such a frame
    // also frees the cursor and keeps the angles and the rig as they were.
    if (t.timeScale() <= 0.0f || t.smoothFrameTime() <= 0.0f || t.frameTime() <= 0.0f) {
        controls.setCursorLocked(false);
        controls.setCursorVisible(true);
        return;
    }
    controls.setCursorLocked(true);
    controls.setCursorVisible(false);

    const float previousX = rotationX;
    float stepX = 0.0f;
    float stepY = 0.0f;
    if (!dzAiming) {
        if (const InputControl* input = InputComponent.get()) {
            // The time scale slows the turn along with the game: an axis of 2 at sensitivity 4
            // gives 8 degrees at full speed and 4 at a time scale of 0.5.
            stepX = input->lookX * sensitivityAmt * t.timeScale();
            stepY = input->lookY * sensitivityAmt * t.timeScale();
            if (invertVerticalLook) stepY = -stepY;
        }
    }
    rotationX += stepX;
    rotationY += stepY;

    // Recoil that would push the view past a limit is folded into the look at once, so the clamp
    // below takes it instead of leaving it pending.
    if (maximumY - stepY < recoilY) {
        rotationY += recoilY;
        recoilY = 0.0f;
    }
    if (maximumX - stepX < recoilX) {
        rotationX += recoilX;
        recoilX = 0.0f;
    }

    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    // The limits are shifted by the pending recoil so that the sum keeps to them: with limits of
    // ±85 and a recoil of 5, the pitch is held within -90 to 80, and pitch plus recoil within ±85.
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = angleAxis(rotationX + recoilX, kWorldUp);
    yQuaternion = angleAxis(rotationY + recoilY, kWorldLeft);
    // Taking the shortest way round keeps a yaw that wraps at its limit from showing up as a turn
    // of a full circle. Recoil still pending is not counted.
    horizontalDelta = deltaAngle(previousX, rotationX);

    if (thirdPerson) return;
    const glm::quat target = originalRotation * xQuaternion * yQuaternion;
    Transform& rig = transform();
    glm::quat turned = target;
    if (static_cast<float>(t.now()) >= playerMovedTime + kSnapSeconds) {
        // Dividing by the time scale turns game time into real time, so slow motion does not make
        // the view lag: a 1/60 s frame at a smoothSpeed of 0.35 covers 35% of the remaining turn.
        turned = slerp(rig.rotation(), target, smoothSpeed * t.smoothFrameTime() * 60.0f / t.timeScale());
    }
    // Blending between two rotations of yaw and pitch can bring in some roll, so only pitch and
    // yaw are written back.
    const glm::vec3 angles = quatToEuler(turned);
    rig.setRotation(eulerToQuat({angles.x, angles.y, 0.0f}));
}

void SmoothMouseLook::listFields(FieldVisitor& f) const {
    f.field("InputComponent", InputComponent);
    f.field("playerObj", playerObj);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("sensitivity", sensitivity);
    f.field("sensitivityAmt", sensitivityAmt);
    f.field("minimumX", minimumX);
    f.field("maximumX", maximumX);
    f.field("minimumY", minimumY);
    f.field("maximumY", maximumY);
    f.field("rotationX", rotationX);
    f.field("rotationY", rotationY);
    f.field("inputY", inputY);
    f.field("horizontalDelta", horizontalDelta);
    f.field("smoothSpeed", smoothSpeed);
    f.field("playerMovedTime", playerMovedTime);
    f.field("myTransform", myTransform);
    f.field("recoilX", recoilX);
    f.field("recoilY", recoilY);
    f.field("dzAiming", dzAiming);
    f.field("invertVerticalLook", invertVerticalLook);
    f.field("thirdPerson", thirdPerson);
    f.field("tpIdleCamRotate", tpIdleCamRotate);
}

}  // namespace precinct
