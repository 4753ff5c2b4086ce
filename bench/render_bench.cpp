// The cost of drawing the play scene's busiest district at 1280 x 720 on this machine's OpenGL ES
// (Mesa's llvmpipe software rasteriser where there is no GPU), the draw calls it takes, and the heap
// allocations a drawn frame makes once warm. The district is the one with the most mesh renderers;
// the view is the player's at mission start, with the briefing dismissed, the level-start fade gone
// and the HUD showing. A denser district of the bench's own is drawn too.
//
// For the figure of a 2-core machine:
//   LP_NUM_THREADS=2 taskset -c 0,1 build/precinct_bench --benchmark_filter=Render
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/script_console.h"
#include "offscreen_drawing.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/window/window.h"
#include "player/level_load_fade.h"
#include "scenes/game_scenes.h"

namespace precinct {
namespace {

constexpr int kMissions = 20;
constexpr float kFrame = 1.0f / 60.0f;
// Frames stepped at most, after the briefing, waiting for the level-start fade to finish.
constexpr int kFadeFramesAtMost = 600;

// Mesh renderers below the map section "Ln".
std::size_t meshesIn(Scene& scene, int mission) {
    SceneObject* section = scene.findByName("L" + std::to_string(mission), true);
    if (!section) return 0;
    std::vector<MeshRenderer*> found;
    section->getAllInChildren(found, true);
    return found.size();
}

struct DrawnDistrict {
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    int mission = 1;
    std::size_t meshes = 0;
    std::string error;

    DrawnDistrict() {
        if (!openOffscreenDrawing(window, renderer, error)) return;

        registerGameScenes(engine);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        for (int n = 1; n <= kMissions; ++n) {
            const std::size_t count = meshesIn(engine.scene(), n);
            if (count > meshes) {
                meshes = count;
                mission = n;
            }
        }
        engine.store().setInt("Levels", mission);
        engine.store().setInt("EquipeItem", 0);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        engine.addSystem(*renderer);
        std::ostringstream out;
        std::istringstream script("frames 2\nclick \"OK\"\nframes 120\n");
        ScriptConsole(engine, out, out).run(script, "bench");
        // The level-start fade still covers the screen then; the district is measured once it is gone.
        const Handle<LevelLoadFade> fade = engine.scene().findFirst<LevelLoadFade>();
        for (int i = 0; i < kFadeFramesAtMost && fade && fade->LevelLoadFadeobj &&
                        fade->LevelLoadFadeobj->activeInHierarchy();
             ++i)
            engine.frame(kFrame);
    }
};

DrawnDistrict& district() {
    static DrawnDistrict d;
    return d;
}

void BM_RenderBusiestDistrict(benchmark::State& state) {
    DrawnDistrict& d = district();
    if (!d.renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + d.error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) d.renderer->draw(d.engine.scene());  // warm: buffers reach their size
    d.renderer->finish();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        d.renderer->draw(d.engine.scene());
        d.renderer->finish();
        allocations += scope.count();
        ++frames;
    }
    const RenderStats& stats = d.renderer->stats();
    state.counters["mission"] = d.mission;
    state.counters["meshes"] = static_cast<double>(d.meshes);
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["ui_draw_calls"] = stats.uiDrawCalls;
    state.counters["static_meshes"] = stats.staticMeshes;
    state.counters["moving_meshes"] = stats.movingMeshes;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBusiestDistrict)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole frame as the window runs it: the game's frame, then the drawing.
void BM_RenderGameFrame(benchmark::State& state) {
    DrawnDistrict& d = district();
    if (!d.renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + d.error).c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) d.engine.frame(kFrame);
    d.renderer->finish();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        d.engine.frame(kFrame);
        d.renderer->finish();
        allocations += scope.count();
        ++frames;
    }
    state.counters["draw_calls"] = d.renderer->stats().drawCalls;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderGameFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// A denser district of our own, so the figure does not hang on what the play scene holds today: 64
