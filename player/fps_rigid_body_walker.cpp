/*
 * Sets the walker up and runs its per-frame half, in which input becomes stance changes, jumps and
 * landing effects. onEnable finds the colliders and freezes the body's rotation, and onStart then
 * derives probe sizes and the jump height from the capsule. Each frame, onFrame reads the controls
 * once and passes them first to frameStances, then to frameJump, so a jump is judged against the
 * stance just decided. The two share the stance flags and landStartTime, while grounded, inputX
 * and inputY are only read here. Stances are recorded as flags, with no change to the capsule's
 * height in the per-frame code.
 */
#include "player/fps_rigid_body_walker.h"

#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/smoothing.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker_internal.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"
#include "world/play_audio_at_pos.h"

namespace precinct {
namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// The player's own sounds play at the listener: flat, at full pitch, audible across the map.
constexpr float kOwnSoundBlend = 0.0f;
constexpr float kOwnSoundMinDistance = 1.0f;
constexpr float kOwnSoundMaxDistance = 500.0f;
// Yaw differences below this, degrees, leave the body's facing alone.
constexpr float kFacingTolerance = 1e-3f;

}  // namespace

bool FPSRigidBodyWalker::alive() const {
    const FPSPlayer* hub = FPSPlayerComponent.get();
    // The limit is one whole point, so a hub left with 0.5 hit points already counts as dead.
    return !hub || hub->hitPoints >= 1.0f;
}

void FPSRigidBodyWalker::playAtCamera(const ClipRef& clip) {
    // A surface or hub without a clip makes no sound. With no main camera the clip plays at the
    // player's own position instead.
    if (!clip) return;
    const SceneObject* camera = mainCamTransform.get();
    const glm::vec3 at = camera ? camera->transform.position() : transform().position();
    PlayAudioAtPos::PlayClipAt(clip, at, 1.0f, kOwnSoundBlend, 1.0f, kOwnSoundMinDistance,
                               kOwnSoundMaxDistance);
}

void FPSRigidBodyWalker::triggerCamera(std::string_view trigger) {
    if (Animator* animator = CameraAnimatorComponent.get()) {
        // The speed is put back to 1 first, so the triggered animation runs at its normal rate
        // whatever speed the animator was left with.
        animator->speed = 1.0f;
        animator->setTrigger(trigger);
    }
}

void FPSRigidBodyWalker::playPivotJump() {
    // The pivot is reached through the aim component on this object. If either is absent the jump
    // goes ahead without the animation.
    if (const Ironsights* aim = aim_.get())
        if (WeaponPivot* pivot = aim->WeaponPivotComponent.get()) pivot->PlayJumpAnim();
}

void FPSRigidBodyWalker::playPivotLand() {
    if (const Ironsights* aim = aim_.get())
        if (WeaponPivot* pivot = aim->WeaponPivotComponent.get()) pivot->PlayLandAnim();
}

void FPSRigidBodyWalker::CalculateFallingDamage(float fallDistance) {
    // A multiplier of zero or less turns fall damage off. Otherwise damage grows linearly: with
    // 5.5, a 3 unit fall costs 16.5. fallDamageThreshold is not consulted here, so the caller
    // decides which falls are long enough to hurt.
    if (fallDamageMultiplier <= 0.0f) return;
    if (FPSPlayer* hub = FPSPlayerComponent.get())
        hub->ApplyDamage(fallDamageMultiplier * fallDistance, nullptr, false);
}

