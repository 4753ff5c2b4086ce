#pragma once
// The damage contract: every damage source (weapons, character attacks, explosions, damage zones,
// falls) describes its hit in one `DamageInfo` and hands it to the `DamageReceiver` of what it struck.
// Damage is counted in hit points. Each receiver reads the parts it needs and ignores the rest: the
// player reads the damage, the attacker and the melee flag; a character's health reads them all; a
// body part relays the hit, scaled, to its character; a world object reads the damage alone.
//
// The record names the attacker and the struck body by handle, so a receiver may keep them (a
// character remembers who shot it) and finds them empty once they are gone. That is why this header
// includes platform/handle.h, the one engine header `common/` uses: a handle is a plain value type,
// and a record that held raw pointers could not safely outlive the frame it was made in. Finding the
// receiver of a struck object needs the scene and lives in platform/damage_receivers.h.
#include <glm/glm.hpp>

#include "platform/handle.h"

namespace precinct {

class RigidBody;

struct DamageInfo {
    float damage = 0.0f;          // hit points to remove
    glm::vec3 attackDir{0.0f};    // world direction the attack travels; drives death impulses
    glm::vec3 attackerPos{0.0f};  // where it came from: the shooter's view, a muzzle, a blast centre
    ObjectHandle attacker;        // the attacking object, or empty (falls, drowning, the console)
    bool isPlayer = false;        // the player caused it
    bool isExplosion = false;     // an explosion caused it
    bool isMeleeAttack = false;   // a swing or a bite rather than a shot; some blocks stop only these
    Handle<RigidBody> hitBody;    // the body of the struck part, or empty
    float bodyForce = 0.0f;       // the push the source proposes for `hitBody`
};

// Implemented by components that take damage, beside their `Component` base.
class DamageReceiver {
public:
    virtual void ApplyDamage(const DamageInfo& hit) = 0;

protected:
    DamageReceiver() = default;
    DamageReceiver(const DamageReceiver&) = default;
    DamageReceiver& operator=(const DamageReceiver&) = default;
    ~DamageReceiver() = default;
};

}  // namespace precinct