// textured blocks with streets, 640 props, 40 walkers that move every frame, 200 particles and 60
// decals, in linear fog, seen from street level along a diagonal.
void buildDenseDistrict(Scene& scene) {
    RenderSettings& settings = renderSettings(scene);
    settings.fog = true;
    settings.fogMode = FogMode::Linear;
    settings.linearFogStart = 60;
    settings.linearFogEnd = 260;
    SceneObject& eye = scene.create("Main Camera");
    eye.tag = std::string(kMainCameraTag);
    eye.transform.setPosition({-6, 1.7f, -6});
    eye.transform.setEulerAngles({5, 45, 0});
    eye.add<Camera>().farClip = 400;
    SceneObject& sun = scene.create("Sun");
    sun.transform.setEulerAngles({50, -30, 0});
    sun.add<Light>().type = LightType::Directional;

    const auto shape = [&scene](const char* name, glm::vec3 at, glm::vec3 size, glm::vec4 colour,
                                MeshKind kind, std::string_view custom = {}) -> SceneObject& {
        SceneObject& o = scene.create(name);
        o.transform.setPosition(at + glm::vec3(0, size.y * 0.5f, 0));
        o.transform.setLocalScale(size);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = kind;
        r.customMesh = std::string(custom);
        r.material().color = colour;
        return o;
    };
    constexpr int kBlocks = 8;
    constexpr float kPitch = 30;
    for (int i = 0; i < kBlocks; ++i) {
        for (int j = 0; j < kBlocks; ++j) {
            const glm::vec3 corner{i * kPitch, 0, j * kPitch};
            const float height = 12.0f + static_cast<float>((i * 7 + j * 3) % 9) * 6.0f;
            shape("Block", corner + glm::vec3(12, 0, 12), {18, height, 18}, {0.6f, 0.58f, 0.55f, 1},
                  MeshKind::Custom, kBuildingMesh);
            shape("Street", corner + glm::vec3(12, -0.1f, -1.5f), {kPitch, 0.1f, 6}, {0.3f, 0.3f, 0.32f, 1},
                  MeshKind::Custom, kAsphaltMesh);
            shape("Street", corner + glm::vec3(-1.5f, -0.1f, 12), {6, 0.1f, kPitch}, {0.3f, 0.3f, 0.32f, 1},
                  MeshKind::Custom, kAsphaltMesh);
            for (int k = 0; k < 10; ++k) {
                const glm::vec3 at = corner + glm::vec3(2 + 2.4f * k, 0, 2);
                if (k % 3 == 0) {
                    shape("Trunk", at, {0.3f, 3, 0.3f}, {0.4f, 0.28f, 0.18f, 1}, MeshKind::Cylinder);
                    shape("Leaves", at + glm::vec3(0, 3, 0), {2, 2, 2}, {0.2f, 0.45f, 0.2f, 1},
                          MeshKind::Sphere);
                } else {
                    shape("Car", at, {1.8f, 1.4f, 4}, {0.7f, 0.1f, 0.1f, 1}, MeshKind::Box);
                }
            }
        }
    }
    for (int n = 0; n < 40; ++n)
        shape("Walker", {3.0f + n * 1.5f, 0, 3.0f + (n % 5) * 2.0f}, {0.6f, 1.8f, 0.6f},
              {0.3f, 0.3f, 0.5f, 1}, MeshKind::Capsule);
    for (int n = 0; n < 60; ++n) {
        SceneObject& mark = scene.create("Mark");
        mark.transform.setPosition({3.0f + n * 0.5f, 1.5f, 2.99f});
        mark.transform.setLocalScale(glm::vec3(0.2f));
        mark.add<SpriteRenderer>().sprite = std::string(kHoleSprite);
    }
    ParticleSystem& smoke = scene.create("Smoke").add<ParticleSystem>();
    smoke.transform().setPosition({20, 1, 20});
    std::vector<Particle> particles(200);
    for (std::size_t n = 0; n < particles.size(); ++n) {
        particles[n].position = {20.0f + static_cast<float>(n % 20) * 0.3f,
                                 1.0f + static_cast<float>(n / 20) * 0.3f, 20.0f};
        particles[n].remainingLifetime = 1e6f;
        particles[n].color = {0.6f, 0.6f, 0.6f, 0.5f};
    }
    smoke.setParticles(particles, static_cast<int>(particles.size()));
}

void BM_RenderDenseDistrict(benchmark::State& state) {
    DrawnDistrict& d = district();
    if (!d.renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + d.error).c_str());
        return;
    }
    Engine engine;
    engine.registerScene("Dense", buildDenseDistrict);
    engine.loadSceneNow(0);
    // A renderer follows one engine: this one gets its own, on the same window.
    std::string error;
    const std::unique_ptr<Renderer> renderer = Renderer::create(*d.window, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Transform*> walkers;
    engine.scene().forEachObject([&walkers](SceneObject& o) {
        if (o.name == "Walker") walkers.push_back(&o.transform);
    });
    float step = 0;
    const auto walk = [&] {
        step += 0.01f;
        for (Transform* t : walkers) t->translate({0, 0, std::sin(step) * 0.02f});
    };
    for (int i = 0; i < 30; ++i) {
        walk();
        renderer->draw(engine.scene());
    }
    renderer->finish();
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        walk();
        bench::AllocationScope scope;
        renderer->draw(engine.scene());
        renderer->finish();
        allocations += scope.count();
        ++frames;
    }
    const RenderStats& stats = renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["static_meshes"] = stats.staticMeshes;
    state.counters["moving_meshes"] = stats.movingMeshes;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDenseDistrict)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace precinct
