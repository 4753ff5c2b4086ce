// The walker's physics step: the probes, input filtering, step-ups and landing, sprint and stamina, speed,
// the capsule's height, lean, airborne time, climbing and swimming, drowning, the ground check, the slope,
// the movement itself and gravity.
#include <algorithm>
#include <cmath>

#include "common/angles.h"
#include "common/smoothing.h"
#include "common/tags.h"
#include "platform/engine.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/fps_rigid_body_walker_internal.h"
#include "player/smooth_mouse_look.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

// Looking up further than this while prone, degrees, stops forward crawling.
constexpr float kProneLookUpLimit = 25.0f;

// Zero counts as positive, so callers test for zero input before asking for the sign.
float signOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

}  // namespace

// What one physics step works with.
struct FPSRigidBodyWalker::Step {
    // A copy taken once, so the whole step works with the same controls. The references below rest
    // on the null checks in `onPhysicsStep`, while `hub` and `weapon` can be null and are tested
    // at each use.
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

// Order matters here. The probes come first, because the input filter and the ground check cast
// from the points they set. The input filter sets `checkDirection`, `inputX` and `inputY`, which
// the step-up, sprint and speed code read. `grounded` is still the previous step's answer when the
// branch is chosen, since the ground check runs after it. Movement comes after the speed factors
// and the slope test it depends on.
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
    // Without a hub the player counts as healthy. At 1 hit point or less the filter is skipped and
    // the input targets stay as they were; `stepMove` makes its own test for a dead player.
    if (!hub || hub->hitPoints > 1.0f) stepInput(s);
    stepLowerWeapon(s);
    if (grounded) {
        stepUp(s);
        // For 0.3 s after a step-up the camera follows with the value 0.12, then returns to its
        // configured smoothing.
        if (CameraControl* view = CameraControlComponent.get())
            view->camSmoothSpeed = s.now < lastStepTime + 0.3f ? 0.12f : cameraSmoothSpeedAmt;
        // Arms the timer again, so the first airborne step after this one records a new `airTime`.
        airTimeState = true;
        stepLanding(s);
        if (allowSprinting) stepSprintControl(s);
        stepSprintCancel(s);
        stepStaminaAndSpeed(s);
        // For the first half second of a level the capsule keeps its height and no lean is worked
        // out.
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

    // Read again, since the climbing and swimming code may have set a new vertical speed. Only
    // upward speed is capped; falling speed is left as it is.
    glm::vec3 v = body->velocity();
    if (v.y > verticalSpeedLimit) {
        v.y = verticalSpeedLimit;
        body->setVelocity(v);
    }
}

// Sets the points and lengths that the later casts share. The forward sweep is a low one: standing
// with a check radius of 0.4, it runs from 0.12 below the position to 0.3 above it. Crouched, its
// top drops to 0.2, and prone to 0.1 with the base at the position itself.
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
    // The velocity at the start of the step. `stepMove` still measures against it after the
    // climbing and swimming code has run, which works because that code changes only the vertical
    // part.
    velocity = s.body.velocity();
}

