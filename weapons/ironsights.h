#pragma once
// The aim component, on the player's root beside the hub: every frame it chooses the weapon's target
// position for the pose (hip, sights, block or backstab-ready, sprint, crouch, prone, idle), smooths
// the weapon towards it with the shot push-back, sets the field of view (hip, sprint, sights), picks
// the bob amounts the view camera and the weapon read, drives the bob animator and plays the sights
// sounds. It carries the flags and offsets other components share: the reload flag, the sway offsets
// written by the gun sway, the switch, climb and landing offsets and the roll settings.
//
// It only reacts to the hub's `zoomed`. Nothing moves in a frame whose time scale, frame time or
// smoothed frame time is 0, and in the level's first 0.3 s the weapon keeps the place the scene gave
// it. Without a `pivot` the weapon is not pitched (its parent is then the weapon root, which the gun
// sway turns).
#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class Animator;
class AudioSource;
class CamAndWeapAnims;
class Camera;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;
class WeaponPivot;

class Ironsights : public Component {
public:
    // How the zoom control aims: held down, toggled per press, or both (a tap toggles, a hold holds).
    enum class zoomType { hold, toggle, both };

    // Collaborators, found at start unless marked scene-set. Qualified: the field shares its
    // class's name.
    Handle<precinct::SmoothMouseLook> SmoothMouseLook;
    Handle<CamAndWeapAnims> CamAndWeapAnimsComponent;
    Handle<Animator> CamAndWeapAnimator;  // bools "Walking", "Sprinting", "Idle"
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<FPSRigidBodyWalker> FPSWalker;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    Handle<WeaponBehavior> WeaponBehaviorComponent;  // the weapon in hand, pointed by the arsenal
    Handle<WeaponPivot> WeaponPivotComponent;        // taken from the hub at start
    Handle<CameraControl> CameraControlComponent;
    // Scene-set; when left empty, start takes this object, the hub's arsenal, the main camera's parent
    // and the hub's weapon camera.
    ObjectHandle playerObj;  // the player root
    ObjectHandle weaponObj;  // the weapon root
    ObjectHandle CameraObj;  // the camera rig
    Handle<Camera>
        WeapCameraObj;    // optional: a camera that draws only the weapon, narrower by weaponCamFovDiff
    ObjectHandle gunObj;  // the weapon in hand (written by the arsenal)
    ObjectHandle gun;     // the object whose local position this component moves

    // Shot push-back along the weapon's z axis: target, current value, smoothing velocity.
    float zPosRecNext = 0.0f;
    float zPosRec = 0.0f;
    float recZDamp = 0.0f;
    glm::vec3 nextPos{0.0f};  // target and smoothed weapon position
    glm::vec3 newPos{0.0f};
    glm::vec3 dampVel{0.0f};
    glm::vec3 tempGunPos{0.0f};  // the position written to `gun`

    // Fields of view, degrees.
    float defaultFov = 75.0f;        // at the hip
    float sprintFov = 85.0f;         // sprinting
    float weaponCamFovDiff = 20.0f;  // the weapon camera is this much narrower than the main one
    float nextFov = 75.0f;
    float newFov = 75.0f;
    float FovSmoothSpeed = 0.15f;  // smoothing time, seconds: 0.18 at the hip, 0.09 aimed, every frame
    float dampFOV = 0.0f;

    bool dzAiming = false;  // free aim while aiming; written by the weapon pivot
    zoomType zoomMode = zoomType::both;
    ClipRef sightsUpSnd, sightsDownSnd;  // scene-set
    bool zoomSfxState = true;            // the sights-down sound has played; the next aim plays sights-up
    bool reloading = false;              // the one flag that says a reload is in progress

