// The cost of shooting in the city: one whole game frame of mission 1 while the player holds the
// trigger of the MP5 (automatic, about ten shots a second) aimed down the street, with the rays, the
// impacts, the bullet holes and the one-shot sounds every shot makes; and the heap allocations such
// a frame makes once the pools are warm (the target is none). The same frame with the trigger up is
// measured in the same run, so the difference is what the shots cost.
#include <sstream>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/script_console.h"
#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/input/touch_controls.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "player/smooth_mouse_look.h"
#include "scenes/game_scenes.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMp5Slot = 4;
// Looking down the street at a slant, so every shot strikes the road some metres ahead.
constexpr float kAimPitch = -25.0f;

struct ShootingMission {
    Engine engine;
    Handle<SmoothMouseLook> look;
    Handle<PlayerWeapons> weapons;

    ShootingMission() {
        registerGameScenes(engine);
        engine.store().setInt("Levels", 1);
        engine.store().setInt("EquipeItem", kMp5Slot);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        std::ostringstream out;
        std::istringstream script("frames 2\nclick \"OK\"\nframes 150\n");
        ScriptConsole(engine, out, out).run(script, "bench");
        // A long run would see the mission clock run out and the failed panel open: not steady play.
        if (Level_Manager* manager = engine.scene().findFirst<Level_Manager>()) manager->time = 1e9f;
        // As in a player's game: the events are not kept in memory (only the console counts them).
        engine.events().setKeepInMemory(false);
        look = engine.scene().findFirst<SmoothMouseLook>();
        weapons = engine.scene().findFirst<PlayerWeapons>();
    }

    // The same work every frame: a full magazine and the same aim, whatever the last frames did.
    void steady() {
        if (SmoothMouseLook* l = look.get()) {
            l->rotationY = kAimPitch;
            l->recoilX = l->recoilY = 0.0f;
        }
        if (PlayerWeapons* w = weapons.get())
            if (WeaponBehavior* gun = w->CurrentWeaponBehaviorComponent.get()) {
                gun->bulletsLeft = gun->bulletsPerClip;
                gun->ammo = gun->maxAmmo;
            }
    }

    std::uint64_t shotsFired() const {
        const PlayerWeapons* w = weapons.get();
        const WeaponBehavior* gun = w ? w->CurrentWeaponBehaviorComponent.get() : nullptr;
        return gun ? static_cast<std::uint64_t>(gun->bulletsPerClip - gun->bulletsLeft) : 0;
    }
};

void runFrames(benchmark::State& state, bool trigger) {
    ShootingMission m;
    m.engine.controls().setButton("Fire", trigger);
    std::uint64_t warmShots = 0;
    // Warm: the bullet marks (128 for stone) and the sound emitters go round their rings once, so the
    // struck wall holds as many marks as it ever will.
    for (int i = 0; i < 900; ++i) {
        m.steady();
        m.engine.frame(kFrame);
        warmShots += m.shotsFired();
    }
    if (trigger && warmShots == 0) {
        state.SkipWithError("the gun does not fire");
        return;
    }
    std::uint64_t allocations = 0;
    std::uint64_t shots = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        m.steady();
        bench::AllocationScope scope;
        m.engine.frame(kFrame);
        allocations += scope.count();
        shots += m.shotsFired();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["shots_per_frame"] = static_cast<double>(shots) / static_cast<double>(frames);
}

void BM_AutomaticFireFrame(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_AutomaticFireFrame)->Unit(benchmark::kMicrosecond);

void BM_AutomaticFireTriggerUpFrame(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_AutomaticFireTriggerUpFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
