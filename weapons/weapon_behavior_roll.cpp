// The weapon model's roll, after all frame work: the block and backstab tilt, the sway and strafe
// lean and the bob's roll, turned about the muzzle so the barrel's line stays put.
#include "common/angles.h"
#include "common/smoothing.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/cam_and_weap_anims.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_pivot.h"

namespace precinct {
namespace {

constexpr float kRollSmoothing = 0.1f;
constexpr float kStrafeFollow = 7.0f;  // share of the way per second of smoothed frame time
constexpr float kModelReturn = 0.05f;  // metres per second of smoothed frame time

}  // namespace

void WeaponBehavior::onAfterFrame() {
    const Time& t = time();
    const float smoothDt = t.smoothFrameTime();
    if (t.timeScale() <= 0.0f || t.frameTime() <= 0.0f || smoothDt <= 0.0f) return;
    SceneObject* model = weaponMesh.get();
    if (!model) return;
    const FPSPlayer* hub = FPSPlayerComponent.get();
    const bool zoomed = hub && hub->zoomed;
    const double now = t.now();

    if (now <= shootStartTime + fireRate)
        weapRollAmt = 0.0f;
    else if (hub && hub->canBackstab)
        weapRollAmt = backstabRoll;
    else if (zoomIsBlock && zoomed)
        weapRollAmt = blockRoll;
    else
        weapRollAmt = 0.0f;
    weapRollAmtSmoothed =
        smoothDampAngle(weapRollAmtSmoothed, weapRollAmt, rollAngleVel, kRollSmoothing, smoothDt);
    const float strafe = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0.0f;
    strafeSmoothed = lerp(strafeSmoothed, strafe, kStrafeFollow * smoothDt);

    const Ironsights* aim = IronsightsComponent.get();
    const float side = aim ? aim->side : 0.0f;
    const float bobRoll = aim ? aim->weapAngleBobAmt.z : 0.0f;
    const float animRoll = CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapAngleAnim.z : 0.0f;
    const float pivotRoll = WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg.z : 0.0f;
    rollRot = initialRollAngle + weapRollAmtSmoothed + side * rollSwayAmt + pivotRoll -
              strafeSmoothed * strafeRoll - animRoll * bobRoll;
    rollNeutralAngle = deltaAngle(model->transform.localEulerAngles().z, rollRot);

    if (zoomed && !zoomIsBlock)
        model->transform.setLocalPosition(
            moveTowards(model->transform.localPosition(), weaponMeshInitalPos, kModelReturn * smoothDt));
    const SceneObject* about = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (!about) return;
    model->transform.rotateAround(about->transform.position(), model->transform.forward(), rollNeutralAngle);
}

}  // namespace precinct