    // Camera bob scale per stance: position (x, y) and angles.
    glm::vec2 walkPositionBob{1.0f}, sprintPositionBob{1.0f}, crouchPositionBob{1.0f}, pronePositionBob{1.0f},
        zoomPositionBob{1.0f};
    glm::vec3 walkAngleBob{1.0f}, sprintAngleBob{1.0f}, crouchAngleBob{1.0f}, proneAngleBob{1.0f},
        zoomAngleBob{1.0f};
    // Bob animator speed per stance.
    float walkBobSpeed = 1.0f, sprintBobSpeed = 1.0f, crouchBobSpeed = 1.0f, proneBobSpeed = 1.0f,
          zoomBobSpeed = 1.0f, zoomBobSpeedCrouch = 1.0f;
    float swimBobSpeedFactor = 0.6f;  // bob factor in water
    float swimBobSpeedAmt = 0.0f;     // 1 out of water, else max(0.01, swimBobSpeedFactor)
    float moveInputAmt = 0.0f;        // smoothed movement input strength, 0..1
    float moveInputSpeed = 0.0f;      // raw movement input strength, 0..1

    // The bob scales in force; the view camera reads the camera ones.
    glm::vec2 camPositionBobAmt{0.0f};
    glm::vec3 camAngleBobAmt{0.0f};
    glm::vec3 weapPositionBobAmt{0.0f};
    glm::vec3 weapAngleBobAmt{0.0f};

    // View roll settings, read by the view camera.
    float sprintStrafeRoll = 2.0f;
    float walkStrafeRoll = 1.0f;
    float lookRoll = 1.0f;
    float btLookRoll = 1.0f;  // in bullet time
    float swimLookRoll = 1.0f;
    float rollReturnSpeed = 4.0f;
    float rollReturnSpeedSwim = 2.0f;

    float strafeSideAmt = 0.0f;          // sideways shift per unit of strafe input
    float horizontalGunPosAmt = -0.02f;  // hip x position: the weapon's hip x plus the sprint shift
    float sprintXPositionAmt = 0.0f;
    float gunup = 0.015f;     // extra height in the sprint pose, metres
    float yDampSpeed = 0.0f;  // smoothing time of x and y, seconds: target and current (1 per second)
    float yDampSpeedAmt = 0.0f;
    float zDampSpeed = 0.0f;  // smoothing time of z, seconds
    float bobMove = 0.0f;     // stance offsets in y and x
    float sideMove = 0.0f;
    float switchMove = 0.0f;  // lowering during a switch; written by the arsenal
    float climbMove = 0.0f;   // lowering while climbing; written by the weapon
    float jumpmove = 0.0f;    // jump and fall offset
    float jumpAmt = 0.0f;     // landing dip; written by the view camera
    float idleX = 0.0f;       // idle sway offsets
    float idleY = 0.0f;
    float side = 0.0f;  // sway offsets, written by the gun sway
    float raise = 0.0f;

    Handle<AudioSource> aSource;  // added to the player at start for the sights sounds
    ObjectHandle pivot;           // scene-set: the point the weapon is pitched about
    float pivotAmt = 0.0f;        // smoothed pitch of the weapon, degrees, and its velocity
    float dampVel2 = 0.0f;
    float rotateAmtNeutral = 0.0f;  // the pitch step applied this frame

    // The weapon keeps the scene's placement for this long after the level loads, seconds.
    static constexpr float kSettleSeconds = 0.3f;

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

    // Exactly the named bool of the bob animator is set: "Walking", "Sprinting" or "Idle".
    void PlayWalkingAnim();
    void PlaySprintingAnim();
    void PlayIdleAnim();

private:
    void positionStep(float dt, double now);
    void fovStep(float dt);
    void pushBackStep(double now);
    void standingPose();
    void movingPose();
    void placeWeapon(float smoothDt);
    void pitchWeapon(float smoothDt);
    void jumpStep(double now);
    void moveInputStep(float dt);
    bool aimedPoseApplies(double now) const;
    void aimedPose(float dt, float smoothDt);
    void hipPose(float dt, float smoothDt);
    void hipPosition();
    void hipBob(float dt, float smoothDt);
    void playSightsSound(const ClipRef& clip);
    void setAnimatorBools(bool walking, bool sprinting, bool idle);
    bool zoomed() const;
    bool lowStance() const;
    bool meleeOrEmpty() const;
    void stepAnimatorSpeed(float target, bool scaleByInput);

    Handle<Camera> mainCamera_;
};

}  // namespace precinct
