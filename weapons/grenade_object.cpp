#include "weapons/grenade_object.h"

#include "platform/fields.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "weapons/weapon_effects.h"
#include "world/play_audio_at_pos.h"

namespace precinct {
namespace {

// A blast is heard at full volume within 5 m and across the whole map.
constexpr float kBlastVolume = 1.0f;
constexpr float kBlastMinDistance = 5.0f;
constexpr float kBlastMaxDistance = 500.0f;

}  // namespace

void GrenadeObject::onCreate() {
    if (!WeaponEffectsComponent) WeaponEffectsComponent = scene().findFirst<WeaponEffects>(true);
}

void GrenadeObject::onEnable() {
    startTime = static_cast<float>(time().now());
    spent_ = false;
}

void GrenadeObject::onFrame() {
    if (spent_ || static_cast<float>(time().now()) <= startTime + fuseTimeAmt) return;
    GoOff();
}

void GrenadeObject::GoOff() {
    spent_ = true;
    const glm::vec3 where = transform().position();
    if (blastSound)
        PlayAudioAtPos::PlayClipAt(blastSound, where, kBlastVolume, 1.0f, 1.0f, kBlastMinDistance,
                                   kBlastMaxDistance);
    if (WeaponEffects* effects = WeaponEffectsComponent.get()) effects->ExplosionEffect(where);
    object().returnToPool();
}

void GrenadeObject::Arm(float fuseSeconds) {
    fuseTimeAmt = fuseSeconds;
    startTime = static_cast<float>(time().now());
    spent_ = false;
}

void GrenadeObject::listFields(FieldVisitor& f) const {
    f.field("fuseTimeAmt", fuseTimeAmt);
    f.field("startTime", startTime);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("WeaponEffectsComponent", WeaponEffectsComponent);
}

}  // namespace precinct
