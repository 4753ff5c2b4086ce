// The object pool in steady play: the cost of taking and returning copies, the heap allocations that
// takes once warm, and whether pooled decal-like meshes coming and going make the renderer re-bake its
// static batches (they should not: their template marks them dynamic).
//
//   build/precinct_bench --benchmark_filter=Pool
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_render_settings.h"
#include "platform/scene.h"
#include "platform/window/window.h"
#include "scenes/play/object_pool.h"
#include "world/play_audio_at_pos.h"
#include "world/qor_object_pool.h"

namespace precinct {
namespace {

constexpr int kTakesPerFrame = 1000;
constexpr glm::quat kIdentity{1, 0, 0, 0};

// A decal as the pool holds it: a root with the mark as its child, the mark a thin dynamic box.
SceneObject& buildDecal(Scene& scene, bool dynamic) {
    SceneObject& root = scene.create("Decal");
    SceneObject& mark = scene.create("Mark", &root);
    mark.transform.setLocalScale({0.2f, 0.01f, 0.2f});
    MeshRenderer& r = mark.add<MeshRenderer>();
    r.material().color = {0.1f, 0.1f, 0.1f, 1.0f};
    r.dynamic = dynamic;
    return root;
}

QorObjectPool& buildPool(Scene& scene, int copies, bool dynamic) {
    SceneObject& holder = scene.create("Pool");
    holder.transform.setPosition({0, -100, 0});
    QorObjectPool& pool = holder.add<QorObjectPool>();
    MultiDimensionalPool& decals = pool.objRegistry.emplace_back();
    decals.poolTemplate =
        Template{"Decal", [dynamic](Scene& s) -> SceneObject& { return buildDecal(s, dynamic); }};
    decals.poolSize = copies;
    return pool;
}

// Every frame takes 1,000 copies out and puts back the 1,000 taken the frame before, so each copy is
// in use for one frame, as a decal or a sound is for a while.
void BM_PoolTakeAndReturn(benchmark::State& state) {
    Engine engine;
    engine.registerScene("Pool", [](Scene& s) { buildPool(s, 2 * kTakesPerFrame, true); });
    engine.loadSceneNow(0);
    engine.frame(1.0f / 60);
    QorObjectPool& pool = *QorObjectPool::instance;
    std::vector<SceneObject*> out(kTakesPerFrame, nullptr);
    const auto frame = [&](int n) {
        for (int i = 0; i < kTakesPerFrame; ++i) {
            if (out[i]) pool.RecyclePooledObj(0, *out[i]);
            out[i] = pool.SpawnPooledObj(0, {i % 40, 1, n % 40}, kIdentity);
        }
        engine.frame(1.0f / 60);
    };
    for (int n = 0; n < 10; ++n) frame(n);  // warm: every copy has been out and started
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        frame(static_cast<int>(frames));
        allocations += scope.count();
        ++frames;
    }
    state.counters["takes_per_frame"] = kTakesPerFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["taken_over"] = static_cast<double>(pool.stats.takenOver);
}
BENCHMARK(BM_PoolTakeAndReturn)->Unit(benchmark::kMicrosecond);

// The play scene's sound emitters under automatic fire: 20 one-shot sounds a frame (an impact and a
// shell at 10 shots a second make 20 a second; this is 60 times that), each 2 s long, so the ring
// keeps taking over emitters still playing.
void BM_PoolOneShotSounds(benchmark::State& state) {
    constexpr int kSoundsPerFrame = 20;
    Engine engine;
    engine.registerScene("Sounds", [](Scene& s) { buildObjectPool(s); });
    engine.loadSceneNow(0);
    engine.frame(1.0f / 60);
    const ClipRef clip = AudioClip::make("impact", 2.0f);
    const auto frame = [&] {
        for (int i = 0; i < kSoundsPerFrame; ++i)
            PlayAudioAtPos::PlayClipAt(clip, {i, 0, 0}, 0.8f, 1.0f, 1.0f, 3.0f, 500.0f);
        engine.frame(1.0f / 60);
    };
    for (int n = 0; n < 60; ++n) frame();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        frame();
        allocations += scope.count();
        ++frames;
    }
    state.counters["sounds_per_frame"] = kSoundsPerFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_PoolOneShotSounds)->Unit(benchmark::kMicrosecond);

struct OffscreenWindow {
    std::unique_ptr<Window> window;
    std::string error;
    OffscreenWindow() {
        WindowSettings settings;
        settings.offscreen = true;
        settings.size = {320, 240};
        WindowOpening opening = Window::open(settings);
        window = std::move(opening.window);
        error = opening.error;
    }
};

// A street of static boxes and a pool of 100 decals; every frame one decal is put on a wall and the
// oldest goes back, as a burst of fire leaves marks, drawn each frame. Argument 1: the decal template
// marks its mesh dynamic (as the game's templates do); 0: unmarked, for comparison.
void BM_PoolDecalsComeAndGo(benchmark::State& state) {
    static OffscreenWindow shown;
    std::string error = shown.error;
    // A renderer follows one engine: each run of the benchmark has its own, on the one window.
    const std::unique_ptr<Renderer> renderer =
        shown.window ? Renderer::create(*shown.window, error) : nullptr;
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + error).c_str());
        return;
    }
    constexpr int kDecals = 100;
    const bool dynamic = state.range(0) != 0;
    Engine engine;
    engine.registerScene("Street", [dynamic](Scene& s) {
        SceneObject& eye = s.create("Main Camera");
        eye.tag = std::string(kMainCameraTag);
        eye.transform.setPosition({0, 1.7f, -5});
        eye.add<Camera>();
        renderSettings(s).fog = false;
        for (int i = 0; i < 200; ++i) {
            SceneObject& box = s.create("Wall");
            box.transform.setPosition({(i % 20) * 3.0f - 30.0f, 1, (i / 20) * 3.0f + 5.0f});
            box.transform.setLocalScale({2, 2, 2});
            box.add<MeshRenderer>();
        }
        buildPool(s, kDecals, dynamic);
    });
    engine.loadSceneNow(0);
    engine.addSystem(*renderer);
    engine.frame(1.0f / 60);  // the pool starts
    QorObjectPool& pool = *QorObjectPool::instance;
    std::vector<SceneObject*> out(kDecals / 2, nullptr);
    std::int64_t frames = 0;
    const auto frame = [&] {
        const std::size_t slot = static_cast<std::size_t>(frames) % out.size();
        if (out[slot]) pool.RecyclePooledObj(0, *out[slot]);
        const float x = static_cast<float>(frames % 20) * 3.0f - 30.0f;
        out[slot] = pool.SpawnPooledObj(0, {x, 1, 3.99f}, kIdentity);
        engine.frame(1.0f / 60);
        renderer->finish();
        ++frames;
    };
    for (int i = 0; i < 2 * kDecals; ++i) frame();  // every decal has come and gone
    const std::uint64_t rebakesBefore = renderer->stats().staticRebakes;
    const std::int64_t framesBefore = frames;
    for (auto _ : state) frame();
    const RenderStats& stats = renderer->stats();
    state.counters["rebakes"] = static_cast<double>(stats.staticRebakes);
    state.counters["rebakes_timed"] = static_cast<double>(stats.staticRebakes - rebakesBefore);
    state.counters["frames_timed"] = static_cast<double>(frames - framesBefore);
    state.counters["moving_meshes"] = stats.movingMeshes;
    engine.removeSystem(*renderer);
}
BENCHMARK(BM_PoolDecalsComeAndGo)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace precinct
