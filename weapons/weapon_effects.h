#pragma once
// The shot and explosion effects of the whole game, on the player's weapon root. For now only the
// water effect objects the water volumes move and fire; impacts, decals, tracers and explosions come
// later.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class ParticleSystem;

class WeaponEffects : public Component {
public:
    // Scene-set.
    ObjectHandle waterSplash;              // entry splash: each child carries a particle system
    Handle<ParticleSystem> rippleEffect;   // rings on the surface around a still player
    Handle<ParticleSystem> bubblesEffect;  // bubbles in front of the camera under water
    Handle<ParticleSystem> splashTrail;    // trail of a player moving through water
};

}  // namespace precinct
