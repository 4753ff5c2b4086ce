#include "weapons/ironsights.h"

#include "common/smoothing.h"
#include "platform/fields.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "weapons/player_weapons.h"

namespace precinct {

void Ironsights::onFrame() {
    const float dt = time().frameTime();
    if (dt <= 0.0f || time().timeScale() <= 0.0f) return;
    SceneObject* weapon = gun.get();
    if (!weapon) return;

    if (!PlayerWeaponsComponent)
        if (const FPSPlayer* hub = object().get<FPSPlayer>())
            PlayerWeaponsComponent = hub->PlayerWeaponsComponent;
    const PlayerWeapons* weapons = PlayerWeaponsComponent.get();
    const bool switching = weapons && weapons->switching;
    yDampSpeedAmt = moveTowards(yDampSpeedAmt, switching ? kSwitchDamp : kHipDamp, dt);
    zDampSpeed = kHipDepthDamp;
    nextPos = {side + idleX + sideMove, raise + idleY + bobMove + climbMove + switchMove + jumpAmt + jumpmove,
               0.0f};

    // The weapon's own place: a newly raised weapon starts from where the arsenal put it.
    const glm::vec3 current = weapon->transform.localPosition();
    glm::vec3 xyVelocity{dampVel.x, dampVel.y, 0.0f};
    const glm::vec3 xy = smoothDamp(glm::vec3(current.x, current.y, 0.0f),
                                    glm::vec3(nextPos.x, nextPos.y, 0.0f), xyVelocity, yDampSpeedAmt, dt);
    float zVelocity = dampVel.z;
    const float z = smoothDamp(current.z, nextPos.z + zPosRec, zVelocity, zDampSpeed, dt);
    dampVel = {xyVelocity.x, xyVelocity.y, zVelocity};
    newPos = {xy.x, xy.y, z};
    tempGunPos = newPos;
    weapon->transform.setLocalPosition(tempGunPos);
}

void Ironsights::listFields(FieldVisitor& f) const {
    f.field("PlayerWeaponsComponent", PlayerWeaponsComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("gunObj", gunObj);
    f.field("gun", gun);
    f.field("zPosRecNext", zPosRecNext);
    f.field("zPosRec", zPosRec);
    f.field("nextPos", nextPos);
    f.field("newPos", newPos);
    f.field("tempGunPos", tempGunPos);
    f.field("defaultFov", defaultFov);
    f.field("sprintFov", sprintFov);
    f.field("weaponCamFovDiff", weaponCamFovDiff);
    f.field("nextFov", nextFov);
    f.field("newFov", newFov);
    f.field("FovSmoothSpeed", FovSmoothSpeed);
    f.field("dzAiming", dzAiming);
    f.field("reloading", reloading);
    f.field("strafeSideAmt", strafeSideAmt);
    f.field("horizontalGunPosAmt", horizontalGunPosAmt);
    f.field("sprintXPositionAmt", sprintXPositionAmt);
    f.field("gunup", gunup);
    f.field("yDampSpeed", yDampSpeed);
    f.field("yDampSpeedAmt", yDampSpeedAmt);
    f.field("zDampSpeed", zDampSpeed);
    f.field("bobMove", bobMove);
    f.field("sideMove", sideMove);
    f.field("switchMove", switchMove);
    f.field("climbMove", climbMove);
    f.field("jumpmove", jumpmove);
    f.field("jumpAmt", jumpAmt);
    f.field("idleX", idleX);
    f.field("idleY", idleY);
    f.field("side", side);
    f.field("raise", raise);
}

}  // namespace precinct
