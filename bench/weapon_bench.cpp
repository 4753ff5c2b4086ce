// The cost of firing in the city: one whole game frame of mission 1 while the player holds fire
// with an automatic gun (the shot gate and its clock, the kick, the spray and the shot rays against
// the district's colliders, the magazine reloads between bursts), and the heap allocations such a
// frame makes once warm (the target is none). Read it against BM_PlayerFrameStanding.
#include <sstream>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/script_console.h"
#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/input/touch_controls.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "player/fps_player.h"
#include "scenes/game_scenes.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGunSlot = 4;  // a gun the shop sells

void BM_PlayerFrameFiring(benchmark::State& state) {
    Engine engine;
    registerGameScenes(engine);
    engine.store().setInt("Levels", 1);
    engine.store().setInt("EquipeItem", kGunSlot);
    engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
    std::ostringstream out;
    std::istringstream script("frames 2\nclick \"OK\"\nframes 60\n");
    ScriptConsole(engine, out, out).run(script, "bench");
    if (Level_Manager* manager = engine.scene().findFirst<Level_Manager>()) manager->time = 1e9f;
    WeaponBehavior* weapon = nullptr;
    if (const FPSPlayer* hub = engine.scene().findFirst<FPSPlayer>())
        weapon = hub->WeaponBehaviorComponent.get();
    if (!weapon || weapon->unarmed) {
        state.SkipWithError("no gun in hand");
        return;
    }
    engine.controls().setButton("Fire", true);
    const int rounds = weapon->bulletsLeft + weapon->ammo;
    for (int i = 0; i < 240; ++i) engine.frame(kFrame);  // warm: shots, a reload, buffers at their size
    if (weapon->bulletsLeft + weapon->ammo == rounds) {
        state.SkipWithError("the gun does not fire");
        return;
    }
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        engine.frame(kFrame);
        allocations += scope.count();
        ++frames;
        weapon->ammo = weapon->maxAmmo;  // the reserve never runs dry, so every frame is steady firing
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_PlayerFrameFiring)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
