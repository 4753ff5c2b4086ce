#pragma once
// The player's movement: a rigid body with frozen rotation driven by velocity changes once per physics
// step. It owns the stances (standing, crouched, prone), sprint with a stamina budget, jumping,
// landing and fall damage, climbing and swimming movement, drowning, leaning, step-ups, the low
// friction while moving, riding moving platforms and the capsule's height. The hub, the view camera,
// footsteps, ladders, water and the weapons read its public state.
//
// Timing: the stances, the jump and the landing sound run every frame; probes, input filtering,
// sprint and stamina, speed, the capsule's height, lean, drowning, the ground check and the movement
// itself run every physics step. Nothing runs while the time scale (or, for the frame part, the frame
// time) is 0. The collaborators are reached through handles; an absent one is skipped.
#include <string_view>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"
#include "platform/physics/physics_material.h"

namespace precinct {

class Animator;
class CameraControl;
class CapsuleCollider;
class FPSPlayer;
class Footsteps;
class InputControl;
class Ironsights;
class RigidBody;
class SmoothMouseLook;
class SphereCollider;
class WeaponBehavior;

// The mark of what the body rides: moving platforms and elevators derive from it. Each new contact
// underfoot with an object that carries one parents the body (and the camera rig) to that object, so
// the platform's moves carry the player; the end of any of the body's contacts lets go.
class RidablePlatform : public Component {};

class FPSRigidBodyWalker : public Component {
public:
    enum class sprintType { hold, toggle, both };

    // --- Collaborators ---
    Handle<SmoothMouseLook> SmoothMouseLookComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<InputControl> InputComponent;
    Handle<Footsteps> FootstepsComponent;
    Handle<WeaponBehavior> WeaponBehaviorComponent;  // the hub's current weapon, every step
    ObjectHandle mainObj;  // scene-set: the parent to return to after riding a platform
    ObjectHandle weaponObj;
    ObjectHandle CameraObj;  // scene-set: the camera rig
    ObjectHandle myTransform;
    glm::vec3 upVec{0.0f, 1.0f, 0.0f};
    glm::vec3 myUpVec{0.0f, 1.0f, 0.0f};
    ObjectHandle mainCamTransform;
    Handle<Animator> CameraAnimatorComponent;
    Handle<CameraControl> CameraControlComponent;
    Handle<RigidBody> RigidbodyComponent;
    bool playerParented = false;
    ObjectHandle PlayerCharacterObj;  // the optional third-person body
    Handle<Component> PlayerCharacterComponent;

    // --- Input ---
    float inputXSmoothed = 0.0f;
    float inputYSmoothed = 0.0f;
    float inputX = 0.0f;  // strafe after the walker's own filtering
    float inputY = 0.0f;  // forward
    float InputYLerpSpeed = 0.0f;
    float InputXLerpSpeed = 0.0f;
    float InputLerpSpeed = 12.0f;

    // --- Speeds ---
    float walkSpeed = 4.0f;
    float sprintSpeed = 9.0f;
    float swimSpeed = 4.0f;
    float jumpSpeed = 4.0f;  // a jump height; rescaled at start
    float climbSpeed = 4.0f;
    float moveSpeedMult = 1.0f;  // bullet time raises it
    float limitStrafeSpeed = 1.0f;
    float diagonalStrafeAmt = 0.7071f;
    float backwardSpeedPercentage = 0.6f;
    float crouchSpeedPercentage = 0.55f;
    float crouchSpeedAmt = 1.0f;
    float proneSpeedPercentage = 0.45f;
    float proneSpeedAmt = 1.0f;
    float strafeSpeedPercentage = 0.8f;
    float speedAmtY = 1.0f;
    float speedAmtX = 1.0f;
    bool zoomSpeed = false;  // set by the aim component while zoomed
    float zoomSpeedPercentage = 0.6f;
    float zoomSpeedAmt = 1.0f;
    float speed = 0.0f;  // current ground speed

