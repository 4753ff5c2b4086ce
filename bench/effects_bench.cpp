// The cost of the weapons' effects at their busiest, drawn at 1280 x 720 on this machine's OpenGL ES
// (Mesa's llvmpipe where there is no GPU): eight impact bursts a frame, each filling its system's
// pool of 256 particles and re-aiming them along the surface normal, over 200 pooled bullet marks of
// the five kinds whose alpha the fade writes every frame, in front of a wall of static crates. Reports
// the draw calls, the static re-bakes (there should be none) and the heap allocations a frame makes
// once warm.
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "offscreen_drawing.h"
#include "platform/engine.h"
#include "platform/render/camera.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_render_settings.h"
#include "platform/scene.h"
#include "platform/window/window.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBursts = 8;
constexpr int kMarks = 200;
constexpr std::string_view kMarkKinds[] = {kStoneMarkMesh, kMetalMarkMesh, kWoodMarkMesh, kGlassMarkMesh,
                                           kDirtMarkMesh};
constexpr std::string_view kBurstSprites[] = {kSparkSprite, kSmokeSprite, kDebrisSprite, kSpotSprite};

struct ImpactScene {
    Engine engine;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::vector<ParticleSystem*> bursts;
    std::vector<MeshRenderer*> marks;
    std::array<glm::vec3, ParticleSystem::kCapacity> velocities{};
    std::string error;

    ImpactScene() {
        if (!openOffscreenDrawing(window, renderer, error)) return;
        engine.registerScene("Impacts", [](Scene& s) {
            SceneObject& eye = s.create("Main Camera");
            eye.tag = std::string(kMainCameraTag);
            eye.add<Camera>();
            renderSettings(s).fog = false;
            // A wall of crates, 40 x 10, its face in z = 10.
            for (int x = 0; x < 40; ++x) {
                for (int y = 0; y < 10; ++y) {
                    SceneObject& crate = s.create("Crate");
                    crate.transform.setPosition({x - 19.5f, y - 4.5f, 10.5f});
                    crate.add<MeshRenderer>().material().color = {0.6f, 0.55f, 0.5f, 1.0f};
                }
            }
            SceneObject& pool = s.create("Pool");
            for (int i = 0; i < kMarks; ++i) {
                SceneObject& mark = s.create("Mark");
                mark.setParent(&pool);
                mark.setPoolHome(&pool);
                // Up along the wall's normal (-Z): a quarter turn about X.
                mark.transform.setPositionAndRotation(
                    {static_cast<float>(i % 20) * 0.8f - 8.0f, static_cast<float>(i / 20) * 0.7f - 3.5f,
                     10.0f - 0.025f},
                    glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0)));
                mark.transform.setLocalScale({0.3f, 1, 0.3f});
                MeshRenderer& r = mark.add<MeshRenderer>();
                r.mesh = MeshKind::Custom;
                r.customMesh = std::string(kMarkKinds[static_cast<std::size_t>(i) % std::size(kMarkKinds)]);
                r.dynamic = true;
            }
            for (int i = 0; i < kBursts; ++i) {
                ParticleSystem& p = s.create("Impact").add<ParticleSystem>();
                p.sprite = std::string(kBurstSprites[static_cast<std::size_t>(i) % std::size(kBurstSprites)]);
                p.blend = i % 4 == 0 ? ParticleBlend::Additive : ParticleBlend::Alpha;
                p.startLifetime = 1;
                p.startSize = 0.15f;
                p.gravityModifier = 1;
                p.colorOverLifetime = ColorOverLifetime::fromTo(glm::vec4(1.0f), {1, 1, 1, 0});
                p.sizeOverLifetime = SizeOverLifetime::fromTo(1.0f, 2.0f);
            }
        });
        engine.loadSceneNow(0);
        engine.scene().findAll<ParticleSystem>(bursts);
        engine.scene().findAll<MeshRenderer>(marks);
        std::erase_if(marks, [](const MeshRenderer* r) { return !r->dynamic; });
    }

    // One frame of the game's work for the effects: the bursts with their velocities, the fade.
    void impacts(std::uint64_t frame) {
        const glm::vec3 normal{0, 0, -1};
        for (std::size_t i = 0; i < bursts.size(); ++i) {
            const glm::vec3 hit{static_cast<float>(i) * 2 - 7, static_cast<float>(frame % 5) - 2, 9.99f};
            bursts[i]->emitAt(static_cast<int>(ParticleSystem::kCapacity), hit, normal);
            for (std::size_t k = 0; k < velocities.size(); ++k)
                velocities[k] = normal * (2.0f + static_cast<float>((k * 7 + frame) % 11) * 0.3f);
            bursts[i]->setNewestVelocities(velocities);
        }
        const float alpha = 1.0f - static_cast<float>(frame % 60) / 60.0f;
        for (MeshRenderer* r : marks) r->material().color.w = alpha;
    }
};

ImpactScene& impactScene() {
    static ImpactScene s;
    return s;
}

void BM_RenderImpactEffects(benchmark::State& state) {
    ImpactScene& s = impactScene();
    if (!s.renderer) {
        state.SkipWithError(("no OpenGL ES 3.0 context: " + s.error).c_str());
        return;
    }
    std::uint64_t frame = 0;
    for (int i = 0; i < 30; ++i) {  // warm: buffers reach their size
        s.impacts(frame++);
        s.engine.frame(kFrame);
        s.renderer->draw(s.engine.scene());
    }
    s.renderer->finish();
    const std::uint64_t rebakesBefore = s.renderer->stats().staticRebakes;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        s.impacts(frame++);
        s.engine.frame(kFrame);
        s.renderer->draw(s.engine.scene());
        s.renderer->finish();
        allocations += scope.count();
        ++frames;
    }
    const RenderStats& stats = s.renderer->stats();
    state.counters["draw_calls"] = stats.drawCalls;
    state.counters["particles"] = stats.particles;
    state.counters["decals"] = stats.movingMeshes;
    state.counters["static_rebakes"] = static_cast<double>(stats.staticRebakes - rebakesBefore);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_RenderImpactEffects)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace precinct
