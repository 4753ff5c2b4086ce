// The characters' bodies: one game frame (one physics step) with 18 and 50 living characters walking
// in place, each posed by the shared animation through its animator's layers and synced to physics by
// one kinematic target per limb, and the animators' share of it alone; and 10 ragdolls settling on
// the ground, per step, from the switch until they lie still. Allocations per frame are counted (the
// target is none).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/animation/animator.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/character/limb_clips.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"

namespace precinct {
namespace {

constexpr float kStep = 0.02f;
constexpr int kCharacterLayer = 13;

struct Crowd {
    Engine engine;
    PhysicsWorld physics{engine};
    std::vector<CharacterBody*> bodies;

    explicit Crowd(int count) {
        engine.registerScene("Bench", [](Scene&) {});
        engine.loadSceneNow(0);
        Scene& scene = engine.scene();
        SceneObject& ground = scene.create("Ground");
        ground.transform.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().setSize({100, 1, 100});
        for (int i = 0; i < count; ++i) {
            SceneObject& root = scene.create("Character");
            root.transform.setPosition({float(i % 10) * 2.0f - 9.0f, 0, float(i / 10) * 2.0f - 5.0f});
            CharacterBody& body = buildCharacterBody(scene, root, BodyProportions{}, kCharacterLayer);
            Animator& animator = root.add<Animator>();
            addCharacterAnimation(animator, stockLimbClips());
            body.drive(animator);
            // Walking, half of them aiming too, so both layers blend.
            animator.setInteger("AnimState", i % 2 == 0 ? 1 : 3);
            bodies.push_back(&body);
        }
        for (int i = 0; i < 60; ++i) engine.frame(kStep);
    }
};

void BM_LivingCharactersFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        crowd.engine.frame(kStep);
        allocations += scope.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["targets_per_frame"] =
        static_cast<double>(crowd.physics.stats().kinematicTargets) / static_cast<double>(frames + 60);
}
BENCHMARK(BM_LivingCharactersFrame)->Arg(18)->Arg(50)->Unit(benchmark::kMicrosecond);

// The animation's share of that frame: every character's animator evaluated (two layers blended, the
// pose applied to the limbs), nothing else.
void BM_LivingCharactersAnimation(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    std::vector<Animator*> animators;
    for (CharacterBody* body : crowd.bodies) animators.push_back(body->object().get<Animator>());
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        for (Animator* a : animators) a->evaluate(kStep);
        allocations += scope.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_LivingCharactersAnimation)->Arg(18)->Arg(50)->Unit(benchmark::kMicrosecond);

// Each iteration: 10 characters switch to ragdolls and 150 steps (3 s) settle them; the time counted
// is the steps alone, reported per step.
void BM_RagdollsSettling(benchmark::State& state) {
    constexpr int kSettleSteps = 150;
    std::uint64_t allocations = 0;
    std::int64_t steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto crowd = std::make_unique<Crowd>(10);
        for (CharacterBody* body : crowd->bodies)
            body->becomeRagdoll(Limb::Chest, {0, 0, -30}, body->limb(Limb::Chest)->transform.position());
        for (int i = 0; i < 10; ++i) crowd->engine.frame(kStep);  // contacts and islands at their size
        state.ResumeTiming();
        bench::AllocationScope scope;
        for (int i = 0; i < kSettleSteps; ++i) crowd->engine.frame(kStep);
        allocations += scope.count();
        steps += kSettleSteps;
        state.PauseTiming();
        crowd.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(steps);
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / static_cast<double>(steps);
    state.counters["us_per_step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RagdollsSettling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace precinct
