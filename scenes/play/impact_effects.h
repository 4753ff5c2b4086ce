#pragma once
// The play scene's effect objects for the weapon effects: one impact object per surface, whose
// particle systems read as that surface (sparks on metal, chips and dust on stone, splinters on wood,
// shards on glass, blood on flesh, dirt puffs, splashes), the explosion with its flash and scorch
// marks, the player's and the characters' tracers and the bubbles of shots under water; and the
// effects' impact sounds by surface and decal entries of the object pool by kind.
//
//   Impact Effects                      the effect objects' parent, at the origin
//     Metal Impact, Stone Impact, Wood Impact, Glass Impact, Flesh Impact, Dirt Impact, Water Impact
//                                       inactive until their first impact; a particle system per child
//     Explosion                         inactive until the first blast
//     Explosion Flash                   the blast's point light, off between blasts
//     Scorch Marks/Scorch k             the ground's scorch marks, placed in turn, inactive until used
//     Player Tracers, NPC Tracers, Tracer Bubbles
namespace precinct {

class Scene;
class WeaponEffects;

inline constexpr const char* kImpactEffectsName = "Impact Effects";

// Builds the objects above and fills `effects`' effect, tracer, sound and decal fields.
void buildImpactEffects(Scene& scene, WeaponEffects& effects);

}  // namespace precinct
