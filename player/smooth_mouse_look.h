#pragma once
// The look, on the camera rig (the main camera's parent): turns the look axes into yaw and pitch with
// limits, pending weapon recoil and smoothing. Nothing turns while the game is paused.
//
// In first person the look owns the rig's world rotation: yaw and pitch only, never roll (the view's
// roll lives on the main camera, under the rig). In third person it only accumulates the angles, which
// the view camera turns into its orbit.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class FPSPlayer;
class InputControl;

class SmoothMouseLook : public Component {
public:
    // Found at start through the view camera below the rig.
    Handle<InputControl> InputComponent;
    ObjectHandle playerObj;  // the view camera's player
    Handle<FPSPlayer> FPSPlayerComponent;
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;  // set from `sensitivity` at start; the aim component lowers it while zoomed
    // Limits, degrees. The yaw limits of ±360 wrap rather than stop the turn.
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;  // accumulated yaw, within [minimumX, maximumX]
    float rotationY = 0.0f;  // accumulated pitch; positive looks up; within the limits less `recoilY`
    glm::quat xQuaternion{1.0f, 0.0f, 0.0f, 0.0f};  // yaw about world up, recoil included
    glm::quat yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};  // pitch about world left, recoil included
    float inputY = 0.0f;                            // effective pitch including recoil, read by the walker
    float horizontalDelta = 0.0f;                   // shortest signed yaw change this frame, degrees
    float smoothSpeed = 0.35f;     // share of the remaining turn taken per 1/60 s of real time
    float playerMovedTime = 0.0f;  // the rig snaps instead of smoothing for 0.1 s after this
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};  // the yaw the rig had at start
    ObjectHandle myTransform;
    float recoilX = 0.0f;  // pending recoil, degrees, written by the weapons
    float recoilY = 0.0f;
    bool dzAiming = false;  // dead-zone aiming: the look input does not turn the view
    bool invertVerticalLook = false;
    bool thirdPerson = false;  // set by the view camera while it orbits; the rig is then left alone
    bool tpIdleCamRotate = false;

    // How long after `playerMovedTime` the rig snaps to the look, seconds.
    static constexpr float kSnapSeconds = 0.1f;

    // The look limit rule (see clampAngle in common/angles.h).
    static float ClampAngle(float angle, float min, float max);

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;
};

}  // namespace precinct
