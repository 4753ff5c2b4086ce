// The cost of the player in the city: one whole game frame of mission 1 while the player walks
// forward (input, the hub, the walker and its physics step against the district's colliders, the look
// and the view camera, and the little else the play scene runs with no characters in it), and the
// heap allocations such a frame makes once warm (the target is none). A frame with the player
// standing still is measured too, so the walking figure can be read against it, and one walking in
// the third-person view.
#include <sstream>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/script_console.h"
#include "flow/level_manager.h"
#include "platform/engine.h"
#include "platform/input/touch_controls.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "scenes/game_scenes.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Mission {
    Engine engine;

    Mission() {
        registerGameScenes(engine);
        engine.store().setInt("Levels", 1);
        engine.store().setInt("EquipeItem", 0);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        std::ostringstream out;
        std::istringstream script("frames 2\nclick \"OK\"\nframes 60\n");
        ScriptConsole(engine, out, out).run(script, "bench");
        // A long run would see the mission clock run out and the failed panel open: not steady play.
        if (Level_Manager* manager = engine.scene().findFirst<Level_Manager>()) manager->time = 1e9f;
    }
};

void runFrames(benchmark::State& state, float forward, bool thirdPerson = false) {
    Mission m;
    if (thirdPerson) {  // a tap of the view switch
        m.engine.controls().setButton("Toggle Camera", true);
        m.engine.frame(kFrame);
        m.engine.controls().setButton("Toggle Camera", false);
    }
    m.engine.controls().setAxis("Joystick Move Y", forward);
    for (int i = 0; i < 120; ++i) m.engine.frame(kFrame);  // warm: up to speed, buffers at their size
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        m.engine.frame(kFrame);
        allocations += scope.count();
        ++frames;
        // Walk back and forth so the body stays inside the district however long the run.
        if (forward != 0.0f && frames % 120 == 0) {
            forward = -forward;
            m.engine.controls().setAxis("Joystick Move Y", forward);
        }
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_PlayerFrameWalking(benchmark::State& state) {
    runFrames(state, 1.0f);
}
BENCHMARK(BM_PlayerFrameWalking)->Unit(benchmark::kMicrosecond);

void BM_PlayerFrameStanding(benchmark::State& state) {
    runFrames(state, 0.0f);
}
BENCHMARK(BM_PlayerFrameStanding)->Unit(benchmark::kMicrosecond);

// The third-person view adds its line-of-sight cast every frame.
void BM_PlayerFrameWalkingThirdPerson(benchmark::State& state) {
    runFrames(state, 1.0f, true);
}
BENCHMARK(BM_PlayerFrameWalkingThirdPerson)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
