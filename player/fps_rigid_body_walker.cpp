#include "player/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/smoothing.h"
#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"
#include "world/play_audio_at_pos.h"

namespace precinct {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// The capsule height the camera heights and probe sizes were tuned for; taller or shorter bodies
// scale the stance speeds and the jump by their difference from it.
constexpr float kReferenceBodyHeight = 2.24f;
// The player's own sounds play at the listener: flat, at full pitch, audible across the map.
constexpr float kOwnSoundBlend = 0.0f;
constexpr float kOwnSoundMinDistance = 1.0f;
constexpr float kOwnSoundMaxDistance = 500.0f;
// Looking up further than this while prone, degrees, stops forward crawling.
constexpr float kProneLookUpLimit = 25.0f;
// Yaw differences below this, degrees, leave the body's facing alone.
constexpr float kFacingTolerance = 1e-3f;

float signOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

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

// What one physics step works with.
struct FPSRigidBodyWalker::Step {
    Controls in;
    PhysicsWorld& physics;
    RigidBody& body;
    CapsuleCollider& capsule;
    FPSPlayer* hub;
    WeaponBehavior* weapon;
    float now;
    float dt;
    glm::vec3 up;  // the player's up
};

bool FPSRigidBodyWalker::alive() const {
    const FPSPlayer* hub = FPSPlayerComponent.get();
    return !hub || hub->hitPoints >= 1.0f;
}

void FPSRigidBodyWalker::playAtCamera(const ClipRef& clip) {
    if (!clip) return;
    const SceneObject* camera = mainCamTransform.get();
    const glm::vec3 at = camera ? camera->transform.position() : transform().position();
    PlayAudioAtPos::PlayClipAt(scene(), clip, at, 1.0f, kOwnSoundBlend, 1.0f, kOwnSoundMinDistance,
                               kOwnSoundMaxDistance);
}

void FPSRigidBodyWalker::triggerCamera(std::string_view trigger) {
    if (Animator* animator = CameraAnimatorComponent.get()) {
        animator->speed = 1.0f;
        animator->setTrigger(trigger);
    }
}

void FPSRigidBodyWalker::playPivotJump() {
    if (const Ironsights* aim = aim_.get())
        if (WeaponPivot* pivot = aim->WeaponPivotComponent.get()) pivot->PlayJumpAnim();
}

void FPSRigidBodyWalker::playPivotLand() {
    if (const Ironsights* aim = aim_.get())
        if (WeaponPivot* pivot = aim->WeaponPivotComponent.get()) pivot->PlayLandAnim();
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    if (fallDamageMultiplier <= 0.0f) return;
    if (FPSPlayer* hub = FPSPlayerComponent.get())
        hub->ApplyDamage(fallDamageMultiplier * fallDistance, nullptr, false);
}

void FPSRigidBodyWalker::onEnable() {
    myTransform = object();
    RigidbodyComponent = object().get<RigidBody>();
    if (RigidBody* body = RigidbodyComponent.get()) {
        body->setFreezeRotation(true);
        body->setUseGravity(true);
    }
    capsule = object().get<CapsuleCollider>();
    if (const SceneObject* lean = leanObj.get()) leanCol = lean->get<CapsuleCollider>();
    sphereCol = object().get<SphereCollider>();
}

void FPSRigidBodyWalker::onStart() {
    if (const SceneObject* rig = CameraObj.get()) {
        SmoothMouseLookComponent = rig->get<SmoothMouseLook>();
        FootstepsComponent = rig->get<Footsteps>();
    }
    FPSPlayerComponent = object().get<FPSPlayer>();
    InputComponent = object().get<InputControl>();
    aim_ = object().get<Ironsights>();
    if (Camera* camera = mainCamera(scene())) {
        mainCamTransform = camera->object();
        CameraControlComponent = camera->object().get<CameraControl>();
        CameraAnimatorComponent = camera->object().get<Animator>();
    }
    if (const CameraControl* view = CameraControlComponent.get()) cameraSmoothSpeedAmt = view->camSmoothSpeed;
    upVec = kWorldUp;
    myUpVec = transform().up();

    backwardSpeedPercentage = clamp01(backwardSpeedPercentage);
    crouchSpeedPercentage = clamp01(crouchSpeedPercentage);
    proneSpeedPercentage = clamp01(proneSpeedPercentage);
    strafeSpeedPercentage = clamp01(strafeSpeedPercentage);
    zoomSpeedPercentage = clamp01(zoomSpeedPercentage);

    staminaForSprintAmt = staminaForSprint;
    moveSpeedMult = 1.0f;
    if (CapsuleCollider* col = capsule.get()) {
        col->setHeight(standingCapsuleheight);
        const float height = col->height();
        playerHeightMod = standingCapsuleheight - kReferenceBodyHeight;
        capsuleCheckRadius = col->radius() * 0.9f;
        if (CapsuleCollider* lean = leanCol.get()) lean->setRadius(capsuleCheckRadius);
        capsuleCastHeight = height * 0.45f;
        rayCastHeight = height * 1.3f;
        jumpSpeed = jumpSpeed / (1.0f - playerHeightMod / height);
        playerPhysicMaterial = col->material;
    }
    lowpos = transform().position().y;
    // The lean collider travels with the rig, beside and partly inside the body: it must never push
    // the body it belongs to.
    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        if (const CapsuleCollider* lean = leanCol.get()) {
            if (const CapsuleCollider* col = capsule.get()) physics->ignoreCollision(*lean, *col);
            if (const SphereCollider* head = sphereCol.get()) physics->ignoreCollision(*lean, *head);
        }
    switch (sprintMode) {
        case sprintType::hold:
            sprintDelay = 0.0f;
            break;
        case sprintType::toggle:
            sprintDelay = 999.0f;
            break;
        case sprintType::both:
            sprintDelay = 0.4f;
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Every frame

void FPSRigidBodyWalker::onFrame() {
    const Time& t = time();
    if (t.timeScale() <= 0.0f || t.frameTime() <= 0.0f) return;
    if (!capsule || !RigidbodyComponent) return;
    const Controls in(InputComponent.get());
    const float now = static_cast<float>(t.now());
    frameStances(in, now);
    frameJump(in, now);
}

void FPSRigidBodyWalker::frameStances(const Controls& in, float now) {
    CapsuleCollider& col = *capsule.get();
    Transform& me = transform();
    const glm::vec3 up = me.up();
    const glm::vec3 position = me.position();

    // The probes for standing up, from the capsule's lowest point.
    capsuleCheckRadius = col.radius() * 0.9f;
    const Bounds bounds = col.bounds();
    eyePos = position + up * ((position.y - bounds.min.y) + eyeHeight);
    const glm::vec3 foot{position.x, bounds.min.y, position.z};
    const glm::vec3 bottom = foot + up * (capsuleCheckRadius + 0.1f);
    const glm::vec3 standTop = bottom + up * (standingCapsuleheight - 0.1f - 2.0f * capsuleCheckRadius);
    const glm::vec3 crouchTop = bottom + up * (crouchingCapsuleHeight - 0.1f - 2.0f * capsuleCheckRadius);
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    const float checkRadius = capsuleCheckRadius * 0.9f;
    const auto clear = [&](glm::vec3 a, glm::vec3 b) {
        return !physics || !physics->checkCapsule(a, b, checkRadius, clipMask, QueryTriggers::Ignore);
    };
    const bool roomToStand = clear(position + up * 0.75f, standTop);
    const bool roomFromProne = clear(bottom, standTop);

    // The body faces where the rig looks, level.
    if (const SceneObject* rig = CameraObj.get()) {
        // Written only when it turned: a transform write makes the physics re-read the body.
        const float yaw = quatToEuler(rig->transform.rotation()).y;
        if (std::abs(deltaAngle(quatToEuler(me.rotation()).y, yaw)) > kFacingTolerance)
            me.setEulerAngles({0.0f, yaw, 0.0f});
    }

    if (allowCrouch) {
        if (!in.crouchHold || swimming || climbing) {
            crouchState = false;
            if ((sprintActive || climbing || swimming) && roomToStand) {
                crouched = false;
                camDampSpeed = 0.2f;
            }
        } else if (!crouchState) {
            crouchState = true;
            if (now > lastCrouchTime + crouchDelay) {
                if (!crouched && crouchRisen) {
                    if (!prone) {
                        crouched = true;
                        camDampSpeed = 0.1f;
                    } else if (clear(bottom, crouchTop)) {
                        crouched = true;
                        crouchRisen = false;
                        camDampSpeed = 0.15f;
                        prone = false;
                    }
                    lastCrouchTime = now;
                    lastProneTime = now;
                    sprintActive = false;
                } else if (roomToStand) {
                    crouched = false;
                    camDampSpeed = 0.2f;
                    lastCrouchTime = now;
                }
            }
        }
    }

    if (allowProne) {
        if (!in.proneHold || swimming || climbing || !grounded) {
            proneState = false;
            if ((sprintActive || climbing || swimming) && roomFromProne) {
                prone = false;
                camDampSpeed = 0.2f;
            }
        } else if (!proneState) {
            proneState = true;
            if (now > lastProneTime + proneDelay) {
                if (!prone) {
                    prone = true;
                    crouched = false;
                    camDampSpeed = 0.1f;
                    sprintActive = false;
                } else if (roomFromProne) {
                    prone = false;
                }
                lastProneTime = now;
                lastCrouchTime = now;
                crouchRisen = false;
                proneRisen = false;
            }
        }
    }

    // Jumping from a low stance stands up first; the jump itself waits out the anti-bunny-hop time.
    if (in.jumpHold && (crouched || prone) && roomFromProne) {
        crouched = false;
        prone = false;
        lastProneTime = now;
        lastCrouchTime = now;
        landStartTime = now;
    }

    float cameraHeight = 0.0f;
    if (const SceneObject* camera = mainCamTransform.get())
        cameraHeight = glm::dot(camera->transform.position() - position, up);
    if (cameraHeight > 0.95f * standingCamHeight) {
        camDampSpeed = 0.1f;
        if (!prone) proneRisen = true;
    }
    proneMove = moving && prone;
    if (cameraHeight > 0.5f * crouchingCamHeight && !crouchRisen) {
        camDampSpeed = 0.1f;
        crouchRisen = true;
    }

    moving = std::abs(inputY) > 0.15f || std::abs(inputX) > 0.15f;
    if (lowerMoveFriction && moving != frictionState) {
        // Sliding-free while moving, sticky while standing, whatever the ground's own friction.
        frictionState = moving;
        playerPhysicMaterial.frictionCombine = moving ? CombineMode::Minimum : CombineMode::Maximum;
        playerPhysicMaterial.staticFriction = moving ? 0.01f : 1.0f;
        playerPhysicMaterial.dynamicFriction = moving ? 0.01f : 1.0f;
        col.material = playerPhysicMaterial;
    }
}

void FPSRigidBodyWalker::frameJump(const Controls& in, float now) {
    if (!grounded) {
        if (now > airTime + 0.2f) landState = false;
        return;
    }
    const FPSPlayer* hub = FPSPlayerComponent.get();

    if (jumping && now > jumpTimer + 0.1f) {
        if (!inWater) {
            if (!landState) {
                playAtCamera(landfx);
                landState = true;
            }
            playPivotLand();
        }
        triggerCamera("CamLand");
        jumpBtn = false;
        jumpfxstate = true;
        jumping = false;
    }

    const WeaponBehavior* weapon = hub ? hub->WeaponBehaviorComponent.get() : nullptr;
    const bool zoomAllowsJump = !hub || !hub->zoomed || (weapon && weapon->canJumpZoom);
    if (allowJumping && in.jumpPress && zoomAllowsJump && jumpBtn && !crouched && !prone && !belowWater &&
        canWaterJump && !climbing && now > landStartTime + antiBunnyHopFactor && (!rayTooSteep || inWater)) {
        jumpTimer = now;
        if (jumpfxstate && hub) {
            playAtCamera(hub->jumpfx);
            jumpfxstate = false;
        }
        playPivotJump();
        triggerCamera("CamJump");
        const PhysicsWorld* physics = PhysicsWorld::of(engine());
        const float gravityY = physics ? physics->gravity().y : 0.0f;
        RigidbodyComponent->addForce(
            transform().up() * std::sqrt(std::max(0.0f, -2.0f * jumpSpeed * gravityY)),
            ForceMode::VelocityChange);
        jumping = true;
    }

    if (!in.jumpHold && now > landStartTime + antiBunnyHopFactor) jumpBtn = true;
}

// ---------------------------------------------------------------------------------------------
// Every physics step

void FPSRigidBodyWalker::onPhysicsStep() {
    const Time& t = time();
    if (t.timeScale() <= 0.0f) return;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    RigidBody* body = RigidbodyComponent.get();
    CapsuleCollider* col = capsule.get();
    if (!physics || !body || !col) return;
    FPSPlayer* hub = FPSPlayerComponent.get();
    WeaponBehaviorComponent = hub ? hub->WeaponBehaviorComponent : Handle<WeaponBehavior>();
    Step s{Controls(InputComponent.get()),
           *physics,
           *body,
           *col,
           hub,
           WeaponBehaviorComponent.get(),
           static_cast<float>(t.now()),
           t.frameTime(),
           transform().up()};

    stepProbes(s);
    if (!hub || hub->hitPoints > 1.0f) stepInput(s);
    stepLowerWeapon(s);
    if (grounded) {
        stepUp(s);
        if (CameraControl* view = CameraControlComponent.get())
            view->camSmoothSpeed = s.now < lastStepTime + 0.3f ? 0.12f : cameraSmoothSpeedAmt;
        airTimeState = true;
        stepLanding(s);
        if (allowSprinting) stepSprintControl(s);
        stepSprintCancel(s);
        stepStaminaAndSpeed(s);
        if (time().levelTime() > 0.5) {
            stepCapsuleHeight(s);
            stepLean(s);
        }
    } else {
        stepAirborne(s);
    }
    stepClimbSwimSpeed(s);
    stepDrowning(s);
    stepGroundCheck(s);
    stepSlope(s);
    stepMove(s);
    stepGravity(s);

    glm::vec3 v = body->velocity();
    if (v.y > verticalSpeedLimit) {
        v.y = verticalSpeedLimit;
        body->setVelocity(v);
    }
}

void FPSRigidBodyWalker::stepProbes(Step& s) {
    const glm::vec3 position = transform().position();
    const float height = s.capsule.height();
    p1 = position;
    float probeFactor = 0.25f;
    if (!prone) {
        p2 = p1 + s.up * height * 0.45f;
        capsuleCastDist = playerHeightMod * 0.2f + 0.5f;
        sweepBase = position - s.up * capsuleCheckRadius * 0.3f;
        probeFactor = crouched ? 0.5f : 0.75f;
    } else {
        p2 = p1 + s.up * height * 0.4f;
        capsuleCastDist = capsuleCheckRadius * 0.25f;
        sweepBase = position;
    }
    sweepHeight = position + s.up * capsuleCheckRadius * probeFactor;
    velocity = s.body.velocity();
}

void FPSRigidBodyWalker::stepInput(Step& s) {
    const Controls& in = s.in;
    const SmoothMouseLook* look = SmoothMouseLookComponent.get();
    const bool proneLookingUp = prone && look && look->inputY > kProneLookUpLimit;
    const float forward = std::abs(in.moveY) > in.deadzone ? in.moveY : 0.0f;

    checkDirection =
        transform().transformDirection({in.moveX * limitStrafeSpeed, 0.0f, in.moveY * limitStrafeSpeed});
    const bool wallAhead = s.physics.capsuleCast(sweepBase, sweepHeight, capsuleCheckRadius * 0.45f,
                                                 checkDirection, hit2, capsuleCastDist, clipMask);
    if (wallAhead && !climbing) {
        const Collider* wall = hit2.collider.get();
        if (!hit2.body && (grounded || s.now < airTime + 0.5f) && wall && !wall->isTrigger()) {
            // Pressing into a solid wall: only backing off moves, and at once.
            inputY = in.moveY < -in.deadzone ? in.moveY : 0.0f;
            if (proneLookingUp) inputY = 0.0f;
            InputYLerpSpeed = 128.0f;
        } else {
            inputY = proneLookingUp ? 0.0f : forward;
        }
    } else {
        if (!sprintActive) {
            inputY = forward;
            if (proneLookingUp) {
                inputY = 0.0f;
                inputYSmoothed = 0.0f;
            }
        } else if (forwardSprintOnly) {
            inputY = 1.0f;
        } else {
            const float target = forward != 0.0f ? signOf(forward) : 0.0f;
            inputY = lerp(inputY, target, InputYLerpSpeed * s.dt);
        }
        InputYLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    }

    InputXLerpSpeed = swimming ? 3.0f : InputLerpSpeed;
    if (!sprintActive) {
        inputX = in.moveX;
        if (proneLookingUp) {
            inputX = 0.0f;
            inputXSmoothed = 0.0f;
        }
    } else {
        inputX = std::abs(in.moveX) > 0.4f ? signOf(in.moveX) : 0.0f;
    }

    if (s.hub && s.hub->restarting) {
        inputX = 0.0f;
        inputY = 0.0f;
    }
    inputXSmoothed = lerp(inputXSmoothed, inputX, InputXLerpSpeed * s.dt);
    inputYSmoothed = lerp(inputYSmoothed, inputY, InputYLerpSpeed * s.dt);
}

void FPSRigidBodyWalker::stepLowerWeapon(Step& s) {
    hideWeapon = (holdingBreath && lowerGunForSwim) || (climbing && lowerGunForClimb) ||
                 (holdingObject && lowerGunForHold);
    if (!hideWeapon) {
        hideState = false;
        return;
    }
    if (hideState) return;
    hideState = true;
    if (s.hub)
        if (PlayerWeapons* weapons = s.hub->PlayerWeaponsComponent.get()) {
            weapons->pullGrenadeState = false;
            weapons->offhandThrowActive = false;
            weapons->grenadeThrownState = false;
        }
    if (s.weapon) s.weapon->CancelWeaponPull(true);
}

void FPSRigidBodyWalker::stepUp(Step& s) {
    if (crouched) {
        lastStepTime = s.now - 0.4f;
        return;
    }
    const float radius = s.capsule.radius();
    stepDist = radius * 1.6f;
    const glm::vec3 position = transform().position();
    const glm::vec3 foot{position.x, s.capsule.bounds().min.y, position.z};
    if (!s.physics.raycast(foot + s.up * 0.7f * radius, checkDirection, stepHit, stepDist, clipMask)) return;
    const glm::vec3 upper = foot + s.up * maxStepHeight;
    if (s.now <= lastStepTime + stepDelay || stepHit.body || angleBetween(stepHit.normal, s.up) <= 85.0f ||
        s.physics.raycast(upper, checkDirection, stepDist, clipMask))
        return;
    if (!s.physics.raycast(upper + checkDirection * stepDist, -s.up, stepHit2, maxStepHeight, clipMask))
        return;
    const float rise = maxStepHeight - stepHit2.distance;
    if (rise > 0.9f * radius) {
        transform().setPosition(position + s.up * rise * 0.5f);
        lastStepTime = s.now;
    }
}

void FPSRigidBodyWalker::stepLanding(Step& s) {
    if (!falling) return;
    fallingDistance = 0.0f;
    landStartTime = s.now;
    const float height = transform().position().y;
    if (fallStartLevel - height > 2.0f) {
        if (!inWater && !landState) {
            playAtCamera(landfx);
            landState = true;
        }
        playPivotLand();
        triggerCamera("CamLand");
    }
    if (height < fallStartLevel - fallDamageThreshold && !inWater)
        CalculateFallingDamage(fallStartLevel - height);
    falling = false;
}

void FPSRigidBodyWalker::stepSprintControl(Step& s) {
    const float delay = sprintDelay * time().timeScale();
    const bool movementInput = inputY != 0.0f || (!forwardSprintOnly && inputX != 0.0f);
    if (movementInput) {
        if (!s.in.sprintHold) {
            if (!sprintEndState) {
                sprintEnd = s.now;
                sprintEndState = true;
                sprintStartState = false;
                if (s.now - sprintStart > delay) sprintActive = false;  // a hold ends on release
            }
        } else if (!sprintStartState) {
            sprintStart = s.now;
            sprintStartState = true;
            sprintEndState = false;
            if (sprintEnd - s.now < delay) sprintActive = !sprintActive;
        }
    } else if (!s.in.sprintHold) {
        sprintActive = false;
    }
}

void FPSRigidBodyWalker::stepSprintCancel(Step& s) {
    const Controls& in = s.in;
    const bool zoomed = s.hub && s.hub->zoomed;
    const bool staminaEmpty = limitedSprint && staminaForSprintAmt <= 0.0f;
    if (in.fireHold || (in.zoomHold && s.weapon && s.weapon->canZoom && sprintActive) ||
        (zoomed && in.fireHold) || (forwardSprintOnly && inputX != 0.0f && inputY == 0.0f) ||
        (forwardSprintOnly && (in.moveY <= 0.0f || inputY < 0.0f)) || (jumping && jumpCancelsSprint) ||
        swimming || climbing || (s.weapon && s.weapon->meleeActive) || staminaEmpty) {
        sprintActive = false;
        cancelSprint = true;
    }
    if (sprintActive && in.reloadPress && !sprintReload && s.weapon && s.weapon->CheckForReload()) {
        sprintActive = false;
        s.weapon->CheckForReload();
    }

    if (staminaEmpty) {
        staminaDepleted = true;
        if (catchBreathSound && !breathFxState) {
            if (s.hub) playAtCamera(s.hub->catchBreath);
            breathFxState = true;
        }
    } else {
        breathFxState = false;
    }
    if (cancelSprint && !sprintActive && !in.zoomHold) cancelSprint = false;
}

void FPSRigidBodyWalker::stepStaminaAndSpeed(Step& s) {
    const bool forwardInput = forwardSprintOnly ? inputY > 0.0f : (inputY != 0.0f || inputX != 0.0f);
    canRun = forwardInput && sprintActive && !crouched && !prone && !cancelSprint && grounded;
    if (canRun) {
        if (s.hub) s.hub->zoomed = false;
        if (limitedSprint) staminaForSprintAmt = std::max(0.0f, staminaForSprintAmt - s.dt);
        sprintStopState = false;
    } else {
        if (!sprintStopState) {
            sprintStopTime = s.now;
            sprintStopState = true;
        }
        if (!sprintRegenWait || !staminaDepleted)
            staminaForSprintAmt = std::min(staminaForSprintAmt + s.dt, staminaForSprint);
        if (staminaDepleted && sprintRegenWait && s.now > sprintStopTime + sprintRegenTime)
            staminaForSprintAmt = staminaForSprint;
        if (staminaForSprintAmt >= staminaForSprint) staminaDepleted = false;
    }

    const float target = canRun ? sprintSpeed : (swimming ? swimSpeed : walkSpeed * moveSpeedMult);
    if (std::abs(speed - target) > 0.1f) speed = moveTowards(speed, target, (canRun ? 12.0f : 16.0f) * s.dt);

    const float ramp = s.dt;  // every factor moves 1 per second
    zoomSpeedAmt = moveTowards(zoomSpeedAmt, zoomSpeed ? zoomSpeedPercentage : 1.0f, ramp);
    const bool low = midPos < standingCamHeight;
    crouchSpeedAmt = moveTowards(crouchSpeedAmt, crouched || low ? crouchSpeedPercentage : 1.0f, ramp);
    proneSpeedAmt = moveTowards(proneSpeedAmt, prone && low ? proneSpeedPercentage : 1.0f, ramp);
    speedAmtY = moveTowards(speedAmtY, inputY < 0.0f ? backwardSpeedPercentage : 1.0f, ramp);
    speedAmtX = moveTowards(speedAmtX, inputX != 0.0f && inputY == 0.0f ? strafeSpeedPercentage : 1.0f, ramp);
}

void FPSRigidBodyWalker::stepCapsuleHeight(Step& s) {
    const float k = playerHeightMod / kReferenceBodyHeight + 1.0f;
    const float height = s.capsule.height();
    float next = height;
    if (!crouched && !prone && alive()) {
        midPos = standingCamHeight;
        const CameraControl* view = CameraControlComponent.get();
        const float rate = view && view->thirdPersonActive ? k * 2.0f * 4.0f : k * 0.9f * 4.0f;
        next = std::min(height + rate * s.dt, standingCapsuleheight);
    } else if (crouched && !prone && alive()) {
        midPos = crouchingCamHeight;
        next = std::max(height - k * 4.0f * s.dt, crouchingCapsuleHeight);
    } else {
        midPos = proneCamHeight;
        next = crouchingCapsuleHeight / 1.15f;
    }
    // A new height rebuilds the shape, so only changes are written.
    if (next != height) s.capsule.setHeight(next);
}

void FPSRigidBodyWalker::stepLean(Step& s) {
    CapsuleCollider* lean = leanCol.get();
    if (!allowLeaning) {
        if (lean) lean->setEnabled(false);
        leanAmt = 0.0f;
        return;
    }
    if (leanDistance <= 0.0f) return;
    const glm::vec3 position = transform().position();
    const bool oneSide = s.in.leanLeftHold != s.in.leanRightHold;
    leanAmt = 0.0f;
    if (alive() && !sprintActive && !prone && grounded && oneSide) {
        if (!crouched) {
            leanFactorAmt = standLeanAmt;
            leanCheckPos = position + s.up * capsuleCheckRadius;
        } else {
            leanFactorAmt = crouchLeanAmt;
            leanCheckPos = position;
        }
        leanCheckPos2 = position + s.up * (s.capsule.height() * 0.5f - capsuleCheckRadius);
        const float side = s.in.leanLeftHold ? -1.0f : 1.0f;
        const float reach = leanDistance * leanFactorAmt;
        // Clear when nothing stands where the lean would put the head.
        if (!s.physics.capsuleCast(leanCheckPos, leanCheckPos2, capsuleCheckRadius * 0.8f,
                                   transform().right() * side, capHit, reach, clipMask))
            leanAmt = side * reach;
    }
    if (SphereCollider* head = sphereCol.get()) {
        glm::vec3 center = head->center();
        if (center.x != leanAmt) {
            center.x = leanAmt;
            head->setCenter(center);
        }
    }
    leanPos = smoothDamp(leanPos, leanAmt, leanVel, 0.1f, s.dt);
    if (lean) {
        lean->setEnabled(std::abs(leanAmt) > 0.1f);
        const float leanHeight = crouched ? 0.75f : 1.5f;
        if (lean->height() != leanHeight) lean->setHeight(leanHeight);
    }
}

void FPSRigidBodyWalker::stepAirborne(Step& s) {
    const float height = transform().position().y;
    if (airTimeState) {
        airTime = s.now;
        airTimeState = false;
    }
    fallingDistance = fallStartLevel - height;
    if (!falling) {
        falling = true;
        fallStartLevel = height;
    }
}

void FPSRigidBodyWalker::stepClimbSwimSpeed(Step& s) {
    if (!(climbing || swimming) || jumping) return;
    const SmoothMouseLook* look = SmoothMouseLookComponent.get();
    const float pitch = look ? look->inputY : 0.0f;
    if (s.in.moveY <= 0.1f) {
        verticalSpeedAmt = 0.0f;
    } else if (climbing) {
        verticalSpeedAmt = std::clamp(climbSpeed * 0.25f * (pitch / 48.0f) + 0.2f, -climbSpeed, climbSpeed);
    } else if (!belowWater) {
        verticalSpeedAmt = pitch < -55.0f ? 1.0f - swimSpeed * std::abs(pitch / 48.0f) : 0.0f;
    } else {
        verticalSpeedAmt = swimSpeed * pitch / 48.0f + 1.0f;
        Hit below;
        if (pitch <= -15.0f && s.physics.capsuleCast(p1, p2, capsuleCheckRadius * 0.9f, -s.up, below,
                                                     capsuleCastHeight * 1.2f, clipMask))
            verticalSpeedAmt = 0.0f;  // diving onto the bottom
    }
    s.body.setVelocity({velocity.x, verticalSpeedAmt, velocity.z});
}

void FPSRigidBodyWalker::stepDrowning(Step& s) {
    if (s.hub && s.hub->invulnerable) return;
    if (holdingBreath) {
        const float under = s.now - diveStartTime;
        if (under > holdBreathDuration / 1.5f) drowning = true;
        if (under > holdBreathDuration && s.now > drownStartTime + 1.75f) {
            drownStartTime = s.now;
            if (s.hub) s.hub->ApplyDamage(drownDamage, nullptr, false);
        }
    } else if (drowning) {
        if (s.hub) playAtCamera(s.hub->gasp);
        drowning = false;
    }
}

void FPSRigidBodyWalker::stepGroundCheck(Step& s) {
    groundHit_ = s.physics.capsuleCast(p1, p1 + s.up * s.capsule.radius() * 0.8f, capsuleCheckRadius * 0.9f,
                                       -s.up, capHit, capsuleCastHeight * 1.2f, clipMask);
    if (groundHit_ || climbing || swimming) {
        grounded = true;
    } else if (s.now > lastStepTime + 0.3f) {
        grounded = false;
    }
    if (!grounded || inWater || swimming) return;
    const Footsteps* steps = FootstepsComponent.get();
    if (!steps || !(groundHit_ || climbing)) return;
    const ClipRef* clip = &steps->dirtLand;
    if (!climbing)
        if (const SceneObject* ground = capHit.object()) {
            const std::string_view surface = ground->tag;
            if (surface == tag::kWater) {
                clip = &steps->waterLand;
            } else if (surface == tag::kWood) {
                clip = &steps->woodLand;
            } else if (surface == tag::kMetal) {
                clip = &steps->metalLand;
            } else if (surface == tag::kStone) {
                clip = &steps->stoneLand;
            }
        }
    if (*clip && *clip != landfx) landfx = *clip;
}

void FPSRigidBodyWalker::stepSlope(Step& s) {
    const glm::vec3 position = transform().position();
    if (!s.physics.raycast(position, -s.up, rayHit, rayCastHeight, clipMask)) return;
    if (angleBetween(rayHit.normal, upVec) > static_cast<float>(slopeLimit) && !inWater) {
        // Steep right here; walking on is allowed only where the ground ahead falls away.
        Hit ahead;
        const bool found = s.physics.raycast(position + safeNormalize(moveDirection) * capsuleCheckRadius,
                                             -s.up, ahead, rayCastHeight, clipMask);
        rayTooSteep = !(found && ahead.point.y < rayHit.point.y);
    } else {
        rayTooSteep = false;
    }
    if (Footsteps* steps = FootstepsComponent.get()) {
        const SceneObject* ground = rayHit.object();
        if (ground && steps->materialType != ground->tag) steps->materialType = ground->tag;
        const Terrain* terrain = ground ? ground->get<Terrain>() : nullptr;
        steps->onTerrain = terrain && terrain == Terrain::active(scene());
    }
}

void FPSRigidBodyWalker::stepMove(Step& s) {
    limitStrafeSpeed = std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;
    if (!(grounded || climbing || swimming || s.now < airTime + 0.45f)) return;
    if (!alive() || (s.hub && s.hub->restarting)) {
        if (SmoothMouseLook* look = SmoothMouseLookComponent.get()) look->setEnabled(false);
        return;
    }
    moveDirection = transform().transformDirection(
                        {inputXSmoothed * limitStrafeSpeed, 0.0f, inputYSmoothed * limitStrafeSpeed}) *
                    speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt;
    if (capsuleTooSteep && rayTooSteep && !climbing && !swimming) return;
    const float limit = static_cast<float>(maxVelocityChange);
    velocityChange = moveDirection - velocity;
    velocityChange.x = std::clamp(velocityChange.x, -limit, limit);
    velocityChange.z = std::clamp(velocityChange.z, -limit, limit);
    velocityChange.y = 0.0f;
    if (climbing) {
        if (inputY > 0.0f) velocityChange.y = verticalSpeedAmt;
        if (s.in.jumpHold) {
            velocityChange.y = 0.75f * climbSpeed;
            inputY = 1.0f;
        }
        if (s.in.crouchHold) {
            velocityChange.y = -0.75f * climbSpeed;
            inputY = -1.0f;
        }
    }
    s.body.addForce(velocityChange, ForceMode::VelocityChange);
}

void FPSRigidBodyWalker::stepGravity(Step& s) {
    if (climbing) {
        s.body.setUseGravity(false);
        return;
    }
    if (!swimming) {
        s.body.setUseGravity(true);
        // Twice the world's pull while walking, so the body stays on slopes and falls briskly.
        if (!((crouched || prone) && grounded)) s.body.addForce(s.physics.gravity() * s.body.mass());
        return;
    }
    s.body.setUseGravity(false);
    if (s.now > swimStartTime + 0.2f) {
        float target = 0.0f;
        bool still = false;
        if (s.in.jumpHold && belowWater) {
            target = 3.0f;
            if (holdingBreath) canWaterJump = false;
        } else if (s.in.crouchHold) {
            target = -3.0f;
        } else if (belowWater) {
            target = -0.2f;
        } else {
            still = true;  // floating at the surface
        }
        swimmingVerticalSpeed = still ? 0.0f : moveTowards(swimmingVerticalSpeed, target, 4.0f * s.dt);
        s.body.addForce(s.up * swimmingVerticalSpeed, ForceMode::VelocityChange);
    } else if (s.now < landStartTime + 0.3f && !groundHit_) {
        s.body.addForce(s.up * swimmingVerticalSpeed, ForceMode::VelocityChange);
    }
    if (!s.in.jumpHold) canWaterJump = true;
}

// ---------------------------------------------------------------------------------------------
// Contacts

RidablePlatform* FPSRigidBodyWalker::ridableOf(const Contact& contact) {
    return contact.object().getInParent<RidablePlatform>();
}

void FPSRigidBodyWalker::onContactEnter(const Contact& contact) {
    const CapsuleCollider* col = capsule.get();
    RidablePlatform* platform = ridableOf(contact);
    if (!col || !platform || playerParented) return;
    const float underfoot = col->bounds().min.y + capsuleCheckRadius;
    bool standingOn = false;
    for (const ContactPoint& point : contact.points)
        if (point.point.y < underfoot && angleBetween(point.normal, upVec) < 70.0f) standingOn = true;
    if (!standingOn) return;

    SceneObject& carrier = platform->object();
    object().setParent(&carrier);
    // A rig or third-person body already under the player moves with it; separate ones join it.
    if (SceneObject* rig = CameraObj.get(); rig && !rig->isChildOf(object())) {
        rig->setParent(&carrier);
        rig->transform.setLocalScale(glm::vec3(1.0f));
        rigParented_ = true;
    }
    if (SceneObject* character = PlayerCharacterObj.get(); character && !character->isChildOf(object())) {
        character->setParent(&carrier);
        characterParented_ = true;
    }
    playerParented = true;
    parentState = true;
}

void FPSRigidBodyWalker::onContactStay(const Contact& contact) {
    const CapsuleCollider* col = capsule.get();
    if (!col) return;
    const float bottom = col->bounds().min.y;
    bool steep = false;
    for (const ContactPoint& point : contact.points) {
        lowpos = std::min(lowpos, point.point.y);
        steep = steep || angleBetween(point.normal, upVec) > static_cast<float>(slopeLimit);
    }
    capsuleTooSteep = steep && !inWater && lowpos < bottom - 0.2f;
}

void FPSRigidBodyWalker::onContactExit(const Contact& contact) {
    if (playerParented && ridableOf(contact)) {
        const FPSPlayer* hub = FPSPlayerComponent.get();
        object().setParent(hub && hub->removeTemplateRoot ? nullptr : mainObj.get());
        if (SceneObject* rig = CameraObj.get(); rig && rigParented_) {
            rig->setParent(nullptr);
            rig->transform.setLocalScale(glm::vec3(1.0f));
        }
        if (SceneObject* character = PlayerCharacterObj.get(); character && characterParented_) {
            character->setParent(nullptr);
            character->transform.setLocalScale(glm::vec3(1.0f));
        }
        rigParented_ = false;
        characterParented_ = false;
        playerParented = false;
    }
    parentState = false;
    inWater = false;
    capsuleTooSteep = false;
    lowpos = transform().position().y;
}

}  // namespace precinct
