#pragma once
// The weapon root's orientation and sway, on the root the arsenal keeps at the camera: it gives the
// root the camera rig's angles plus lean roll and shot roll kick, and turns the view's turning speed
// into the aim component's `side` and `raise`, clamped to `swingAmt`: less while aiming (the sway is
// halved and the gain drops) and less again while running. Within 0.2 s (scaled) of the player being
// moved the offsets hold, so a teleport never throws the weapon. Enabling and disabling it is
// Component::setEnabled (the view camera turns it off in third person).
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class SmoothMouseLook;
class WeaponBehavior;

class GunSway : public Component {
public:
    // Found at start; the weapon is the hub's current one, taken every frame.
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<Ironsights> IronsightsComponent;
    Handle<WeaponBehavior> WeaponBehaviorComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    Handle<CameraControl> CameraControlComponent;
    ObjectHandle cameraObj;  // the camera rig: the main camera's parent
    ObjectHandle playerObj;

    float dampSpeed = 0.001f;  // smoothing time of the lagging look angles, seconds
    float dampVelocity1 = 0.0f;
    float dampVelocity2 = 0.0f;
    glm::vec3 targetRotation{0.0f};   // the rig's angles this frame, degrees
    glm::vec3 targetRotation2{0.0f};  // their lagging copy
    glm::vec3 tempEulerAngles{0.0f};  // the angles given to the root
    float localSide = 0.0f;           // sway offsets before the clamp to `swingAmt`
    float localRaise = 0.0f;
    float swingAmt = 0.035f;  // clamp of the sway offsets; recomputed every frame
    float swingSpeed = 9.0f;  // sway gain; recomputed every frame
    float swayAmount = 1.0f;  // overall sway scale; the weapon pivot overwrites it every frame
    float swayVal = 1.0f;     // `swayAmount`, halved while aiming
    float zAxis1 = 0.0f;      // the main camera's local roll this frame
    float zAxis2 = 0.0f;      // the rig's local roll this frame
    bool dzAiming = false;    // free aim: the sway follows the look input instead of the view's turning
    float zDampVel = 0.0f;
    float zDamp = 0.0f;  // smoothed roll kick, degrees

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

private:
    void swayLimits(const WeaponBehavior& w, bool zoomed);
    void swayOffsets(float dt);

    ObjectHandle mainCamera_;  // the main camera, whose local roll carries the lean
    Handle<SmoothMouseLook> look_;
};

}  // namespace precinct