    // --- Sprint ---
    bool allowSprinting = true;
    sprintType sprintMode = sprintType::both;
    float sprintDelay = 0.4f;  // tap/hold threshold, set at start from the mode
    bool limitedSprint = true;
    bool sprintRegenWait = true;
    float sprintRegenTime = 3.0f;
    bool breathFxState = false;
    float staminaForSprint = 5.0f;  // seconds of sprint
    float staminaForSprintAmt = 5.0f;
    bool catchBreathSound = true;
    bool staminaDepleted = false;
    bool forwardSprintOnly = true;
    bool sprintReload = false;
    bool jumpCancelsSprint = false;

    bool allowProne = true;
    bool allowJumping = true;
    bool allowCrouch = true;
    bool allowLeaning = true;

    // --- Lean ---
    float leanDistance = 0.75f;
    float standLeanAmt = 1.0f;
    float crouchLeanAmt = 1.0f;
    float leanFactorAmt = 1.0f;
    ObjectHandle leanObj;  // scene-set: the collider that follows a lean
    Handle<CapsuleCollider> leanCol;
    float leanAmt = 0.0f;  // target: negative left, positive right
    float leanPos = 0.0f;  // smoothed, read by the view camera
    float leanVel = 0.0f;
    glm::vec3 leanCheckPos{0.0f};
    glm::vec3 leanCheckPos2{0.0f};
    bool leanState = false;

    bool lowerGunForClimb = true;
    bool lowerGunForSwim = true;
    bool lowerGunForHold = true;
    bool holdingObject = false;  // set by whatever carries a physics object
    float dropTime = 0.0f;
    bool hideWeapon = false;
    bool hideState = false;
    bool jumpingAnims = true;
    float holdBreathDuration = 15.0f;
    float drownDamage = 7.0f;
    int slopeLimit = 40;  // degrees

    // --- Step-up ---
    float maxStepHeight = 0.8f;
    float stepHeight = 0.17f;
    float stepDelay = 0.1f;
    float lastStepTime = -64.0f;
    float stepDist = 0.0f;
    float cameraSmoothSpeedAmt = 0.075f;  // the view camera's smoothing, copied at start
    Hit stepHit2;
    Hit stepHit;

    bool lowerMoveFriction = true;
    bool frictionState = false;
    float verticalSpeedLimit = 9.0f;  // cap on upward speed
    bool grounded = false;
    bool rayTooSteep = false;
    bool capsuleTooSteep = false;
    glm::vec3 velocity{0.0f};  // body velocity at the start of the step
    Handle<CapsuleCollider> capsule;
    Handle<SphereCollider> sphereCol;
    glm::vec3 sweepHeight{0.0f};
    glm::vec3 sweepBase{0.0f};
    bool parentState = false;

    // --- Water (the volumes set these) ---
    bool inWater = false;
    bool holdingBreath = false;
    bool belowWater = false;
    bool swimming = false;
    bool canWaterJump = true;
    float swimmingVerticalSpeed = 0.0f;
    float swimStartTime = 0.0f;
    float diveStartTime = 0.0f;
    bool drowning = false;
    float drownStartTime = 0.0f;

    // --- Air ---
    float airTime = 0.0f;
    bool airTimeState = false;
    float fallDamageThreshold = 2.0f;
    float fallDamageMultiplier = 5.5f;
    float fallStartLevel = 0.0f;
    float fallingDistance = 0.0f;
    bool falling = false;
    bool climbing = false;  // set by ladders
    bool noClimbingSfx = false;
    float verticalSpeedAmt = 4.0f;
    float antiBunnyHopFactor = 0.35f;  // shortest time from a landing to the next jump
    bool jumping = false;
    float jumpTimer = 0.0f;
    bool jumpfxstate = true;
    bool jumpBtn = true;
    float landStartTime = 0.0f;

