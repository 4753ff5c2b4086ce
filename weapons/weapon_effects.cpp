#include "weapons/weapon_effects.h"

namespace precinct {

bool WeaponEffects::ImpactEffects(const Collider* /*hitcol*/, glm::vec3 /*hitPoint*/, bool /*NpcAttack*/,
                                  bool /*meleeAttack*/, glm::vec3 /*rayNormal*/) {
    return true;
}

void WeaponEffects::BulletMarks(const Hit& /*hit*/, bool /*meleeAttack*/) {}

void WeaponEffects::BulletTracers(glm::vec3 /*direction*/, glm::vec3 /*position*/, float /*tracerDist*/,
                                  float /*tracerDistSwim*/, bool /*isPlayer*/) {}

void WeaponEffects::ExplosionEffect(glm::vec3 /*position*/) {}

}  // namespace precinct
