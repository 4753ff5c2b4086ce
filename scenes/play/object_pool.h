#pragma once
// The play scene's object pool ("Object Pool", QorObjectPool) and its registry entry 0, the one-shot
// sound emitters. The play scene and the tests that need one-shot sounds build it.
namespace precinct {

class QorObjectPool;
class Scene;

inline constexpr const char* kObjectPoolName = "Object Pool";
inline constexpr const char* kSoundEmitterName = "One-shot sound";

// Sound emitters in registry entry 0: the sounds that can overlap at the busiest moment we foresee,
// each lasting up to 2 s. The player's automatic fire at 10 shots/s plays an impact and a shell sound
// per shot (20/s, 40 at once); six NPCs firing 3 shots/s play their impacts (18/s, 36 at once); a chain
// of four barrels with their blasts and debris (8); footsteps, jumps and landings (4); deaths and
// head shots (6): 94 in all, rounded up to 96. Past that the oldest sound is cut (counted by the pool).
inline constexpr int kSoundEmitterCount = 96;

// Registry entry of the thrown grenades. The decals' entries follow it.
inline constexpr int kGrenadePoolIndex = 1;

// Made inside the scene's build; the copies are made when the pool starts.
QorObjectPool& buildObjectPool(Scene& scene);

}  // namespace precinct