    bool canRun = true;  // true while actually running
    bool sprintActive = false;
    bool sprintBtnState = false;
    float sprintStartTime = 0.0f;
    float sprintStart = -2.0f;
    float sprintEnd = 0.0f;
    bool sprintEndState = false;
    bool sprintStartState = false;
    bool cancelSprint = false;  // others set it to end a sprint
    float sprintStopTime = 0.0f;
    bool sprintStopState = true;

    // --- Stances ---
    float midPos = 0.9f;  // target camera height for the stance
    bool crouched = false;
    bool crouchRisen = false;
    bool crouchState = false;
    float lastCrouchTime = 0.0f;
    float crouchDelay = 0.57f;
    bool prone = false;
    bool proneRisen = false;
    bool proneState = false;
    bool proneMove = false;  // crawling
    float lastProneTime = 0.0f;
    float proneDelay = 0.8f;
    bool moving = false;
    float camDampSpeed = 0.0f;
    float lowpos = 0.0f;  // lowest foot contact height
    ClipRef landfx;       // landing sound of the surface underfoot
    bool landState = false;

    LayerMask clipMask = kDefaultQueryMask;  // scene-set: what blocks the body
    // The capsule's material as built; friction changes are written to the capsule's own material.
    PhysicsMaterial playerPhysicMaterial;
    Hit rayHit;
    Hit capHit;
    Hit hit2;
    glm::vec3 p1{0.0f};
    glm::vec3 p2{0.0f};
    float eyeHeight = -0.4f;  // from the capsule's top along the player's up
    glm::vec3 eyePos{0.0f};
    float standingCamHeight = 0.89f;
    float crouchingCamHeight = 0.45f;
    float proneCamHeight = -0.2f;
    float standingCapsuleheight = 2.0f;
    float crouchingCapsuleHeight = 1.25f;
    float capsuleCastHeight = 0.75f;
    float capsuleCastDist = 0.4f;
    float rayCastHeight = 2.6f;
    float playerHeightMod = 0.0f;
    float capsuleCheckRadius = 0.5f;
    glm::vec3 checkDirection{0.0f};
    glm::vec3 moveDirection{0.0f};
    glm::vec3 velocityChange{0.0f};
    int maxVelocityChange = 5;  // per-step cap
    glm::vec3 lastPosition{0.0f};

    // Hands the hub `fallDamageMultiplier` × `fallDistance` of damage.
    void CalculateFallingDamage(float fallDistance);

    void onEnable() override;
    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onContactEnter(const Contact& contact) override;
    void onContactStay(const Contact& contact) override;
    void onContactExit(const Contact& contact) override;

private:
    struct Controls;
    struct Step;

    bool alive() const;  // the hub's hit points are at least 1 (no hub counts as alive)
    void playAtCamera(const ClipRef& clip);
    void triggerCamera(std::string_view trigger);
    void playPivotJump();
    void playPivotLand();

    // Every frame.
    void frameStances(const Controls& in, float now);
    void frameJump(const Controls& in, float now);
    // Every physics step, in this order.
    void stepProbes(Step& s);
    void stepInput(Step& s);
    void stepLowerWeapon(Step& s);
    void stepUp(Step& s);
    void stepLanding(Step& s);
    void stepSprintControl(Step& s);
    void stepSprintCancel(Step& s);
    void stepStaminaAndSpeed(Step& s);
    void stepCapsuleHeight(Step& s);
    void stepLean(Step& s);
    void stepAirborne(Step& s);
    void stepClimbSwimSpeed(Step& s);
    void stepDrowning(Step& s);
    void stepGroundCheck(Step& s);
    void stepSlope(Step& s);
    void stepMove(Step& s);
    void stepGravity(Step& s);

    // The ridable platform the contact's object is part of, or null.
    static RidablePlatform* ridableOf(const Contact& contact);

    Handle<Ironsights> aim_;    // on this object: its pivot plays the jump and landing animations
    bool groundHit_ = false;    // the last ground check found something under the body
    bool rigParented_ = false;  // the rig was put under a platform with the body
    bool characterParented_ = false;
};

}  // namespace precinct
