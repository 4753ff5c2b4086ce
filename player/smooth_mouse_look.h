#pragma once
// The look, on the camera rig (the main camera's parent): turns the look axes into yaw and pitch with
// limits, pending weapon recoil and smoothing. Nothing turns while the game is paused.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class FPSPlayer;
class InputControl;

class SmoothMouseLook : public Component {
public:
    Handle<InputControl> InputComponent;
    ObjectHandle playerObj;  // the view camera's player
    Handle<FPSPlayer> FPSPlayerComponent;
    float sensitivity = 4.0f;
    float sensitivityAmt = 4.0f;  // the aim component lowers it while zoomed
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -85.0f;
    float maximumY = 85.0f;
    float rotationX = 0.0f;  // accumulated yaw
    float rotationY = 0.0f;  // accumulated pitch; positive looks up
    glm::quat xQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat yQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    float inputY = 0.0f;           // effective pitch including recoil, read by the walker
    float horizontalDelta = 0.0f;  // yaw change this frame
    float smoothSpeed = 0.35f;
    float playerMovedTime = 0.0f;  // the rig snaps instead of smoothing for 0.1 s after this
    glm::quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    ObjectHandle myTransform;
    float recoilX = 0.0f;  // pending recoil, written by the weapons
    float recoilY = 0.0f;
    bool dzAiming = false;  // dead-zone aiming: the look input does not turn the view
    bool invertVerticalLook = false;
    bool thirdPerson = false;
    bool tpIdleCamRotate = false;

    // The look limit rule (see clampAngle in common/angles.h).
    static float ClampAngle(float angle, float min, float max);

    void onStart() override;
    void onFrame() override;
};

}  // namespace precinct
