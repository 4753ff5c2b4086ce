// The cost of the weapons' effects at their busiest, drawn at 1280 x 720 on this machine's OpenGL ES
// (Mesa's llvmpipe where there is no GPU): eight impact bursts a frame, each filling its system's
// pool of 256 particles and re-aiming them along the surface normal, over 200 pooled bullet marks of
// the five kinds whose alpha the fade writes every frame, in front of a wall of static crates. Reports
// the draw calls, the static re-bakes (there should be none) and the heap allocations a frame makes
// once warm. And the game's side of the same moments, headless: ten shots a frame landing on tagged
// walls through WeaponEffects, each an impact burst, a one-shot sound and a pooled decal.
//
//   build/precinct_bench --benchmark_filter='Impact'
#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "offscreen_drawing.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/gl/renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_render_settings.h"
#include "platform/scene.h"
#include "platform/window/window.h"
#include "scenes/play/impact_effects.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "weapons/weapon_effects.h"
#include "world/qor_object_pool.h"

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

// The player's rig, the play scene's effect objects and object pool (its real sizes), and a wall of
// tagged panels 10 m ahead: one column per surface, so ten shots a frame land on every kind.
struct ShotsScene {
    static constexpr int kShotsPerFrame = 10;
    static constexpr std::string_view kTags[] = {"Stone", "Metal", "Wood",  "Glass",
                                                 "Dirt",  "Flesh", "Water", "Untagged"};

    Engine engine;
    PhysicsWorld physics{engine};
    Handle<WeaponEffects> effects;
    std::uint64_t shot = 0;

    ShotsScene() {
        engine.registerScene("Shots", [this](Scene& s) {
            SceneObject& floor = s.create("Ground");
            floor.transform.setPosition({0, -0.5f, 0});
            floor.add<BoxCollider>().setSize({40, 1, 40});
            const PlayerRig rig = buildPlayerRig(s);
            effects = rig.weapons->object().get<WeaponEffects>();
            buildImpactEffects(s, *effects);
            buildObjectPool(s);
            for (std::size_t i = 0; i < std::size(kTags); ++i) {
                SceneObject& panel = s.create("Panel");
                panel.tag = std::string(kTags[i]);
                panel.transform.setPosition({static_cast<float>(i) - 3.5f, 1.5f, 10.5f});
                panel.add<BoxCollider>().setSize({1, 3, 1});
            }
        });
        engine.loadSceneNow(0);
        engine.frame(kFrame);
    }

    // One frame of fire: ten rays from the eye fanned across the panels, each hit with its impact
    // and, as a player's shot does, its mark; then the frame.
    void frame() {
        WeaponEffects& fx = *effects;
        for (int i = 0; i < kShotsPerFrame; ++i, ++shot) {
            const float across = static_cast<float>(shot % 37) / 36.0f * 7.8f - 3.9f;
            const float up = static_cast<float>(shot % 11) / 10.0f * 2.4f - 1.2f;
            Hit hit;
            if (!physics.raycast({0, 1.5f, 0}, {across, up, 10.0f}, hit, 50.0f)) continue;
            fx.ImpactEffects(hit.collider.get(), hit.point, false, false, hit.normal);
            fx.BulletMarks(hit, shot % 5 == 0);
        }
        engine.frame(kFrame);
    }
};

void BM_ImpactsAndMarksPerFrame(benchmark::State& state) {
    ShotsScene s;
    // Warm: the decal and sound rings have gone round several times, so every copy has been out,
    // every wall holds its marks and every buffer has its size.
    for (int i = 0; i < 600; ++i) s.frame();
    const QorObjectPool& pool = *QorObjectPool::instance;
    const std::uint64_t takenBefore = pool.stats.takenOver;
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        s.frame();
        allocations += scope.count();
        ++frames;
    }
    state.counters["shots_per_frame"] = ShotsScene::kShotsPerFrame;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["taken_over_per_frame"] =
        static_cast<double>(pool.stats.takenOver - takenBefore) / static_cast<double>(frames);
}
BENCHMARK(BM_ImpactsAndMarksPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
