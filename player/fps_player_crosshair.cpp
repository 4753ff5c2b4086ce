// The hub's crosshair and hit marker: which sprite shows, when it shows, how opaque it is and where it sits
// on the screen.
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "player/fps_player.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace precinct {
namespace {

// Seconds counted from hitTime; the marker goes off once the full span has passed.
constexpr double kHitMarkerShowTime = 0.3;
// After the sights come down the crosshair waits this long before it shows again.
constexpr double kCrosshairReturnDelay = 0.2;
constexpr float kPlacementRayLength = 100.0f;
constexpr float kAimPointDistance = 200.0f;  // along the pivot when the placement ray finds nothing
constexpr float kHitMarkerAlpha = 0.7f;
constexpr glm::vec3 kScreenCentre{0.5f, 0.5f, 0.0f};

}  // namespace

// Restarts the show window and clears the latch, so the next UpdateHitmarker call inside the
// window can sound and show the marker again. Hits at 10.0 and 10.2 seconds can give two sounds
// but one unbroken marker that stays until 10.5.
void FPSPlayer::UpdateHitTime() {
    hitTime = static_cast<float>(time().now());
    hitMarkerState = false;
}

void FPSPlayer::UpdateHitmarker() {
    Image* marker = hitmarkerUiImage.get();
    if (time().now() >= hitTime + kHitMarkerShowTime) {
        hitMarkerState = false;
        if (marker) marker->setEnabled(false);
        return;
    }
    const WeaponBehavior* current = weapon();
    // Melee weapons and off-hand strikes show no hit marker.
    if (hitMarkerState || !current || current->meleeSwingDelay != 0.0f || current->meleeActive) return;
    if (marker) marker->setEnabled(true);
    if (AudioSource* source = hitmarkfx.get(); source && hitMarker) source->playOneShot(hitMarker, 1.0f);
    // Latches the hit so that later calls in the same window don't replay the sound; UpdateHitTime
    // or the end of the window releases it.
    hitMarkerState = true;
}

// True puts on the aiming sprite, false the one in pickupTex, which must therefore be chosen
// before the call. crosshairTextureState is kept up even without an image, because useRay reads it
// to decide whether the aiming sprite has to be put back.
void FPSPlayer::UpdateReticle(bool reticleType) {
    Image* crosshair = crosshairUiImage.get();
    if (reticleType) {
        if (crosshair) {
            assignSprite(crosshair->sprite, aimingReticle);
            crosshair->color = reticleColor;
        }
        crosshairTextureState = false;
    } else {
        if (crosshair) {
            assignSprite(crosshair->sprite, pickupTex);
            crosshair->color = pickupReticleColor;
        }
        crosshairTextureState = true;
    }
}

// Hiding takes effect at once while showing waits out the delays below; crosshairVisibleState
// limits the image switch to real changes.
void FPSPlayer::crosshairVisibility(double now) {
    const WeaponBehavior* current = weapon();
    Image* crosshair = crosshairUiImage.get();
    if (!current || !crosshair) return;
    const Ironsights* aim = IronsightsComponent.get();
    const bool reloading = aim && aim->reloading;
    // In first person a reload rules the crosshair out; in third person it may stay. Zoomed and
    // not reloading, it needs either dead-zone aiming with a weapon whose zoom is no block, or
    // showZoomedCrosshair.
    const bool showPath =
        (!reloading && (!zoomed || (dzAiming && !current->zoomIsBlock) || current->showZoomedCrosshair)) ||
        (reloading && thirdPersonView());
    if (showPath) {
        // A weapon that loads its whole clip in one go passes at once; otherwise the last reload
        // step must also run out. With a clip of 8, 1 round per step and a last step begun at 12.0
        // lasting 0.5, that is after 12.5.
        const bool reloadDone = current->bulletsPerClip == current->bulletsToReload ||
                                now > current->reloadLastStartTime + current->reloadLastTime;
        if (reloadDone && now > zoomStopTime + kCrosshairReturnDelay && !crosshairVisibleState) {
            crosshair->setEnabled(true);
            crosshairVisibleState = true;
        }
    } else if ((current->meleeSwingDelay == 0.0f || current->zoomIsBlock) && !current->unarmed &&
               crosshairVisibleState) {
        // Unarmed hands, and melee weapons whose zoom is no block, don't get here and keep the
        // crosshair as it was.
        crosshair->setEnabled(false);
        crosshairVisibleState = false;
    }
}

