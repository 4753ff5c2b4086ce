#include "weapons/ironsights.h"

#include "common/smoothing.h"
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

}  // namespace precinct
