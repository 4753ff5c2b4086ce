#pragma once
// Private to the walker's source files: what the frame and the physics step both need.
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"

namespace precinct {
namespace walker_detail {

// The capsule height the camera heights and probe sizes were tuned for; taller or shorter bodies
// scale the stance speeds and the jump by their difference from it.
inline constexpr float kReferenceBodyHeight = 2.24f;

}  // namespace walker_detail

// This frame's controls, or all released when there is no input mapping.
struct FPSRigidBodyWalker::Controls {
    float moveX = 0.0f;
    float moveY = 0.0f;
    float deadzone = 0.0f;
    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;
    bool fireHold = false;
    bool zoomHold = false;
    bool reloadPress = false;
    bool leanLeftHold = false;
    bool leanRightHold = false;

    explicit Controls(const InputControl* input) {
        if (!input) return;
        moveX = input->moveX;
        moveY = input->moveY;
        deadzone = input->deadzone;
        jumpHold = input->jumpHold;
        jumpPress = input->jumpPress;
        crouchHold = input->crouchHold;
        proneHold = input->proneHold;
        sprintHold = input->sprintHold;
        fireHold = input->fireHold;
        zoomHold = input->zoomHold;
        reloadPress = input->reloadPress;
        leanLeftHold = input->leanLeftHold;
        leanRightHold = input->leanRightHold;
    }
};

}  // namespace precinct
