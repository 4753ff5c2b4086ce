#pragma once
// What the explosive's and the mine's blasts do to one collider they reach, by its layer: a
// character's part (13) hurts its health and then relays to its body part, the player's collider
// (11) hurts the hub, a world object (0) hurts the first of its receivers in the source's own order.
// Shared so that both blasts hurt alike.
#include <glm/glm.hpp>

#include "platform/handle.h"

namespace precinct {

class AudioSource;
class Collider;
class Scene;
class SceneObject;
class WeaponEffects;

// Which world receiver a blast on layer 0 picks first.
enum class BlastOrder {
    Explosive,  // breakable, falling object, explosive, mine
    Mine,       // breakable, explosive, mine, falling object
};

// Hurts what `victim` belongs to by `damage`, the blast centred on `centre` and set off by
// `attacker` (may be empty).
void deliverBlast(Collider& victim, float damage, glm::vec3 centre, ObjectHandle attacker, BlastOrder order);

// Pushes the body on the victim's own object, if any: an impulse of `blastForce` per kilogram,
// falling off to 0 at `radius`, lifted by 3 m below the centre.
void pushFromBlast(const Collider& victim, float blastForce, glm::vec3 centre, float radius);

// The effects that show a blast: the player hub's, or, before the hub has found them, the scene's
// one WeaponEffects.
Handle<WeaponEffects> blastEffects(const Scene& scene);

// Plays the source's clip at a pitch drawn between 0.75 and 1 times the time scale, so slow motion
// lowers it.
void playBlastSound(AudioSource& source);

}  // namespace precinct