void FPSRigidBodyWalker::stepInput(Step& s) {
    const Controls& in = s.in;
    const SmoothMouseLook* look = SmoothMouseLookComponent.get();
    const bool proneLookingUp = prone && look && look->inputY > kProneLookUpLimit;
    const float forward = std::abs(in.moveY) > in.deadzone ? in.moveY : 0.0f;

    // Built from the raw stick, not the filtered input, so a wall is still found while the filter
    // holds `inputY` at zero. `limitStrafeSpeed` is the value the previous step left.
    checkDirection =
        transform().transformDirection({in.moveX * limitStrafeSpeed, 0.0f, in.moveY * limitStrafeSpeed});
    const bool wallAhead = s.physics.capsuleCast(sweepBase, sweepHeight, capsuleCheckRadius * 0.45f,
                                                 checkDirection, hit2, capsuleCastDist, clipMask);
    if (wallAhead && !climbing) {
        const Collider* wall = hit2.collider.get();
        // Only fixed, solid colliders stop the player. Something with a rigid body can still be
        // pushed, and a trigger can be walked into. The block also holds for half a second after
        // leaving the ground.
        if (!hit2.body && (grounded || s.now < airTime + 0.5f) && wall && !wall->isTrigger()) {
            // Pressing into a solid wall: only backing off moves, and at once.
            inputY = in.moveY < -in.deadzone ? in.moveY : 0.0f;
            if (proneLookingUp) inputY = 0.0f;
            // Such a high rate makes the smoothed input drop almost at once, so the player doesn't
            // keep pushing into the wall. The open-ground branch below puts the normal rate back.
            InputYLerpSpeed = 128.0f;
        } else {
            inputY = proneLookingUp ? 0.0f : forward;
        }
    } else {
        if (!sprintActive) {
            inputY = forward;
            if (proneLookingUp) {
                inputY = 0.0f;
                // The smoothed value is cleared as well, or the crawl would glide on while it
                // eased down.
                inputYSmoothed = 0.0f;
            }
        } else if (forwardSprintOnly) {
            inputY = 1.0f;
        } else {
            const float target = forward != 0.0f ? signOf(forward) : 0.0f;
            // In this mode the input is eased here and once more in the smoothing at the end, so a
            // change of sprint direction builds up more gradually.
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
        // Sprinting turns sideways input into all or nothing: 0.5 becomes 1, while 0.3 becomes 0.
        inputX = std::abs(in.moveX) > 0.4f ? signOf(in.moveX) : 0.0f;
    }

    // Only the targets are cleared; the smoothed values then ease to rest.
    if (s.hub && s.hub->restarting) {
        inputX = 0.0f;
        inputY = 0.0f;
    }
    // Each step closes a share of the remaining gap: the swimming rate of 3 with a step of 0.02 s
    // closes 6% of it.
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
    // The work below runs once when the weapon goes down, not on each step it stays down.
    // `hideState` is cleared when no reason to hide is left.
    if (hideState) return;
    hideState = true;
    if (s.hub)
        if (PlayerWeapons* weapons = s.hub->PlayerWeaponsComponent.get()) {
            // Drops a grenade throw that is under way, so it doesn't carry on while the weapon is
            // lowered.
            weapons->pullGrenadeState = false;
            weapons->offhandThrowActive = false;
            weapons->grenadeThrownState = false;
        }
    if (s.weapon) s.weapon->CancelWeaponPull(true);
}

// Lifts the player onto a ledge found with three rays: a low one must hit the riser, one at
// `maxStepHeight` must pass over it, and one cast down beyond the edge must find the tread.
void FPSRigidBodyWalker::stepUp(Step& s) {
    if (crouched) {
        // Set 0.4 s back so that the 0.3 s windows for camera smoothing and for staying grounded
        // are both already closed.
        lastStepTime = s.now - 0.4f;
        return;
    }
    const float radius = s.capsule.radius();
    stepDist = radius * 1.6f;
    const glm::vec3 position = transform().position();
    // The lowest point of the capsule's bounds, so the ray heights follow the feet when the
    // capsule changes height.
    const glm::vec3 foot{position.x, s.capsule.bounds().min.y, position.z};
    if (!s.physics.raycast(foot + s.up * 0.7f * radius, checkDirection, stepHit, stepDist, clipMask)) return;
    const glm::vec3 upper = foot + s.up * maxStepHeight;
    // No step-up during the delay after the last one, onto something with a rigid body, against a
    // face within 85 degrees of level, which is treated as a slope, or where the way is blocked at
    // full step height.
    if (s.now <= lastStepTime + stepDelay || stepHit.body || angleBetween(stepHit.normal, s.up) <= 85.0f ||
        s.physics.raycast(upper, checkDirection, stepDist, clipMask))
        return;
    if (!s.physics.raycast(upper + checkDirection * stepDist, -s.up, stepHit2, maxStepHeight, clipMask))
        return;
    // The down ray starts at `maxStepHeight`, so what it doesn't travel is the height of the
    // tread: with 0.8 and a hit at 0.3, the rise is 0.5. For a radius of 0.4 the threshold is
    // 0.36, so the player is lifted by half the rise, 0.25.
    const float rise = maxStepHeight - stepHit2.distance;
    if (rise > 0.9f * radius) {
        transform().setPosition(position + s.up * rise * 0.5f);
        // Starts the step delay, the camera smoothing and the time in which a missed ground check
        // doesn't make the player airborne.
        lastStepTime = s.now;
    }
}

// Acts once per fall: `stepAirborne` sets `falling`, and it is cleared at the end here. The drop
// is measured from the height of the first airborne step.
void FPSRigidBodyWalker::stepLanding(Step& s) {
    if (!falling) return;
    fallingDistance = 0.0f;
    landStartTime = s.now;
    const float height = transform().position().y;
    if (fallStartLevel - height > 2.0f) {
        // `landState` keeps the sound from playing again until it is cleared elsewhere; the pivot
        // and camera animations don't depend on it.
        if (!inWater && !landState) {
            playAtCamera(landfx);
            landState = true;
        }
        playPivotLand();
        triggerCamera("CamLand");
    }
    // The whole drop is passed on, not the part beyond the threshold: falling from 10 to 3 with a
    // threshold of 5 passes 7.
    if (height < fallStartLevel - fallDamageThreshold && !inWater)
        CalculateFallingDamage(fallStartLevel - height);
    falling = false;
}

// A release is taken on the step it is seen, with or without movement, so the next press is always a
// new press. A press waits, while the control stays down, for the first step with movement input, so
// a press that comes a step before the movement still counts once the player moves.
void FPSRigidBodyWalker::stepSprintControl(Step& s) {
    // Scaled with game speed, so the line between a tap and a hold shifts in slow motion.
    const float delay = sprintDelay * time().timeScale();
    const bool movementInput = inputY != 0.0f || (!forwardSprintOnly && inputX != 0.0f);
    if (!s.in.sprintHold) {
        if (!sprintEndState) {
            sprintEnd = s.now;
            sprintEndState = true;
            sprintStartState = false;
            // A short tap leaves the sprint as the press set it. With a delay of 0.4 s, a press
            // released after 0.2 s keeps sprinting, while one released after 1 s stops.
            if (s.now - sprintStart > delay) sprintActive = false;  // a hold ends on release
        }
        // A sprint kept on by a tap ends as soon as the player stops moving.
        if (!movementInput) sprintActive = false;
    } else if (movementInput && !sprintStartState) {
        sprintStart = s.now;
        sprintStartState = true;
        sprintEndState = false;
        if (sprintEnd - s.now < delay) sprintActive = !sprintActive;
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
        // `cancelSprint` also bars running in `stepStaminaAndSpeed`. It is cleared at the end of
        // this method unless zoom is held, so it outlasts the step only while zoom is held.
        sprintActive = false;
        cancelSprint = true;
    }
    if (sprintActive && in.reloadPress && !sprintReload && s.weapon && s.weapon->CheckForReload()) {
        sprintActive = false;
        s.weapon->CheckForReload();
    }

    // `staminaDepleted` stays set until the stamina is full again, not just above zero.
    // `breathFxState` limits the breath sound to once per exhaustion.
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

// Decides whether the player runs, then moves stamina, base speed and the speed factors one step
// further. `stepMove` multiplies the factors, so each can ease on its own.
void FPSRigidBodyWalker::stepStaminaAndSpeed(Step& s) {
    const bool forwardInput = forwardSprintOnly ? inputY > 0.0f : (inputY != 0.0f || inputX != 0.0f);
    canRun = forwardInput && sprintActive && !crouched && !prone && !cancelSprint && grounded;
    if (canRun) {
        if (s.hub) s.hub->zoomed = false;
        // Stamina is counted in seconds of sprinting: a value of 4 lasts 4 s.
        if (limitedSprint) staminaForSprintAmt = std::max(0.0f, staminaForSprintAmt - s.dt);
        sprintStopState = false;
    } else {
        if (!sprintStopState) {
            // Stamped only on the first step without running, so the recovery wait counts from the
            // end of the sprint.
            sprintStopTime = s.now;
            sprintStopState = true;
        }
        // Stamina normally comes back at 1 per second. With `sprintRegenWait`, fully drained
        // stamina stays down until `sprintRegenTime` has passed, then is refilled in one go.
        if (!sprintRegenWait || !staminaDepleted)
            staminaForSprintAmt = std::min(staminaForSprintAmt + s.dt, staminaForSprint);
        if (staminaDepleted && sprintRegenWait && s.now > sprintStopTime + sprintRegenTime)
            staminaForSprintAmt = staminaForSprint;
        if (staminaForSprintAmt >= staminaForSprint) staminaDepleted = false;
    }

    const float target = canRun ? sprintSpeed : (swimming ? swimSpeed : walkSpeed * moveSpeedMult);
    // Within 0.1 of the target the speed is left alone. Going from 4 to 9 at 12 per second takes
    // about 0.4 s; slowing down uses the faster rate of 16.
    if (std::abs(speed - target) > 0.1f) speed = moveTowards(speed, target, (canRun ? 12.0f : 16.0f) * s.dt);

    const float ramp = s.dt;  // every factor moves 1 per second
    zoomSpeedAmt = moveTowards(zoomSpeedAmt, zoomSpeed ? zoomSpeedPercentage : 1.0f, ramp);
    // `midPos` is what the last `stepCapsuleHeight` set, so it trails a stance change by a step.
    // While prone, the crouch factor applies too: 0.5 and 0.4 together leave 0.2 of the speed.
    const bool low = midPos < standingCamHeight;
    crouchSpeedAmt = moveTowards(crouchSpeedAmt, crouched || low ? crouchSpeedPercentage : 1.0f, ramp);
    proneSpeedAmt = moveTowards(proneSpeedAmt, prone && low ? proneSpeedPercentage : 1.0f, ramp);
    speedAmtY = moveTowards(speedAmtY, inputY < 0.0f ? backwardSpeedPercentage : 1.0f, ramp);
    speedAmtX = moveTowards(speedAmtX, inputX != 0.0f && inputY == 0.0f ? strafeSpeedPercentage : 1.0f, ramp);
}

// Standing up and crouching are gradual, lying down is immediate. A dead player takes the prone
// branch, and prone wins when both stance flags are set.
void FPSRigidBodyWalker::stepCapsuleHeight(Step& s) {
    // With a `playerHeightMod` of 0 this is 1; with 0.56 it is 1.25, so a taller body changes
    // height faster and takes a similar time.
    const float k = playerHeightMod / walker_detail::kReferenceBodyHeight + 1.0f;
    const float height = s.capsule.height();
    float next = height;
    if (!crouched && !prone && alive()) {
        midPos = standingCamHeight;
        const CameraControl* view = CameraControlComponent.get();
        const float rate = view && view->thirdPersonActive ? k * 2.0f * 4.0f : k * 0.9f * 4.0f;
        // Growth stops at the standing height, so a long step can't overshoot.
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

// `leanAmt` is the sideways goal, negative to the left, and jumps at once; `leanPos` eases after
// it. The head sphere follows the goal, so its collision is in place before the eased value
// arrives.
void FPSRigidBodyWalker::stepLean(Step& s) {
    CapsuleCollider* lean = leanCol.get();
    if (!allowLeaning) {
        if (lean) lean->setEnabled(false);
        leanAmt = 0.0f;
        return;
    }
    if (leanDistance <= 0.0f) return;
    const glm::vec3 position = transform().position();
    // Holding both sides cancels out.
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
        // The centre of the capsule's upper end: for a height of 2 and a check radius of 0.4 it
        // lies 0.6 above the position.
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
        // Written only when it differs, so a steady lean leaves the collider untouched.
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
    // `airTime` marks when the ground was lost. Wall blocking and air control both run for a short
    // time from it.
    if (airTimeState) {
        airTime = s.now;
        airTimeState = false;
    }
    fallingDistance = fallStartLevel - height;
    // The fall starts at the height where the ground was lost, not at the top of a jump: leaving
    // at 3, rising to 4.5 and landing at 0 counts as a drop of 3.
    if (!falling) {
        falling = true;
        fallStartLevel = height;
    }
}

// Turns the view's pitch into vertical speed while the player pushes forward. During a jump it
// leaves the velocity alone, or the jump would be overwritten.
void FPSRigidBodyWalker::stepClimbSwimSpeed(Step& s) {
    if (!(climbing || swimming) || jumping) return;
    const SmoothMouseLook* look = SmoothMouseLookComponent.get();
    const float pitch = look ? look->inputY : 0.0f;
    if (s.in.moveY <= 0.1f) {
        verticalSpeedAmt = 0.0f;
    } else if (climbing) {
        // With a `climbSpeed` of 4, a pitch of 48 gives 1.2, a level view 0.2 and a pitch of -48
        // gives -0.8.
        verticalSpeedAmt = std::clamp(climbSpeed * 0.25f * (pitch / 48.0f) + 0.2f, -climbSpeed, climbSpeed);
    } else if (!belowWater) {
        // At the surface only a steep look down starts a dive: a pitch of -60 with a `swimSpeed`
        // of 4 gives -4. Otherwise the swimmer stays level.
        verticalSpeedAmt = pitch < -55.0f ? 1.0f - swimSpeed * std::abs(pitch / 48.0f) : 0.0f;
    } else {
        // A level view under water still rises at 1; with a `swimSpeed` of 4, a pitch of -48 gives
        // -3.
        verticalSpeedAmt = swimSpeed * pitch / 48.0f + 1.0f;
        Hit below;
        if (pitch <= -15.0f && s.physics.capsuleCast(p1, p2, capsuleCheckRadius * 0.9f, -s.up, below,
                                                     capsuleCastHeight * 1.2f, clipMask))
            verticalSpeedAmt = 0.0f;  // diving onto the bottom
    }
    s.body.setVelocity({velocity.x, verticalSpeedAmt, velocity.z});
}

// With a breath of 15 s, `drowning` is set after 10 s and damage starts after 15 s, repeating at
// intervals just over 1.75 s.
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
        // Heard once on coming up, and only if the dive lasted past two thirds of the breath.
        if (s.hub) playAtCamera(s.hub->gasp);
        drowning = false;
    }
}

void FPSRigidBodyWalker::stepGroundCheck(Step& s) {
    // `capHit` is shared with the lean test, so this cast has to come after it for the surface
    // lookup below to see the ground.
    groundHit_ = s.physics.capsuleCast(p1, p1 + s.up * s.capsule.radius() * 0.8f, capsuleCheckRadius * 0.9f,
                                       -s.up, capHit, capsuleCastHeight * 1.2f, clipMask);
    // Climbing and swimming count as grounded, so the next step takes the grounded branch and ends
    // a fall in progress.
    if (groundHit_ || climbing || swimming) {
        grounded = true;
    } else if (s.now > lastStepTime + 0.3f) {
        grounded = false;
    }
    if (!grounded || inWater || swimming) return;
    const Footsteps* steps = FootstepsComponent.get();
    // When only the time after a step-up keeps the player grounded, `capHit` holds no ground, so
    // the clip stays as it is.
    if (!steps || !(groundHit_ || climbing)) return;
    // Dirt also serves for climbing and for surfaces whose tag isn't matched below.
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
    // Kept for the next landing, when `stepLanding` plays it. An empty clip leaves the earlier one
    // in place.
    if (*clip && *clip != landfx) landfx = *clip;
}

void FPSRigidBodyWalker::stepSlope(Step& s) {
    const glm::vec3 position = transform().position();
    // With no ground in reach, the steepness and the footstep surface keep their last values.
    if (!s.physics.raycast(position, -s.up, rayHit, rayCastHeight, clipMask)) return;
    if (angleBetween(rayHit.normal, upVec) > static_cast<float>(slopeLimit) && !inWater) {
        // Steep right here; walking on is allowed only where the ground ahead falls away.
        Hit ahead;
        const bool found = s.physics.raycast(position + safeNormalize(moveDirection) * capsuleCheckRadius,
                                             -s.up, ahead, rayCastHeight, clipMask);
        // With the ground here at 2.0, a point ahead at 1.7 lets the player walk down, while one
        // at 2.3, or none at all, counts as too steep. `moveDirection` is still the previous
        // step's.
        rayTooSteep = !(found && ahead.point.y < rayHit.point.y);
    } else {
        rayTooSteep = false;
    }
    if (Footsteps* steps = FootstepsComponent.get()) {
        const SceneObject* ground = rayHit.object();
        if (ground && steps->materialType != ground->tag) steps->materialType = ground->tag;
        const Terrain* terrain = ground ? ground->get<Terrain>() : nullptr;
        // Set only when the ground is the scene's active terrain, not just some terrain.
        steps->onTerrain = terrain && terrain == Terrain::active(scene());
    }
}

void FPSRigidBodyWalker::stepMove(Step& s) {
    // Scales both axes when moving diagonally: at full input a factor of 0.7071 brings the length
    // from 1.41 back to 1. `stepInput` reads it on the next step.
    limitStrafeSpeed = std::abs(inputX) > 0.5f && std::abs(inputY) > 0.5f ? diagonalStrafeAmt : 1.0f;
    // Air control lasts 0.45 s after leaving the ground; from then on the body keeps its momentum.
    if (!(grounded || climbing || swimming || s.now < airTime + 0.45f)) return;
    if (!alive() || (s.hub && s.hub->restarting)) {
        if (SmoothMouseLook* look = SmoothMouseLookComponent.get()) look->setEnabled(false);
        return;
    }
    moveDirection = transform().transformDirection(
                        {inputXSmoothed * limitStrafeSpeed, 0.0f, inputYSmoothed * limitStrafeSpeed}) *
                    speed * speedAmtX * speedAmtY * crouchSpeedAmt * proneSpeedAmt * zoomSpeedAmt;
    // Both steepness tests must agree before the push is withheld, so one of them alone doesn't
    // stop the player.
    if (capsuleTooSteep && rayTooSteep && !climbing && !swimming) return;
    const float limit = static_cast<float>(maxVelocityChange);
    // The push is the gap between wanted and current velocity, limited per axis: from 0 towards 6
    // with a limit of 5, this step adds 5. The vertical part is cleared so gravity and jumps carry
    // on.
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
        // Tested after jump, so holding both climbs down.
        if (s.in.crouchHold) {
            velocityChange.y = -0.75f * climbSpeed;
            inputY = -1.0f;
        }
    }
    s.body.addForce(velocityChange, ForceMode::VelocityChange);
}

void FPSRigidBodyWalker::stepGravity(Step& s) {
    // Gravity would pull the player off the ladder.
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
    // For the first 0.2 s in the water the controls don't set a vertical speed; the `else` branch
    // can only carry on the one already there.
    if (s.now > swimStartTime + 0.2f) {
        float target = 0.0f;
        bool still = false;
        if (s.in.jumpHold && belowWater) {
            target = 3.0f;
            // Rising with breath held blocks the water jump until the jump control is released, so
            // one long press can't swim up and then leap out.
            if (holdingBreath) canWaterJump = false;
        } else if (s.in.crouchHold) {
            target = -3.0f;
        } else if (belowWater) {
            target = -0.2f;
        } else {
            still = true;  // floating at the surface
        }
        // Eased at 4 per second, so going from 0 to 3 takes 0.75 s. At the surface it is cleared
        // at once, or the leftover speed would carry the swimmer past it.
        swimmingVerticalSpeed = still ? 0.0f : moveTowards(swimmingVerticalSpeed, target, 4.0f * s.dt);
        s.body.addForce(s.up * swimmingVerticalSpeed, ForceMode::VelocityChange);
    } else if (s.now < landStartTime + 0.3f && !groundHit_) {
        s.body.addForce(s.up * swimmingVerticalSpeed, ForceMode::VelocityChange);
    }
    if (!s.in.jumpHold) canWaterJump = true;
}

}  // namespace precinct