void FPSRigidBodyWalker::onEnable() {
    myTransform = object();
    RigidbodyComponent = object().get<RigidBody>();
    if (RigidBody* body = RigidbodyComponent.get()) {
        // With rotation frozen, collisions cannot tip or spin the body. Its facing is written by
        // frameStances instead.
        body->setFreezeRotation(true);
        body->setUseGravity(true);
    }
    capsule = object().get<CapsuleCollider>();
    // The lean collider sits on a separate object set in the scene. Without that object leanCol
    // stays empty, and the setup in onStart passes over it.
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
    // The view's components all come from the main camera's object, which is looked up separately
    // from the CameraObj rig. Without a main camera these handles stay empty and their users do
    // without them.
    if (Camera* camera = mainCamera(scene())) {
        mainCamTransform = camera->object();
        CameraControlComponent = camera->object().get<CameraControl>();
        CameraAnimatorComponent = camera->object().get<Animator>();
    }
    if (const CameraControl* view = CameraControlComponent.get()) cameraSmoothSpeedAmt = view->camSmoothSpeed;
    upVec = kWorldUp;
    myUpVec = transform().up();

    // These percentages are fractions of full speed, so they are held to 0..1: a scene value of
    // 1.5 becomes 1 and a negative one becomes 0.
    backwardSpeedPercentage = clamp01(backwardSpeedPercentage);
    crouchSpeedPercentage = clamp01(crouchSpeedPercentage);
    proneSpeedPercentage = clamp01(proneSpeedPercentage);
    strafeSpeedPercentage = clamp01(strafeSpeedPercentage);
    zoomSpeedPercentage = clamp01(zoomSpeedPercentage);

    // The stamina budget starts full; staminaForSprint remains the configured maximum.
    staminaForSprintAmt = staminaForSprint;
    moveSpeedMult = 1.0f;
    if (CapsuleCollider* col = capsule.get()) {
        // The height is set before anything is measured, because the cast lengths and the jump
        // rescaling below are computed from the collider's height.
        col->setHeight(standingCapsuleheight);
        const float height = col->height();
        playerHeightMod = standingCapsuleheight - walker_detail::kReferenceBodyHeight;
        // The probe radius is a tenth narrower than the body, so that walls the capsule merely
        // touches do not count as obstacles.
        capsuleCheckRadius = col->radius() * 0.9f;
        if (CapsuleCollider* lean = leanCol.get()) lean->setRadius(capsuleCheckRadius);
        // Both lengths follow the body's size: a height of 2.0 gives 0.9 for the capsule cast and
        // 2.6 for the ray.
        capsuleCastHeight = height * 0.45f;
        rayCastHeight = height * 1.3f;
        // When the collider has the full standing height, the divisor comes down to reference
        // height over standing height, so a body twice the reference height gets twice the jump
        // height. The field is overwritten with its own scaled value, so this must run only once
        // per configured value.
        jumpSpeed = jumpSpeed / (1.0f - playerHeightMod / height);
        // The material is copied as built; frameStances later edits the friction in this copy and
        // assigns it back to the collider.
        playerPhysicMaterial = col->material;
    }
    // onContactStay only ever lowers this value, so it needs a real starting height. onContactExit
    // resets it in the same way.
    lowpos = transform().position().y;
    // The lean collider travels with the rig, beside and partly inside the body: it must never push
    // the body it belongs to.
    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        if (const CapsuleCollider* lean = leanCol.get()) {
            if (const CapsuleCollider* col = capsule.get()) physics->ignoreCollision(*lean, *col);
            if (const SphereCollider* head = sphereCol.get()) physics->ignoreCollision(*lean, *head);
        }
    // The mode is turned into the time that separates a tap from a hold. At 0 seconds any press is
    // long enough to be a hold, at 999 practically none is, and 0.4 leaves room for both. This
    // replaces any delay set beforehand, and changing sprintMode later does not update it.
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
    // While paused, no stance or jump state moves on, and key presses and releases go unnoticed
    // until time runs again.
    if (t.timeScale() <= 0.0f || t.frameTime() <= 0.0f) return;
    // The methods below dereference the capsule and the rigid body without checking, so they must
    // only be called past this test.
    if (!capsule || !RigidbodyComponent) return;
    // One reading of the input serves both halves, so they cannot disagree about a key within a
    // frame.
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
    // The world-space bounds give the lowest point at the capsule's current height, so the probes
    // start from the real foot level in any stance.
    const Bounds bounds = col.bounds();
    // With the object's position at the capsule's centre and a half height of 1.0, an eyeHeight of
    // -0.4 puts the eye 0.6 above the position.
    eyePos = position + up * ((position.y - bounds.min.y) + eyeHeight);
    const glm::vec3 foot{position.x, bounds.min.y, position.z};
    const glm::vec3 bottom = foot + up * (capsuleCheckRadius + 0.1f);
    // The end points are sphere centres, so the radius is kept back from the top. For an upright
    // body of radius 0.5 the check radius is 0.45: the lower centre is 0.55 above the foot, the
    // standing one 1.55 and, at a crouching height of 1.25, the crouching one 0.8.
    const glm::vec3 standTop = bottom + up * (standingCapsuleheight - 0.1f - 2.0f * capsuleCheckRadius);
    const glm::vec3 crouchTop = bottom + up * (crouchingCapsuleHeight - 0.1f - 2.0f * capsuleCheckRadius);
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    // The probe shrinks by another tenth. In that example it is 0.405, so the standing probe spans
    // 0.145 to 1.955 above the foot and touches neither the floor nor a ceiling exactly at
    // standing height.
    const float checkRadius = capsuleCheckRadius * 0.9f;
    const auto clear = [&](glm::vec3 a, glm::vec3 b) {
        // Without a physics world every space counts as free. Triggers are ignored so that passing
        // through a volume cannot hold the player down.
        return !physics || !physics->checkCapsule(a, b, checkRadius, clipMask, QueryTriggers::Ignore);
    };
    // This probe starts above the body's position, as a crouched player only needs the space
    // overhead. The next one covers the whole column from the foot, which a prone body does not
    // fill.
    const bool roomToStand = clear(position + up * 0.75f, standTop);
    const bool roomFromProne = clear(bottom, standTop);

    // The body faces where the rig looks, level.
    if (const SceneObject* rig = CameraObj.get()) {
        // Written only when it turned: a transform write makes the physics re-read the body.
        const float yaw = quatToEuler(rig->transform.rotation()).y;
        // The difference is taken as a wrapped angle, so 359 and 1 degrees are 2 apart rather than
        // 358.
        if (std::abs(deltaAngle(quatToEuler(me.rotation()).y, yaw)) > kFacingTolerance)
            me.setEulerAngles({0.0f, yaw, 0.0f});
    }

    if (allowCrouch) {
        // Releasing the key re-arms the toggle, and swimming or climbing counts as a release. In
        // this branch sprinting, climbing or swimming also ends a crouch, but only if there is
        // room to stand.
        if (!in.crouchHold || swimming || climbing) {
            crouchState = false;
            if ((sprintActive || climbing || swimming) && roomToStand) {
                crouched = false;
                camDampSpeed = 0.2f;
            }
        } else if (!crouchState) {
            // Marking the press as used makes one press toggle once, however long it is held. A
            // press inside crouchDelay is used up too, and the key must be released before it can
            // act.
            crouchState = true;
            if (now > lastCrouchTime + crouchDelay) {
                // crouchRisen blocks a new crouch until the camera has come up from a low stance,
                // so stance changes cannot be chained faster than the view follows.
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
                    // Crouching also restarts the prone delay, which keeps the two keys from being
                    // chained. Standing up from a crouch restarts only the crouch delay.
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
        // Being airborne counts as a release here as well, so a prone key still held on landing
        // acts as a fresh press.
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
                    // The two low stances exclude each other: going prone clears the crouch, and
                    // crouching from prone clears prone.
                    crouched = false;
                    camDampSpeed = 0.1f;
                    sprintActive = false;
                } else if (roomFromProne) {
                    prone = false;
                }
                // The delays restart even when there was no room to get up, so a blocked attempt
                // must also wait before the next one.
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
        // Moving the landing time to now makes frameJump wait antiBunnyHopFactor, 0.35 seconds by
        // default, before it accepts a jump, which gives the body time to rise.
        landStartTime = now;
    }

    float cameraHeight = 0.0f;
    if (const SceneObject* camera = mainCamTransform.get())
        cameraHeight = glm::dot(camera->transform.position() - position, up);
    // Height is measured along the player's up from the object's position. With the default 0.89
    // the camera counts as fully up above about 0.85, and from there this damping value replaces
    // one chosen earlier in the frame.
    if (cameraHeight > 0.95f * standingCamHeight) {
        camDampSpeed = 0.1f;
        if (!prone) proneRisen = true;
    }
    // moving is refreshed just below, so this uses the value from before that update.
    proneMove = moving && prone;
    // Half of the default crouching height is 0.225. A camera still above that when the player
    // drops to prone sets the flag again at once, so crouching from prone is held back by the
    // delay alone.
    if (cameraHeight > 0.5f * crouchingCamHeight && !crouchRisen) {
        camDampSpeed = 0.1f;
        crouchRisen = true;
    }

    moving = std::abs(inputY) > 0.15f || std::abs(inputX) > 0.15f;
    // The material is written only when movement starts or stops. As frictionState begins false,
    // the capsule keeps its original friction until the player first moves.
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
        // landState marks the landing sound as played. It clears only after more than 0.2 seconds
        // past airTime, so brief losses of ground contact do not replay the sound.
        if (now > airTime + 0.2f) landState = false;
        return;
    }
    const FPSPlayer* hub = FPSPlayerComponent.get();

    // Ground can still be reported just after take-off, so for 0.1 seconds after the jump it is
    // not taken as a landing.
    if (jumping && now > jumpTimer + 0.1f) {
        if (!inWater) {
            if (!landState) {
                playAtCamera(landfx);
                landState = true;
            }
            playPivotLand();
        }
        triggerCamera("CamLand");
        // Landing disarms the jump until the key is up and the wait after landing has passed, so
        // holding the key does not make the player bounce.
        jumpBtn = false;
        jumpfxstate = true;
        jumping = false;
    }

    const WeaponBehavior* weapon = hub ? hub->WeaponBehaviorComponent.get() : nullptr;
    // While zoomed, a jump needs a current weapon that permits it; zoomed with no weapon means no
    // jump. Without a hub, zoom places no limit.
    const bool zoomAllowsJump = !hub || !hub->zoomed || (weapon && weapon->canJumpZoom);
    if (allowJumping && in.jumpPress && zoomAllowsJump && jumpBtn && !crouched && !prone && !belowWater &&
        canWaterJump && !climbing && now > landStartTime + antiBunnyHopFactor && (!rayTooSteep || inWater)) {
        jumpTimer = now;
        if (jumpfxstate && hub) {
            playAtCamera(hub->jumpfx);
            // The jump sound plays once and is re-armed by the next landing.
            jumpfxstate = false;
        }
        playPivotJump();
        triggerCamera("CamJump");
        const PhysicsWorld* physics = PhysicsWorld::of(engine());
        const float gravityY = physics ? physics->gravity().y : 0.0f;
        // The take-off speed that reaches height h under gravity g is the square root of 2gh: for
        // a jumpSpeed of 4 and gravity of -9.81 it is about 8.86. Being a velocity change, it
        // needs no mass in the formula. With zero or upward gravity the clamp gives 0 instead of
        // the root of a negative number.
        RigidbodyComponent->addForce(
            transform().up() * std::sqrt(std::max(0.0f, -2.0f * jumpSpeed * gravityY)),
            ForceMode::VelocityChange);
        jumping = true;
    }

    if (!in.jumpHold && now > landStartTime + antiBunnyHopFactor) jumpBtn = true;
}