// The result goes into reticleColor.w as well as the image, so a later UpdateReticle(true) keeps
// this opacity.
void FPSPlayer::crosshairAlpha() {
    const WeaponBehavior* current = weapon();
    Image* crosshair = crosshairUiImage.get();
    if (!current || !crosshair) return;
    const WeaponPivot* pivot = WeaponPivotComponent.get();
    float alpha = initialReticleColor.w;
    if (!crosshairEnabled || !current->showAimingCrosshair) {
        // Being switched off, by the player or the weapon, beats every dead-zone case below.
        alpha = 0.0f;
    } else if (pivot && pivot->deadzoneZooming) {
        if (thirdPersonView()) {
            alpha = initialReticleColor.w;
        } else if (zoomed) {
            alpha = 1.0f;
        } else {
            alpha = pivot->swayLeadingMode ? initialReticleColor.w : 0.0f;
        }
    } else if (pivot && pivot->deadzoneLooking) {
        alpha = 1.0f;
    }
    reticleColor.w = alpha;
    crosshair->color = reticleColor;
}

// After every frame's work, so the aim it follows is this frame's.
void FPSPlayer::onAfterFrame() {
    const SmoothMouseLook* look = MouseLookComponent.get();
    const WeaponBehavior* current = weapon();
    // Reset on each call, so both marks return to the centre when the aim isn't followed, no armed
    // weapon is held, or the camera or physics world is absent.
    camCrosshairPos = kScreenCentre;
    if (((look && look->dzAiming) || raycastCrosshair) && current && !current->unarmed) {
        const Camera* camera = mainCamera_.get();
        PhysicsWorld* physics = PhysicsWorld::of(engine());
        if (camera && physics) {
            const UiRect* rect = crosshairUiRect.get();
            const Canvas* canvas = rect ? rect->canvas() : nullptr;
            const glm::vec2 area = canvas ? canvas->referenceResolution : kReferenceResolution;
            const float aspect = area.x / area.y;
            const glm::vec3 eye = camera->transform().position();
            glm::vec3 aimPoint;
            // The hit member is shared with the use control, so this ray replaces whatever that
            // one last found.
            if (physics->raycast(eye, current->weaponLookDirection, hit, kPlacementRayLength, rayMask)) {
                aimPoint = hit.point;
            } else {
                // Leaves no collider from an earlier ray for the use control to pick up.
                hit = Hit{};
                const SceneObject* child = nullptr;
                if (const WeaponPivot* pivot = WeaponPivotComponent.get())
                    child = pivot->childTransform.get();
                const glm::vec3 forward = child ? child->transform.forward() : camera->transform().forward();
                aimPoint = current->origin + forward * kAimPointDistance;
            }
            // Viewport coordinates run from 0 to 1 across the screen, so they serve directly as
            // anchors: (0.6, 0.5) puts both marks 60% across and halfway up.
            camCrosshairPos = camera->worldToViewportPoint(aimPoint, aspect);
        }
    }
    const glm::vec2 anchor(camCrosshairPos);
    for (const auto& handle : {crosshairUiRect, hitmarkerUiRect}) {
        if (UiRect* rect = handle.get()) {
            // Equal minimum and maximum anchors pin the rect to a point instead of stretching it.
            rect->anchorMin = anchor;
            rect->anchorMax = anchor;
        }
    }
    if (Image* marker = hitmarkerUiImage.get())
        marker->color = glm::vec4(glm::vec3(hitmarkerColor), kHitMarkerAlpha);
}

}  // namespace precinct
