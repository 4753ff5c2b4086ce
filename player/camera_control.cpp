/*
 * Turns input, walker state and aim state into one camera position, camPos, each frame, then hands
 * it to one of two views. onFrame first settles the mode, because readViewSwitch and
 * readScopedZoom may both change thirdPersonActive, and then smooths the body position and eye
 * height. First person goes through firstPersonRotation, third person through thirdPersonView, and
 * landingDip runs for both. tpState records that third-person set-up is in force, so
 * returnToFirstPerson runs whenever the mode is off while tpState is still set. The orbit angles,
 * distances and latches live in the fields between frames, so the steps depend on their order.
 */
#include "player/camera_control.h"

#include <algorithm>
#include <string_view>

#include "common/angles.h"
#include "common/smoothing.h"
#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/input/touch_controls.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/cam_and_weap_anims.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/world_recenter.h"

namespace precinct {
namespace {

constexpr glm::vec3 kBack{0.0f, 0.0f, -1.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

float nowOf(const Time& t) {
    return static_cast<float>(t.now());
}

// A missing hub counts as not zoomed, so callers may pass null.
bool isZoomed(const FPSPlayer* hub) {
    return hub && hub->zoomed;
}

}  // namespace

float CameraControl::ClampAngle(float angle, float min, float max) {
    return clampAngle(angle, min, max);
}

// The result is a correction to add to the orbit distance, not a distance itself. With
// zoomDistance 6.5, a hit at 4 and padding -0.5 it gives 4 - 6.5 - 0.5 = -3, which leaves the
// camera 3.5 out once smoothedDistance has settled at 6.5.
float CameraControl::AdjustLineOfSight(glm::vec3 target, glm::vec3 towards) {
    PhysicsWorld* world = PhysicsWorld::of(engine());
    // Trigger volumes (water, ladders) are not walls: the camera sees through them.
    if (!world || !world->sphereCast(target, sphereSizeTpCol, towards, hit, zoomDistance, clipMask,
                                     QueryTriggers::Ignore)) {
        // A miss clears the stored hit, so no object from an earlier cast lingers in it.
        hit = Hit{};
        return 0.0f;
    }
    const SceneObject* struck = hit.object();
    if (!struck || struck->tag == tag::kUsable || struck->tag == tag::kNoHitMark) return 0.0f;
    return hit.distance - zoomDistance + rayTestPadding;
}

// Looks up the collaborators once. A handle whose object or component is absent stays empty, and
// the frame code tests for that. The current weapon is not fetched here because it changes during
// play; onFrame copies it from the inventory.
void CameraControl::onStart() {
    myTransform = object();
    mainCameraTransform = object();
    rig_ = ObjectHandle(object().parent());
    if (SceneObject* body = playerObj.get()) {
        playerObjTransform = *body;
        FPSPlayerComponent = body->get<FPSPlayer>();
        FPSWalkerComponent = body->get<FPSRigidBodyWalker>();
        IronsightsComponent = body->get<Ironsights>();
        InputComponent = body->get<InputControl>();
        WorldRecenterComponent = body->get<WorldRecenter>();
    }
    if (SceneObject* weapons = weaponObj.get()) {
        PlayerWeaponsComponent = weapons->get<PlayerWeapons>();
        GunSwayComponent = weapons->get<GunSway>();
    }
    if (SceneObject* rig = rig_.get()) {
        MouseLookComponent = rig->get<SmoothMouseLook>();
        CamAndWeapAnimsComponent = rig->get<CamAndWeapAnims>();
    }
    AnimatorComponent = object().get<Animator>();
    currentDistance = 0.0f;
    offsetAmt = offset;
    zoomDistance = 0.0f;
}

void CameraControl::onFrame() {
    const Time& t = time();
    // Besides pausing the camera, this keeps zero steps out of the smoothing and a zero time scale
    // out of the division in thirdPersonView.
    if (t.timeScale() <= 0.0f || t.frameTime() <= 0.0f || t.smoothFrameTime() <= 0.0f || t.now() <= 0.0)
        return;
    SceneObject* body = playerObj.get();
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    SceneObject* rig = rig_.get();
    // The helpers below rely on this check: returnToFirstPerson and thirdPersonView dereference
    // rig_ without testing it.
    if (!body || !walker || !rig) return;
    const FPSPlayer* hub = FPSPlayerComponent.get();
    Ironsights* aim = IronsightsComponent.get();
    const CamAndWeapAnims* anims = CamAndWeapAnimsComponent.get();
    const float now = nowOf(t);
    const float ft = t.frameTime();
    const float sft = t.smoothFrameTime();

    if (const PlayerWeapons* inventory = PlayerWeaponsComponent.get()) {
        // Refreshed before the mode and idle checks, which read the weapon's ready time and
        // release timer.
        CurrentWeaponBehaviorComponent = inventory->CurrentWeaponBehaviorComponent;
    }
    if (allowThirdPerson) {
        if (const InputControl* input = InputComponent.get()) readViewSwitch(*input, hub);
    }
    // Runs after readViewSwitch so that it has the last word: a toggle pressed while scoped sets
    // thirdPersonActive, and this clears it again in the same frame if the weapon still calls for
    // the first-person scope.
    readScopedZoom(hub);
    // Catches a mode dropped by readScopedZoom, so the rig and look are restored before this
    // frame's position is worked out.
    if (!thirdPersonActive && tpState) returnToFirstPerson();

    // The jump and landing nods hold their angles only while their clip plays.
    if (const Animator* animator = AnimatorComponent.get(); animator && animator->normalizedTime() > 0.99f) {
        CameraAnglesAnim = glm::vec3(0.0f);
    }

    const Transform& bodyTransform = body->transform;
    const glm::vec3 bodyPosition = bodyTransform.position();
    const glm::vec3 bodyRight = bodyTransform.right();
    const glm::vec3 bodyUp = bodyTransform.up();
    targetPos = bodyPosition;
    // The sideways lean shifts the eye in first person only; the third-person pivot stays on the
    // body.
    if (!thirdPersonActive) targetPos += bodyRight * walker->leanPos;

    // Right after a world shift the smoothing would glide across the whole shift: take the body as is.
    const WorldRecenter* recenter = WorldRecenterComponent.get();
    // The window scales with time: 0.1 s at time scale 1, 0.05 s at 0.5.
    if (recenter && now < recenter->worldRecenterTime + t.timeScale() * 0.1f) {
        tempLerpPos = bodyPosition;
    } else {
        // lerpSpeedAmt is a smoothing time, not a speed: 0 makes the position stick to the target.
        // After the snap window it grows by the frame time, so the default 0.075 is reached after
        // 0.075 s and the lag fades in without a jump. A parented player gets 0.01, which keeps
        // the view tight to whatever carries the body.
        if (now < movingTime + kSnapSeconds) {
            lerpSpeedAmt = 0.0f;
        } else {
            lerpSpeedAmt = moveTowards(lerpSpeedAmt, walker->playerParented ? 0.01f : camSmoothSpeed, ft);
        }
        tempLerpPos = smoothDamp(tempLerpPos, targetPos, dampVel, lerpSpeedAmt, sft);
    }

    dampOrg = smoothDamp(dampOrg, walker->midPos, dampVelocity, walker->camDampSpeed, ft);
    // stancePosAmt moves only the third-person pivot; first person gets its height from dampOrg.
    // The orbit adds offsetAmt.y later, so with an offset of 1 a prone body has the pivot at -0.7
    // + 1 = 0.3 along its up axis. Crouching without moving falls through to the later cases.
    if (walker->crouched && walker->moving) {
        stancePos = offsetAmt.y * 0.5f;
    } else if (walker->prone) {
        stancePos = offsetAmt.y * -0.7f;
    } else if (walker->swimming && isZoomed(hub)) {
        stancePos = offsetAmt.y * -0.3f;
    } else {
        stancePos = 0.0f;
    }
    stancePosAmt = lerp(stancePosAmt, stancePos, 4.0f * ft);

    if (!thirdPersonActive) {
        const glm::vec2 positionBob = aim ? aim->camPositionBobAmt : glm::vec2(0.0f);
        const glm::vec3 positionAnim = anims ? anims->camPosAnim : glm::vec3(0.0f);
        camPos = tempLerpPos + bodyRight * (positionAnim.x * positionBob.x) +
                 glm::vec3(0.0f, dampOrg + positionAnim.y * positionBob.y, 0.0f);
        // The rig goes first, since moving the parent carries the view with it; setting the view
        // to the same world point then removes any local offset left on it.
        rig->transform.setPosition(camPos);
        transform().setPosition(camPos);
        firstPersonRotation(*walker, aim);
    } else {
        camPos = tempLerpPos + bodyUp * stancePosAmt;
        rig->transform.setPosition(camPos);
    }

    landingDip(*walker, hub, aim);

    if (thirdPersonActive) {
        thirdPersonView(*body, *walker, hub, aim);
        // thirdPersonView clears the mode itself when its zoom-in reaches the head. Handing over
        // here, not on the next frame, keeps the orbit state from lasting a frame too long.
        if (!thirdPersonActive) returnToFirstPerson();
    }
}

// A press from first person switches at once and sets tpPressState, so letting go of that same
// press is not taken for a second tap. A press in third person clears it, and the release decides.
// The press time is shared: holding on after either kind of press starts the orbit.
void CameraControl::readViewSwitch(const InputControl& input, const FPSPlayer* hub) {
    const Time& t = time();
    const float now = nowOf(t);
    if (input.toggleCameraDown) {
        tpPressTime = now;
        if (!thirdPersonActive) {
            thirdPersonActive = true;
            tpPressState = true;
        } else {
            tpPressState = false;  // not switched yet: a tap switches on release, a hold orbits
        }
    }
    if (!input.toggleCameraHold) {
        // The tap limit is counted in frames, so its length follows the frame rate: 30 frames is
        // 0.5 s at 60 frames per second and 1 s at 30.
        if (!tpPressState && now < tpPressTime + kTapFrames * t.frameTime()) {
            // Third person can end between press and release when a scoped zoom takes over, so the
            // release may find first person active and switches back out.
            if (!thirdPersonActive) {
                thirdPersonActive = true;
            } else if (allowFirstPerson && !tpSwitching) {
                tpSwitching = true;
            }
        }
        tpPressState = true;
        rotating = false;
    } else if (now > tpPressTime + kOrbitHoldSeconds && !isZoomed(hub)) {
        rotating = true;
    }
}

// Borrows first person for weapons marked fpZoomForTp. tpScopeState remembers that the zoom, not
// the player, left third person, so only then does ending the zoom bring it back. The switch waits
// until the weapon's ready time since the last weapon change has passed.
void CameraControl::readScopedZoom(const FPSPlayer* hub) {
    if (!isZoomed(hub)) {
        if (tpScopeState) {
            thirdPersonActive = true;
            tpScopeState = false;
        }
        return;
    }
    const WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
    const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
    if (!thirdPersonActive || !weapon || !weapon->fpZoomForTp || !inventory) return;
    if (nowOf(time()) > inventory->switchTime + weapon->readyTimeAmt) {
        thirdPersonActive = false;
        tpScopeState = true;
    }
}

// The view's local rotation works as an accumulator: each frame eases it towards identity and then
// adds this frame's bob and roll. Without the easing the additions would pile up.
void CameraControl::firstPersonRotation(const FPSRigidBodyWalker& walker, const Ironsights* aim) {
    const Time& t = time();
    const float ft = t.frameTime();
    const float scale = t.timeScale();
    // The first second of a level returns the view fast, so a spawn never starts tilted.
    if (t.levelTime() <= 1.0) {
        // At 60 frames per second this takes out 32 / 60, about 0.53, of the remaining tilt per
        // frame.
        returnSpeedAmt = 32.0f;
    } else if (aim) {
        returnSpeedAmt = viewUnderwater ? aim->rollReturnSpeedSwim : aim->rollReturnSpeed;
    }
    if (aim) {
        rollAmt = walker.sprintActive ? aim->sprintStrafeRoll : aim->walkStrafeRoll;
        // Slow motion takes precedence over the underwater roll and grows as time slows: at scale
        // 0.5 the factor is 0.5 * -500 = -250 walking and -500 sprinting.
        if (scale < 1.0f) {
            lookRollAmt = aim->btLookRoll * (1.0f - scale) * (walker.sprintActive ? -1000.0f : -500.0f);
        } else if (viewUnderwater) {
            lookRollAmt = aim->swimLookRoll * -100.0f;
        } else {
            lookRollAmt = aim->lookRoll * -100.0f;
        }
    }

    Transform& view = transform();
    view.setLocalRotation(slerp(view.localRotation(), kIdentity, ft * returnSpeedAmt));
    const glm::vec3 angleAnim =
        CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->camAngleAnim : glm::vec3(0.0f);
    const glm::vec3 angleBob = aim ? aim->camAngleBobAmt : glm::vec3(0.0f);
    const float side = aim ? aim->side : 0.0f;
    // Scales per-frame angle steps to a 75 frames per second base: 1 at that rate, 1.25 at 60. The
    // cap on the frame time limits one long frame to 75 steps' worth.
    const float d = std::min(ft, 1.0f) * 75.0f;
    const float rollStep = ft * returnSpeedAmt;
    tempCamAngles = view.localEulerAngles();
    tempCamAngles -= angleAnim * angleBob * d;
    tempCamAngles += d * CameraAnglesAnim;
    // The roll is added in the same share, rollStep, that the easing above removes, so it settles
    // at a fixed angle whatever the frame rate or return speed. A leanAmt of 1 alone settles at -3
    // degrees: each frame removes rollStep of the tilt and adds -3 * rollStep.
    tempCamAngles.z -=
        3.0f * walker.leanAmt * rollStep + walker.inputX * rollAmt * rollStep + side * lookRollAmt * rollStep;
    view.setLocalEulerAngles(tempCamAngles);
}

// landState latches a landing so the dip plays once. Only a jump or a long enough fall clears it,
// and not before the running dip is over, so small steps down do not retrigger it. The result goes
// to the weapon through jumpAmt; the camera position does not use it.
void CameraControl::landingDip(const FPSRigidBodyWalker& walker, const FPSPlayer* hub, Ironsights* aim) {
    const Time& t = time();
    const float now = nowOf(t);
    if (walker.fallingDistance >= kDipFallDistance || walker.jumping) {
        if (now > landStartTime + landTime) landState = false;
    } else if (!landState) {
        landStartTime = now;
        landState = true;
    }
    const float elapsed = now - landStartTime;
    if (landState && elapsed < landTime) {
        // A long frame counts as 0.1 s, so a hitch cannot throw the weapon down in one step.
        const float step = landAmt * std::min(t.frameTime(), 0.1f);
        // Up for the first half and back down for the second. With the defaults landValue peaks
        // near 0.175, which makes gunDown about 0.053, or 0.018 when zoomed.
        landValue += elapsed < landTime * 0.5f ? step : -step;
    } else {
        landValue = 0.0f;
    }
    gunDown = landValue * (isZoomed(hub) ? 0.1f : 0.3f);
    // Held at 0 during the snap window after movingTime, so the weapon does not dip while the rig
    // is being snapped to the body.
    if (aim) aim->jumpAmt = now > movingTime + kSnapSeconds ? gunDown : 0.0f;
}

// Works in a fixed order: one-time set-up, look angles, distance and wall correction, then
// placement. Placement is last because placeOnOrbit reads the direction and both distances
// computed here.
void CameraControl::thirdPersonView(SceneObject& body, const FPSRigidBodyWalker& walker, const FPSPlayer* hub,
                                    Ironsights* aim) {
    const Time& t = time();
    const float now = nowOf(t);
    const float sft = t.smoothFrameTime();
    SmoothMouseLook* look = MouseLookComponent.get();
    Transform& rig = rig_->transform;
    Transform& view = transform();
    const glm::vec3 bodyUp = body.transform.up();

    // Starts from the first-person heading and close to the head, at 0.65 - 0.2 = 0.45, or 0.3
    // when sprinting, then aims for 10 * 0.65 = 6.5, so the camera glides out instead of jumping.
    if (!tpState) {
        if (look) {
            look->playerMovedTime = now;
            look->rotationX = quatToEuler(rig.rotation()).y;
        }
        camRotation = rig.rotation();
        currentDistance = 0.0f;
        smoothedDistance = tpModeSwitchZoomDist - (walker.sprintActive ? 0.35f : 0.2f);
        zoomDistance = maxZoom * 0.65f;
        if (GunSway* sway = GunSwayComponent.get()) sway->setEnabled(false);
        tpState = true;
    }

    if (SceneObject* weapons = weaponObj.get()) weapons->transform.setRotation(view.rotation());
    if (look) {
        look->thirdPerson = true;
        horizontal = ClampAngle(look->rotationX, -360.0f, 360.0f);
        // Recoil is folded into the pitch here, which is why returnToFirstPerson clears it after
        // copying the angle back.
        vertical = ClampAngle(look->rotationY + look->recoilY, verticalMin, verticalMax);
    }
    smoothedDistance = lerp(smoothedDistance, zoomDistance, 9.0f * sft);
    targetPos2 = camPos + bodyUp * offsetAmt.y * 1.25f;
    // At 60 frames per second and time scale 1 the camera covers 0.35 of the remaining turn per
    // frame. Dividing by the time scale raises that share in slow motion.
    camRotation =
        slerp(camRotation, eulerToQuat({-vertical, horizontal, 0.0f}), 0.35f * sft * 60.0f / t.timeScale());
    // Behind the pivot, with the shoulder offset as a sideways share of the distance.
    if (smoothedDistance != 0.0f) direction = camRotation * (kBack - kRight * offsetAmt.x / smoothedDistance);

    const bool zoomed = isZoomed(hub);
    if (!tpSwitching) {
        targetDistance = AdjustLineOfSight(targetPos2, direction);
        // In at once to within 0.5 of a wall, the rest eased; out again eased.
        currentDistance = std::min(targetDistance + 0.5f,
                                   smoothDamp(currentDistance, targetDistance, distanceVelocity, 0.15f, sft));
        offsetAmt.x = lerp(offsetAmt.x, offset.x, 6.0f * sft);
        offsetAmt.y = lerp(offsetAmt.y, offset.y, 6.0f * sft);
        if (zoomed) {
            // Saves the distance only on the first zoomed frame; later frames would save minZoom
            // over it and the restore below would have nothing to go back to.
            if (!zoomState) {
                previousZoomDist = zoomDistance;
                zoomState = true;
            }
            const WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
            const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
            // The camera closes in only once the weapon is ready after a switch, and only for
            // weapons with no melee swing delay.
            if (weapon && inventory && now > inventory->switchTime + weapon->readyTimeAmt &&
                weapon->meleeSwingDelay == 0.0f) {
                zoomDistance = minZoom;
            }
        } else if (zoomState) {
            zoomDistance = previousZoomDist;
            zoomState = false;
        }
        if (rotating && !zoomed) {
            const InputControl* input = InputComponent.get();
            const float wheel = input ? input->mouseWheel : 0.0f;
            // The wheel changes the distance only during a held orbit: 0.1 on the wheel moves 6.5
            // to 6.0.
            zoomDistance = std::clamp(zoomDistance - 5.0f * wheel, minZoom, maxZoom);
        }
    } else {
        // Zoom in to the head, then hand over to first person.
        offsetAmt.x = lerp(offsetAmt.x, 0.0f, 6.0f * sft);
        offsetAmt.y = lerp(offsetAmt.y, fpZoomHeadHeight, 6.0f * sft);
        zoomDistance = tpModeSwitchZoomDist;
        currentDistance = smoothDamp(currentDistance, 0.0f, distanceVelocity, 0.075f, sft);
        // The easing only approaches its goal, so the hand-over triggers 0.2 early, at 0.85. From
        // 6.5 at 60 frames per second that takes about 21 frames. Zeroing the distances puts this
        // frame's placement on the pivot itself.
        if (smoothedDistance < tpModeSwitchZoomDist + 0.2f) {
            smoothedDistance = targetDistance = currentDistance = zoomDistance = 0.0f;
            const CapsuleCollider* capsule = walker.capsule.get();
            const float height = capsule ? capsule->height() : walker.standingCapsuleheight;
            targetPos2 = camPos + bodyUp * offsetAmt.y * height * 0.5f;
            thirdPersonActive = false;
            tpSwitching = false;
        }
    }

    // angleState is true while the follow set-up is in force, so each branch does its one-time
    // work only on the change from the other.
    if (rotating || playerIdle(hub)) {
        // Free orbit: only the camera turns; the rig, and with it the body, keeps its heading.
        if (angleState) {
            rig.setRotation(view.rotation());
            angleState = false;
        }
        const InputControl* input = InputComponent.get();
        const bool moveInput = input && (input->moveX != 0.0f || input->moveY != 0.0f);
        idleRotating = !(rotating && moveInput);
        // Stays set until follow mode returns, where it decides who yields: after an orbit while
        // moving, the view swings back to the body's heading; after a standing orbit, the rig
        // takes the view's heading.
        if (rotating && moveInput) rotated = true;
        view.setRotation(camRotation);
        placeOnOrbit(view, bodyUp);
    } else {
        // Follow: the rig turns with the view and the walker turns the body to the rig.
        if (!angleState) {
            // After an orbit made while moving, swing the view back behind the body first.
            if (rotated && look) look->rotationX = quatToEuler(rig.rotation()).y;
            rotated = false;
            // With the view back at the rig's origin and heading, placing the rig alone places the
            // camera.
            view.setLocalPosition(glm::vec3(0.0f));
            view.setLocalRotation(kIdentity);
            angleState = true;
        }
        idleRotating = false;
        rig.setRotation(camRotation);
        placeOnOrbit(rig, bodyUp);
    }

    if (!walker.moving && aim) {
        aim->side = 0.0f;
        aim->raise = 0.0f;
    }
}

// Decides between free orbit and follow. Movement, firing, a grenade, melee or zoom ends the idle
// state, and so does a weapon until 0.1 s past its releaseTimer, so the body stays turned with the
// view during and just after an action. constantLooking rules out idling altogether.
bool CameraControl::playerIdle(const FPSPlayer* hub) const {
    if (const InputControl* input = InputComponent.get()) {
        if (input->moveX != 0.0f || input->moveY != 0.0f || input->fireHold || input->grenadeHold ||
            input->meleePress) {
            return false;
        }
    }
    const float now = nowOf(time());
    if (const WeaponBehavior* weapon = CurrentWeaponBehaviorComponent.get();
        weapon && weapon->releaseTimer + 0.1f > now) {
        return false;
    }
    if (const PlayerWeapons* inventory = PlayerWeaponsComponent.get();
        inventory && inventory->offhandThrowActive) {
        return false;
    }
    return !constantLooking && !isZoomed(hub);
}

// Sets a world position, so it serves both the rig and the view. The two distances are summed
// before scaling direction: 6.5 wanted with a correction of -3 gives 3.5.
void CameraControl::placeOnOrbit(Transform& placed, glm::vec3 bodyUp) {
    placed.setPosition(camPos + direction * (smoothedDistance + currentDistance) + bodyUp * offsetAmt.y);
}

// Undoes the third-person set-up and gives the look the orbit's last angles, so first person
// carries on in the same direction. Recoil must be zeroed because vertical already contains it;
// left in place it would count twice. Clearing tpState makes the next entry run the set-up again.
void CameraControl::returnToFirstPerson() {
    Transform& rig = rig_->transform;
    rig.setRotation(eulerToQuat({-vertical, horizontal, 0.0f}));
    // The view comes back to the rig's origin and heading; the orbit left it anywhere.
    transform().setLocalPosition(glm::vec3(0.0f));
    transform().setLocalRotation(kIdentity);
    if (SmoothMouseLook* look = MouseLookComponent.get()) {
        look->playerMovedTime = nowOf(time());
        look->rotationX = horizontal;
        look->rotationY = vertical;
        look->horizontalDelta = 0.0f;
        look->recoilX = 0.0f;
        look->recoilY = 0.0f;
        look->xQuaternion = kIdentity;
        look->yQuaternion = kIdentity;
        look->originalRotation = kIdentity;
        look->thirdPerson = false;
    }
    if (GunSway* sway = GunSwayComponent.get()) {
        sway->setEnabled(true);
        sway->localRaise = 0.0f;
        sway->localSide = 0.0f;
    }
    tpState = false;
}

// Hands fields to the visitor under their own names. A new field reaches it only with a line here;
// hit, camRotation, clipMask and rig_ have none, and onStart finds rig_ from the parent.
void CameraControl::listFields(FieldVisitor& f) const {
    f.field("gun", gun);
    f.field("playerObj", playerObj);
    f.field("weaponObj", weaponObj);
    f.field("myTransform", myTransform);
    f.field("FPSWalkerComponent", FPSWalkerComponent);
    f.field("IronsightsComponent", IronsightsComponent);
    f.field("MouseLookComponent", MouseLookComponent);
    f.field("WorldRecenterComponent", WorldRecenterComponent);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("InputComponent", InputComponent);
    f.field("GunSwayComponent", GunSwayComponent);
    f.field("CamAndWeapAnimsComponent", CamAndWeapAnimsComponent);
    f.field("AnimationComponent", AnimationComponent);
    f.field("AnimatorComponent", AnimatorComponent);
    f.field("PlayerWeaponsComponent", PlayerWeaponsComponent);
    f.field("CurrentWeaponBehaviorComponent", CurrentWeaponBehaviorComponent);
    f.field("PlayerCharacterObj", PlayerCharacterObj);
    f.field("PlayerCharacterComponent", PlayerCharacterComponent);
    f.field("constantLooking", constantLooking);
    f.field("CameraAnglesAnim", CameraAnglesAnim);
    f.field("bobAngles", bobAngles);
    f.field("tempCamAngles", tempCamAngles);
    f.field("deltaAmt", deltaAmt);
    f.field("returnSpeedAmt", returnSpeedAmt);
    f.field("landState", landState);
    f.field("landStartTime", landStartTime);
    f.field("landTime", landTime);
    f.field("landAmt", landAmt);
    f.field("landValue", landValue);
    f.field("gunDown", gunDown);
    f.field("dampOriginX", dampOriginX);
    f.field("dampOriginY", dampOriginY);
    f.field("allowThirdPerson", allowThirdPerson);
    f.field("allowFirstPerson", allowFirstPerson);
    f.field("thirdPersonActive", thirdPersonActive);
    f.field("dampVel", dampVel);
    f.field("camSmoothSpeed", camSmoothSpeed);
    f.field("lerpSpeedAmt", lerpSpeedAmt);
    f.field("playerObjTransform", playerObjTransform);
    f.field("mainCameraTransform", mainCameraTransform);
    f.field("movingTime", movingTime);
    f.field("targetPos", targetPos);
    f.field("targetPos2", targetPos2);
    f.field("camPos", camPos);
    f.field("tempLerpPos", tempLerpPos);
    f.field("rollAmt", rollAmt);
    f.field("lookRollAmt", lookRollAmt);
    f.field("horizontalRotateSpeed", horizontalRotateSpeed);
    f.field("verticalRotateSpeed", verticalRotateSpeed);
    f.field("offset", offset);
    f.field("offsetAmt", offsetAmt);
    f.field("minZoom", minZoom);
    f.field("maxZoom", maxZoom);
    f.field("vertical", vertical);
    f.field("horizontal", horizontal);
    f.field("verticalMin", verticalMin);
    f.field("verticalMax", verticalMax);
    f.field("angleState", angleState);
    f.field("tpState", tpState);
    f.field("tpPressTime", tpPressTime);
    f.field("tpPressState", tpPressState);
    f.field("rotating", rotating);
    f.field("idleRotating", idleRotating);
    f.field("rotated", rotated);
    f.field("zoomDistance", zoomDistance);
    f.field("previousZoomDist", previousZoomDist);
    f.field("zoomState", zoomState);
    f.field("sphereSizeTpCol", sphereSizeTpCol);
    f.field("rayTestPadding", rayTestPadding);
    f.field("smoothedDistance", smoothedDistance);
    f.field("targetDistance", targetDistance);
    f.field("currentDistance", currentDistance);
    f.field("direction", direction);
    f.field("tpSwitching", tpSwitching);
    f.field("tpScopeState", tpScopeState);
    f.field("fpZoomHeadHeight", fpZoomHeadHeight);
    f.field("tpModeSwitchZoomDist", tpModeSwitchZoomDist);
    f.field("distanceVelocity", distanceVelocity);
    f.field("dampVelocity", dampVelocity);
    f.field("dampOrg", dampOrg);
    f.field("stancePos", stancePos);
    f.field("stancePosAmt", stancePosAmt);
    f.field("viewUnderwater", viewUnderwater);
}

}  // namespace precinct
