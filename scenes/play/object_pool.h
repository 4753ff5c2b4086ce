#pragma once
// The play scene's object pool ("Object Pool", QorObjectPool) and its registry: entry 0 the one-shot
// sound emitters, entry 1 the thrown grenades, then the bullet-hole decals by kind. The play scene and
// the tests that need one-shot sounds, grenades or decals build it.
#include <array>

namespace precinct {

class QorObjectPool;
class Scene;

inline constexpr const char* kObjectPoolName = "Object Pool";
inline constexpr const char* kSoundEmitterName = "One-shot sound";
inline constexpr const char* kGrenadeName = "Frag Grenade (thrown)";

// Sound emitters in registry entry 0: the sounds that can overlap at the busiest moment we foresee,
// each lasting up to 2 s. The player's automatic fire at 10 shots/s plays an impact and a shell sound
// per shot (20/s, 40 at once); six NPCs firing 3 shots/s play their impacts (18/s, 36 at once); a chain
// of four barrels with their blasts and debris (8); footsteps, jumps and landings (4); deaths and
// head shots (6): 94 in all, rounded up to 96. Past that the oldest sound is cut (counted by the pool).
inline constexpr int kSoundEmitterCount = 96;

// Registry entry of the thrown grenades. The decals' entries follow it.
inline constexpr int kGrenadePoolIndex = 1;
// Grenades out of the pool at once: a copy stays out through its fuse (at most 2.2 s), its blast's
// delay (0.2 s) and its blast sound (2.8 s, 3.7 s at the lowest drawn pitch) and a last look at it
// (0.2 s), 6.3 s in all, and a throw takes at least a pull and a release (0.5 s each), so no more
// than seven are out; one spare. A ninth throw within that time takes over the oldest (counted by the
// pool), which its new fuse then restarts, its explosive intact again.
inline constexpr int kGrenadeCount = 8;

// Registry entries of the decals: bullet holes by surface, then the cuts of melee strikes.
inline constexpr int kStoneMarkPoolIndex = 2;
inline constexpr int kMetalMarkPoolIndex = 3;
inline constexpr int kWoodMarkPoolIndex = 4;
inline constexpr int kGlassMarkPoolIndex = 5;
inline constexpr int kDirtMarkPoolIndex = 6;
inline constexpr int kDirtMeleeMarkPoolIndex = 7;
inline constexpr int kMetalMeleeMarkPoolIndex = 8;
inline constexpr int kWoodMeleeMarkPoolIndex = 9;
inline constexpr int kDecalKindCount = 8;
inline constexpr int kPoolEntryCount = kWoodMeleeMarkPoolIndex + 1;

// Decals of one bullet-hole kind: a mark stays 20 s (twice FadeOutDecals::markDuration). The
// heaviest fire we foresee on one kind of surface is the rifle's: a magazine of 30 every 5 s with its
// reload, 120 marks in 20 s; the shotgun's 8 pellets a second make 160, but its pellets spread over
// several surfaces. 128 per kind; past that the oldest mark moves to the new hole (counted).
inline constexpr int kBulletMarkCount = 128;
// Cuts of one melee kind: a swing every half second at most, 40 in 20 s, and melee is the rare
// weapon: 32 per kind.
inline constexpr int kMeleeMarkCount = 32;

// The name of each decal entry's template, by registry index (kStoneMarkPoolIndex on).
inline constexpr std::array<const char*, kDecalKindCount> kDecalNames = {
    "Stone Mark", "Metal Mark", "Wood Mark", "Glass Mark", "Dirt Mark", "Dirt Cut", "Metal Cut", "Wood Cut",
};

// Made inside the scene's build; the copies are made when the pool starts.
QorObjectPool& buildObjectPool(Scene& scene);

}  // namespace precinct