// Each field is passed with its name as a literal, so renaming a member does not change the name
// the visitor sees. The private handle and parenting flags are not passed.
void FPSRigidBodyWalker::listFields(FieldVisitor& f) const {
    f.field("SmoothMouseLookComponent", SmoothMouseLookComponent);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("InputComponent", InputComponent);
    f.field("FootstepsComponent", FootstepsComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("mainObj", mainObj);
    f.field("weaponObj", weaponObj);
    f.field("CameraObj", CameraObj);
    f.field("myTransform", myTransform);
    f.field("upVec", upVec);
    f.field("myUpVec", myUpVec);
    f.field("mainCamTransform", mainCamTransform);
    f.field("CameraAnimatorComponent", CameraAnimatorComponent);
    f.field("CameraControlComponent", CameraControlComponent);
    f.field("RigidbodyComponent", RigidbodyComponent);
    f.field("playerParented", playerParented);
    f.field("PlayerCharacterObj", PlayerCharacterObj);
    f.field("PlayerCharacterComponent", PlayerCharacterComponent);
    f.field("inputXSmoothed", inputXSmoothed);
    f.field("inputYSmoothed", inputYSmoothed);
    f.field("inputX", inputX);
    f.field("inputY", inputY);
    f.field("InputYLerpSpeed", InputYLerpSpeed);
    f.field("InputXLerpSpeed", InputXLerpSpeed);
    f.field("InputLerpSpeed", InputLerpSpeed);
    f.field("walkSpeed", walkSpeed);
    f.field("sprintSpeed", sprintSpeed);
    f.field("swimSpeed", swimSpeed);
    // After onStart this is the jump height already rescaled to the body, not the configured one.
    f.field("jumpSpeed", jumpSpeed);
    f.field("climbSpeed", climbSpeed);
    f.field("moveSpeedMult", moveSpeedMult);
    f.field("limitStrafeSpeed", limitStrafeSpeed);
    f.field("diagonalStrafeAmt", diagonalStrafeAmt);
    f.field("backwardSpeedPercentage", backwardSpeedPercentage);
    f.field("crouchSpeedPercentage", crouchSpeedPercentage);
    f.field("crouchSpeedAmt", crouchSpeedAmt);
    f.field("proneSpeedPercentage", proneSpeedPercentage);
    f.field("proneSpeedAmt", proneSpeedAmt);
    f.field("strafeSpeedPercentage", strafeSpeedPercentage);
    f.field("speedAmtY", speedAmtY);
    f.field("speedAmtX", speedAmtX);
    f.field("zoomSpeed", zoomSpeed);
    f.field("zoomSpeedPercentage", zoomSpeedPercentage);
    f.field("zoomSpeedAmt", zoomSpeedAmt);
    f.field("speed", speed);
    f.field("allowSprinting", allowSprinting);
    // After onStart this holds the threshold chosen from sprintMode.
    f.field("sprintDelay", sprintDelay);
    f.field("limitedSprint", limitedSprint);
    f.field("sprintRegenWait", sprintRegenWait);
    f.field("sprintRegenTime", sprintRegenTime);
    f.field("breathFxState", breathFxState);
    f.field("staminaForSprint", staminaForSprint);
    f.field("staminaForSprintAmt", staminaForSprintAmt);
    f.field("catchBreathSound", catchBreathSound);
    f.field("staminaDepleted", staminaDepleted);
    f.field("forwardSprintOnly", forwardSprintOnly);
    f.field("sprintReload", sprintReload);
    f.field("jumpCancelsSprint", jumpCancelsSprint);
    f.field("allowProne", allowProne);
    f.field("allowJumping", allowJumping);
    f.field("allowCrouch", allowCrouch);
    f.field("allowLeaning", allowLeaning);
    f.field("leanDistance", leanDistance);
    f.field("standLeanAmt", standLeanAmt);
    f.field("crouchLeanAmt", crouchLeanAmt);
    f.field("leanFactorAmt", leanFactorAmt);
    f.field("leanObj", leanObj);
    f.field("leanCol", leanCol);
    f.field("leanAmt", leanAmt);
    f.field("leanPos", leanPos);
    f.field("leanVel", leanVel);
    f.field("leanCheckPos", leanCheckPos);
    f.field("leanCheckPos2", leanCheckPos2);
    f.field("leanState", leanState);
    f.field("lowerGunForClimb", lowerGunForClimb);
    f.field("lowerGunForSwim", lowerGunForSwim);
    f.field("lowerGunForHold", lowerGunForHold);
    f.field("holdingObject", holdingObject);
    f.field("dropTime", dropTime);
    f.field("hideWeapon", hideWeapon);
    f.field("hideState", hideState);
    f.field("jumpingAnims", jumpingAnims);
    f.field("holdBreathDuration", holdBreathDuration);
    f.field("drownDamage", drownDamage);
    f.field("slopeLimit", slopeLimit);
    f.field("maxStepHeight", maxStepHeight);
    f.field("stepHeight", stepHeight);
    f.field("stepDelay", stepDelay);
    f.field("lastStepTime", lastStepTime);
    f.field("stepDist", stepDist);
    f.field("cameraSmoothSpeedAmt", cameraSmoothSpeedAmt);
    f.field("lowerMoveFriction", lowerMoveFriction);
    f.field("frictionState", frictionState);
    f.field("verticalSpeedLimit", verticalSpeedLimit);
    f.field("grounded", grounded);
    f.field("rayTooSteep", rayTooSteep);
    f.field("capsuleTooSteep", capsuleTooSteep);
    f.field("velocity", velocity);
    f.field("capsule", capsule);
    f.field("sphereCol", sphereCol);
    f.field("sweepHeight", sweepHeight);
    f.field("sweepBase", sweepBase);
    f.field("parentState", parentState);
    f.field("inWater", inWater);
    f.field("holdingBreath", holdingBreath);
    f.field("belowWater", belowWater);
    f.field("swimming", swimming);
    f.field("canWaterJump", canWaterJump);
    f.field("swimmingVerticalSpeed", swimmingVerticalSpeed);
    f.field("swimStartTime", swimStartTime);
    f.field("diveStartTime", diveStartTime);
    f.field("drowning", drowning);
    f.field("drownStartTime", drownStartTime);
    f.field("airTime", airTime);
    f.field("airTimeState", airTimeState);
    f.field("fallDamageThreshold", fallDamageThreshold);
    f.field("fallDamageMultiplier", fallDamageMultiplier);
    f.field("fallStartLevel", fallStartLevel);
    f.field("fallingDistance", fallingDistance);
    f.field("falling", falling);
    f.field("climbing", climbing);
    f.field("noClimbingSfx", noClimbingSfx);
    f.field("verticalSpeedAmt", verticalSpeedAmt);
    f.field("antiBunnyHopFactor", antiBunnyHopFactor);
    f.field("jumping", jumping);
    f.field("jumpTimer", jumpTimer);
    f.field("jumpfxstate", jumpfxstate);
    f.field("jumpBtn", jumpBtn);
    f.field("landStartTime", landStartTime);
    f.field("canRun", canRun);
    f.field("sprintActive", sprintActive);
    f.field("sprintBtnState", sprintBtnState);
    f.field("sprintStartTime", sprintStartTime);
    f.field("sprintStart", sprintStart);
    f.field("sprintEnd", sprintEnd);
    f.field("sprintEndState", sprintEndState);
    f.field("sprintStartState", sprintStartState);
    f.field("cancelSprint", cancelSprint);
    f.field("sprintStopTime", sprintStopTime);
    f.field("sprintStopState", sprintStopState);
    f.field("midPos", midPos);
    f.field("crouched", crouched);
    f.field("crouchRisen", crouchRisen);
    f.field("crouchState", crouchState);
    // Like the other stance and jump times, this is a moment on the engine clock that is compared
    // with the current time, not a duration.
    f.field("lastCrouchTime", lastCrouchTime);
    f.field("crouchDelay", crouchDelay);
    f.field("prone", prone);
    f.field("proneRisen", proneRisen);
    f.field("proneState", proneState);
    f.field("proneMove", proneMove);
    f.field("lastProneTime", lastProneTime);
    f.field("proneDelay", proneDelay);
    f.field("moving", moving);
    f.field("camDampSpeed", camDampSpeed);
    f.field("lowpos", lowpos);
    f.field("landState", landState);
    f.field("p1", p1);
    f.field("p2", p2);
    f.field("eyeHeight", eyeHeight);
    f.field("eyePos", eyePos);
    f.field("standingCamHeight", standingCamHeight);
    f.field("crouchingCamHeight", crouchingCamHeight);
    f.field("proneCamHeight", proneCamHeight);
    f.field("standingCapsuleheight", standingCapsuleheight);
    f.field("crouchingCapsuleHeight", crouchingCapsuleHeight);
    f.field("capsuleCastHeight", capsuleCastHeight);
    f.field("capsuleCastDist", capsuleCastDist);
    f.field("rayCastHeight", rayCastHeight);
    f.field("playerHeightMod", playerHeightMod);
    f.field("capsuleCheckRadius", capsuleCheckRadius);
    f.field("checkDirection", checkDirection);
    f.field("moveDirection", moveDirection);
    f.field("velocityChange", velocityChange);
    f.field("maxVelocityChange", maxVelocityChange);
    f.field("lastPosition", lastPosition);
}

}  // namespace precinct
