#pragma once
// The weapon pivot, on the object under the weapon root that carries the weapon models: it turns
// them relative to the view (back to neutral, sway leading, free aim) and plays their jump and
// landing animations. It holds the modes and state the hub and the aim component read, and plays the
// jump and landing animations; it has no per-frame work of its own (the play scene's weapons hang
// straight from the weapon root, which the gun sway turns).
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Animator;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;

class WeaponPivot : public Component {
public:
    // Collaborators. `playerObj` (the object tagged "Player"), its walker, this object's animator and
    // `childTransform` are found at start; the others are scene-set.
    Handle<GunSway> GunSwayComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<WeaponBehavior> WeaponBehaviorComponent;
    Handle<SmoothMouseLook> SmoothMouseLookComponent;
    Handle<InputControl> InputComponent;
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<Ironsights> IronsightsComponent;
    ObjectHandle playerObj;

    // Modes; which start on is scene set-up.
    bool noDeadzoneAiming = false;  // never use free aim
    bool deadzoneLooking = false;   // free aim is on
    bool deadzoneZooming = false;   // free aim only while aiming
    bool swayLeadingMode = false;   // the models lead the look input a little
    bool wasDeadzoneZooming = false;
    bool swayLeadingFollowCrosshair = true;  // in sway-leading mode the crosshair follows the weapon

    float verticalSpeed = 1.0f;  // free-aim gains
    float horizontalSpeed = 1.0f;
    float swayAmount = 1.0f;    // sway-leading gain
    float neutralSpeed = 0.2f;  // share of the offset removed per frame on the way back to neutral

    ObjectHandle pivot;            // scene-set: the point the models turn about
    ObjectHandle childTransform;   // the first child: carries the pitch, while this object carries the yaw
    float cameraParentYaw = 0.0f;  // the child's signed pitch, degrees
    glm::vec3 rotateAmtNeutral{0.0f};
    // Pitch, yaw and roll offsets, degrees, written only by the pivot's animation clips; the aim
    // component and the weapon read them.
    glm::vec3 animOffsetTarg{0.0f};
    glm::vec3 velocity2{0.0f};
    float velocity3 = 0.0f;
    Handle<Animator> PivotAnimatorComponent;  // this object's animator
    float y = 0.0f;  // this frame's pitch and yaw steps, and the accumulated offsets from the view
    float sumY = 0.0f;
    float x = 0.0f;
    float sumX = 0.0f;
    bool init = false;  // the centred mode has been set up
    // Why free aim was switched off, so it comes back by itself.
    bool dzSprintState = false, dzProneState = false, dzClimbState = false, dzAimState = false,
         dzZoomState = false;
    float swayAmt = 0.0f;         // the gun sway's scene value of `swayAmount`, kept at start
    float maxFreeAimFOV = 15.0f;  // zoom fields of view at or below this never use free aim

    void onStart() override;

    // Called by the walker on take-off and on landing: when the walker has `jumpingAnims` set they
    // fire the pivot animator's trigger "WeaponJump" or "WeaponLand"; otherwise, or without a
    // walker or an animator, nothing happens.
    void PlayJumpAnim();
    void PlayLandAnim();

private:
    void fireTrigger(const char* trigger);
};

}  // namespace precinct
