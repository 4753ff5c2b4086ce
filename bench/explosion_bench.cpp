// One frame with a barrel's blast, headless: 10 ragdolls (jointed character bodies gone limp, 11
// limbs each) and 20 loose crates within its radius, every limb and crate in sight of the blast's
// centre, each found by the overlap, tested by a ray, and pushed with the fall-off. Reports the heap
// allocations of the blast frame once the explosive's buffers and the routine pool are warm, beside
// the same frame with no blast (`BM_ExplosionFrameQuiet`). Between iterations (untimed) everything
// is put back where it stood, at rest.
//
//   build/precinct_bench --benchmark_filter='Explosion'
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/constants.hpp>

#include "alloc_counter.h"
#include "common/layers.h"
#include "platform/character/character_body.h"
#include "platform/character/character_builder.h"
#include "platform/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "world/explosive_object.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRagdolls = 10;
constexpr int kCrates = 20;

struct Pose {
    SceneObject* object;
    RigidBody* body;
    glm::vec3 position;
    glm::quat rotation;
};

struct BlastScene {
    Engine engine;
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(engine);
    ExplosiveObject* barrel = nullptr;
    std::vector<Pose> poses;
    int victims = 0;

    BlastScene() {
        engine.registerScene("Blast", [this](Scene& s) {
            SceneObject& ground = s.create("Ground");
            ground.transform.setPosition({0, -0.5f, 0});
            ground.add<BoxCollider>().setSize({60, 1, 60});

            SceneObject& b = s.create("Barrel");
            // Raised on a gantry, so the blast looks down on the fallen rather than along the ground.
            b.transform.setPosition({0, 2.5f, 0});
            b.add<BoxCollider>().setSize({0.6f, 1.0f, 0.6f});
            barrel = &b.add<ExplosiveObject>();
            barrel->damageDelay = 0.0f;

            // The ragdolls lie in a ring 4 m out, the crates in a ring 2.5 m out between them.
            for (int i = 0; i < kRagdolls; ++i) {
                const float a = glm::two_pi<float>() * static_cast<float>(i) / kRagdolls;
                SceneObject& root = s.create("Fallen " + std::to_string(i + 1));
                root.transform.setPosition({4.0f * std::cos(a), 0.0f, 4.0f * std::sin(a)});
                buildCharacterBody(s, root, {}, layer::kNpc);
            }
            for (int i = 0; i < kCrates; ++i) {
                const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / kCrates;
                SceneObject& crate = s.create("Crate " + std::to_string(i + 1));
                crate.transform.setPosition({2.5f * std::cos(a), 0.25f, 2.5f * std::sin(a)});
                crate.add<RigidBody>().setMass(5.0f);
                crate.add<BoxCollider>().setSize(glm::vec3(0.5f));
            }
        });
        engine.loadSceneNow(0);
        engine.frame(kFrame);
        std::vector<CharacterBody*> fallen;
        engine.scene().findAll(fallen);
        for (CharacterBody* body : fallen) body->becomeRagdoll();
        // Let them fall and settle, then remember where everything lies.
        for (int i = 0; i < 180; ++i) engine.frame(kFrame);
        std::vector<RigidBody*> bodies;
        engine.scene().findAll(bodies);
        for (RigidBody* body : bodies)
            poses.push_back({&body->object(), body, body->object().transform.position(),
                             body->object().transform.rotation()});
        victims = static_cast<int>(bodies.size());
    }

    // Untimed: everything back at rest where it settled, the barrel intact, and lit when `detonate`.
    void rearm(bool detonate) {
        for (const Pose& p : poses) {
            p.object->transform.setPositionAndRotation(p.position, p.rotation);
            p.body->setVelocity(glm::vec3(0.0f));
            p.body->setAngularVelocity(glm::vec3(0.0f));
        }
        barrel->stopRoutine("DetectDestroyed");
        barrel->ResetExplosiveObject();
        if (Collider* own = barrel->object().get<Collider>()) own->setEnabled(true);
        if (detonate) barrel->ApplyDamage(barrel->hitPoints);
    }
};

BlastScene& blastScene() {
    static BlastScene s;
    return s;
}

// The same frame with and without the blast: the bodies' own step after being put back is in both.
void explosionFrame(benchmark::State& state, bool detonate) {
    BlastScene& s = blastScene();
    for (int i = 0; i < 5; ++i) {  // warm: the routine pool, the overlap and the event log
        s.rearm(detonate);
        s.engine.frame(kFrame);
    }
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        s.rearm(detonate);
        state.ResumeTiming();
        bench::AllocationScope scope;
        s.engine.frame(kFrame);
        allocations += scope.count();
        ++frames;
    }
    // Once more, to see how many of them the blast reached (the rest stood in another's shadow).
    s.rearm(detonate);
    s.engine.frame(kFrame);
    int pushed = 0;
    for (const Pose& p : s.poses) pushed += glm::length(p.body->velocity()) > 0.5f;
    state.counters["bodies"] = s.victims;
    state.counters["pushed"] = pushed;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
void BM_ExplosionFrame(benchmark::State& state) {
    explosionFrame(state, true);
}
void BM_ExplosionFrameQuiet(benchmark::State& state) {
    explosionFrame(state, false);
}
BENCHMARK(BM_ExplosionFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplosionFrameQuiet)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
