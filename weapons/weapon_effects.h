#pragma once
// The shot and explosion effects of the whole game, on the player's weapon root: impact particles
// and sounds chosen by the struck surface, bullet-hole decals, tracers, the explosion, and the water
// effect objects the water volumes move and fire. Player weapons, thrown grenades, characters' attacks
// and explosives all call it.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"

namespace precinct {

class Collider;
class ParticleSystem;

class WeaponEffects : public Component {
public:
    // Scene-set.
    ObjectHandle waterSplash;              // entry splash: each child carries a particle system
    Handle<ParticleSystem> rippleEffect;   // rings on the surface around a still player
    Handle<ParticleSystem> bubblesEffect;  // bubbles in front of the camera under water
    Handle<ParticleSystem> splashTrail;    // trail of a player moving through water

    // Particles and sound at a hit on `hitcol` (may be null), chosen by its object's surface tag.
    bool ImpactEffects(const Collider* hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                       glm::vec3 rayNormal);
    // A bullet hole where a player's shot struck, taken from the pool.
    void BulletMarks(const Hit& hit, bool meleeAttack);
    void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);
    void ExplosionEffect(glm::vec3 position);
};

}  // namespace precinct
