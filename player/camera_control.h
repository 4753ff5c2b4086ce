#pragma once
// The view camera, on the main camera: places the rig every frame. It follows the body with a
// smoothed position, lowers the eye for crouching and prone, adds head-bob, strafe and lean roll and a
// landing dip, and, when allowed, switches to an orbiting third-person view.
//
// The rig is the main camera's parent; the look turns it, this component places it. The rig is not
// a child of the body (the walker turns the body to the rig's yaw), so it follows the body by
// position every frame. In first person the main camera sits at the rig's origin and carries only
// the view's bob, lean and strafe roll as its local rotation. In third person either the rig (follow:
// the body turns with the view) or the main camera alone (free orbit) is placed on the orbit.
//
// Frame order: runs after the walker and the look, which it reads, because the play scene's builder
// creates the player body, then the rig, then the main camera, and frame calls run in creation order.
// Nothing here runs while the time scale, the frame time or the smoothed frame time is 0.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/layers.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"

namespace precinct {

class Animator;
class CamAndWeapAnims;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class Transform;
class WeaponBehavior;
class WorldRecenter;

class CameraControl : public Component {
public:
    ObjectHandle gun;
    ObjectHandle playerObj;  // scene-set
    ObjectHandle weaponObj;  // the weapon root
    ObjectHandle myTransform;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<Ironsights> IronsightsComponent;
    Handle<SmoothMouseLook> MouseLookComponent;
    Handle<WorldRecenter> WorldRecenterComponent;  // optional
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    Handle<GunSway> GunSwayComponent;
    Handle<CamAndWeapAnims> CamAndWeapAnimsComponent;
    Handle<Component> AnimationComponent;
    Handle<Animator> AnimatorComponent;
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;
    ObjectHandle PlayerCharacterObj;
    Handle<Component> PlayerCharacterComponent;
    bool constantLooking = false;
    glm::vec3 CameraAnglesAnim{0.0f};
    glm::vec3 bobAngles{0.0f};
    glm::vec3 tempCamAngles{0.0f};
    float deltaAmt = 0.0f;
    float returnSpeedAmt = 4.0f;

    // --- Landing dip ---
    bool landState = false;
    float landStartTime = 0.0f;
    float landTime = 0.35f;
    float landAmt = 1.0f;
    float landValue = 0.0f;
    float gunDown = 0.0f;

    float dampOriginX = 0.0f;
    float dampOriginY = 0.0f;
    bool allowThirdPerson = true;
    bool allowFirstPerson = true;
    bool thirdPersonActive = false;
    glm::vec3 dampVel{0.0f};
    float camSmoothSpeed = 0.075f;  // position smoothing time; the walker shortens it on step-ups
    float lerpSpeedAmt = 0.0f;
    ObjectHandle playerObjTransform;
    ObjectHandle mainCameraTransform;
    float movingTime = 0.0f;  // the rig snaps while now < movingTime + 0.75
    glm::vec3 targetPos{1.0f};
    glm::vec3 targetPos2{0.0f};
    glm::vec3 camPos{0.0f};
    glm::vec3 tempLerpPos{1.0f};
    float rollAmt = 0.0f;
    float lookRollAmt = 0.0f;

    // --- Third person ---
    float horizontalRotateSpeed = 5.0f;
    float verticalRotateSpeed = 5.0f;
    glm::vec2 offset{0.0f};  // shoulder offset
    glm::vec2 offsetAmt{0.0f};
    float minZoom = 1.45f;
    float maxZoom = 10.0f;
    float vertical = 0.0f;  // orbit angles
    float horizontal = 0.0f;
    float verticalMin = -25.0f;
    float verticalMax = 85.0f;
    bool angleState = false;
    bool tpState = false;  // third-person set-up done
    float tpPressTime = 0.0f;
    bool tpPressState = true;
    bool rotating = false;
    bool idleRotating = false;
    bool rotated = false;
    float zoomDistance = 0.0f;
    float previousZoomDist = 0.0f;
    bool zoomState = false;
    float sphereSizeTpCol = 0.3f;
    float rayTestPadding = -0.5f;
    float smoothedDistance = 0.0f;
    float targetDistance = 0.0f;
    float currentDistance = 0.0f;
    Hit hit;
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
    glm::quat camRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool tpSwitching = false;
    bool tpScopeState = false;
    float fpZoomHeadHeight = 1.27f;
    float tpModeSwitchZoomDist = 0.65f;
    float distanceVelocity = 0.0f;
    float dampVelocity = 0.0f;
    float dampOrg = 0.0f;  // smoothed eye height
    float stancePos = 0.0f;
    float stancePosAmt = 0.0f;
    bool viewUnderwater = false;             // set by water volumes
    LayerMask clipMask = kDefaultQueryMask;  // scene-set

    // Frames a press of "Toggle Camera" may last and still count as a tap.
    static constexpr float kTapFrames = 30.0f;
    // Holding "Toggle Camera" this long, seconds, orbits the camera freely.
    static constexpr float kOrbitHoldSeconds = 0.2f;
    // Falls at least this long, metres, re-arm the landing dip.
    static constexpr float kDipFallDistance = 1.25f;
    // The rig snaps to the body for this long after `movingTime`, seconds.
    static constexpr float kSnapSeconds = 0.75f;

    static float ClampAngle(float angle, float min, float max);
    // How far the third-person camera pulls in along `direction` from `target`: a sphere of
    // `sphereSizeTpCol` cast `zoomDistance` against `clipMask` (triggers ignored) that strikes anything
    // tagged neither "Usable" nor "NoHitMark" gives hit distance - `zoomDistance` + `rayTestPadding`;
    // otherwise 0. The hit is kept in `hit`.
    float AdjustLineOfSight(glm::vec3 target, glm::vec3 direction);

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

private:
    void readViewSwitch(const InputControl& input, const FPSPlayer* hub);
    void readScopedZoom(const FPSPlayer* hub);
    void firstPersonRotation(const FPSRigidBodyWalker& walker, const Ironsights* aim);
    void landingDip(const FPSRigidBodyWalker& walker, const FPSPlayer* hub, Ironsights* aim);
    void thirdPersonView(SceneObject& body, const FPSRigidBodyWalker& walker, const FPSPlayer* hub,
                         Ironsights* aim);
    bool playerIdle(const FPSPlayer* hub) const;
    void placeOnOrbit(Transform& placed, glm::vec3 bodyUp);
    void returnToFirstPerson();

    ObjectHandle rig_;  // the main camera's parent, found at start
};

}  // namespace precinct
