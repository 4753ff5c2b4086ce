// The physics service's costs beside bare Bullet running the same workloads in the same run:
//   a step with 500 dynamic boxes piled on the ground (kept awake, so every step costs the same),
//   1,000 ray casts against 1,000 static boxes, a mix of sweeps and overlap tests, a query right after
//   a transform write (which makes the world re-read every transform), and heap allocations per
//   steady step and per batch of queries (ours through operator new, Bullet's through its allocator).
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/physics/bare_bullet_baseline.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace precinct {
namespace {

constexpr float kStep = 0.02f;
constexpr int kPileBoxes = 500;
constexpr int kStaticBoxes = 1000;
constexpr int kRays = 1000;
const glm::vec3 kGroundSize{60, 1, 60};

// Stacks of five 1 m boxes on a 10 × 10 grid.
std::vector<glm::vec3> pileLayout() {
    std::vector<glm::vec3> at;
    for (int i = 0; i < kPileBoxes; ++i) {
        const int column = i % 10, row = (i / 10) % 10, level = i / 100;
        at.push_back(
            {(float(column) - 4.5f) * 1.5f, 0.5f + float(level) * 1.02f, (float(row) - 4.5f) * 1.5f});
    }
    return at;
}

// Boxes scattered over 100 × 100 m, and rays from above the field towards random points in it.
struct RayWorkload {
    std::vector<glm::vec3> centers, sizes;
    std::vector<physics_baseline::BareRay> rays;
    RayWorkload() {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-50, 50), extent(0.5f, 4), height(0, 5);
        for (int i = 0; i < kStaticBoxes; ++i) {
            centers.push_back({across(random), height(random), across(random)});
            sizes.push_back({extent(random), extent(random), extent(random)});
        }
        for (int i = 0; i < kRays; ++i) {
            const glm::vec3 from{across(random), 20, across(random)};
            const glm::vec3 to{across(random), 0, across(random)};
            rays.push_back({from, glm::normalize(to - from), 100});
        }
    }
};

struct SleepOff {
    SleepOff() {
        physics_baseline::countBulletAllocations();
        physics_baseline::setSleepingAllowed(false);
    }
    ~SleepOff() { physics_baseline::setSleepingAllowed(true); }
};

void reportAllocations(benchmark::State& state, std::uint64_t ours, std::uint64_t bullet,
                       std::int64_t units) {
    state.counters["allocs_per_op"] = static_cast<double>(ours) / static_cast<double>(units);
    state.counters["bullet_allocs_per_op"] = static_cast<double>(bullet) / static_cast<double>(units);
}

void BM_PhysicsStep500Boxes_Engine(benchmark::State& state) {
    SleepOff sleepOff;
    Engine engine;
    engine.registerScene("Pile", [](Scene& s) {
        SceneObject& ground = s.create("Ground");
        ground.transform.setPosition({0, -kGroundSize.y * 0.5f, 0});
        ground.add<BoxCollider>().setSize(kGroundSize);
        for (glm::vec3 at : pileLayout()) {
            SceneObject& o = s.create("Box");
            o.transform.setPosition(at);
            o.add<RigidBody>();
            o.add<BoxCollider>();
        }
    });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    for (int i = 0; i < 100; ++i) physics.physicsStep(engine, kStep);  // settled, pools warm
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        physics.physicsStep(engine, kStep);
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_PhysicsStep500Boxes_Engine)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep500Boxes_BareBullet(benchmark::State& state) {
    SleepOff sleepOff;
    const std::vector<glm::vec3> layout = pileLayout();
    physics_baseline::BarePile pile(layout, glm::vec3(1), kGroundSize);
    for (int i = 0; i < 100; ++i) pile.step(kStep);
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        pile.step(kStep);
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    benchmark::DoNotOptimize(pile.position(0));
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_PhysicsStep500Boxes_BareBullet)->Unit(benchmark::kMicrosecond);

void buildRayField(Scene& s, const RayWorkload& w) {
    for (std::size_t i = 0; i < w.centers.size(); ++i) {
        SceneObject& o = s.create("Block");
        o.transform.setPosition(w.centers[i]);
        o.add<BoxCollider>().setSize(w.sizes[i]);
    }
}

void BM_Physics1000Raycasts_Engine(benchmark::State& state) {
    physics_baseline::countBulletAllocations();
    const RayWorkload w;
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) { buildRayField(s, w); });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    int hits = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        float sum = 0;
        hits = 0;
        for (const physics_baseline::BareRay& r : w.rays) {
            Hit hit;
            if (physics.raycast(r.origin, r.direction, hit, r.length)) {
                ++hits;
                sum += hit.distance + hit.point.y + hit.normal.y;
            }
        }
        benchmark::DoNotOptimize(sum);
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    state.counters["hits"] = hits;
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_Physics1000Raycasts_Engine)->Unit(benchmark::kMicrosecond);

void BM_Physics1000Raycasts_BareBullet(benchmark::State& state) {
    physics_baseline::countBulletAllocations();
    const RayWorkload w;
    physics_baseline::BareRayField field(w.centers, w.sizes);
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    int hits = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        float sum = 0;
        hits = field.cast(w.rays, sum);
        benchmark::DoNotOptimize(sum);
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    state.counters["hits"] = hits;
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_Physics1000Raycasts_BareBullet)->Unit(benchmark::kMicrosecond);

// The other query kinds against the same field, for their cost and to show they allocate nothing.
void BM_Physics1000QueryMix_Engine(benchmark::State& state) {
    physics_baseline::countBulletAllocations();
    const RayWorkload w;
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) { buildRayField(s, w); });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        int found = 0;
        for (const physics_baseline::BareRay& r : w.rays) {
            Hit hit;
            found += physics.sphereCast(r.origin, 0.3f, r.direction, hit, r.length);
            const glm::vec3 foot = r.origin + r.direction * 15.0f;
            found += physics.checkCapsule(foot, foot + glm::vec3(0, 1.5f, 0), 0.4f);
            found += static_cast<int>(physics.overlapSphere(foot, 2.0f).size());
        }
        benchmark::DoNotOptimize(found);
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_Physics1000QueryMix_Engine)->Unit(benchmark::kMicrosecond);

// One transform written, then one ray: the world re-reads all 1,000 static boxes and 500 bodies.
void BM_PhysicsRaycastAfterTransformWrite(benchmark::State& state) {
    const RayWorkload w;
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) {
        buildRayField(s, w);
        for (glm::vec3 at : pileLayout()) {
            SceneObject& o = s.create("Box");
            o.transform.setPosition(at + glm::vec3(0, 30, 0));
            o.add<RigidBody>().setKinematic(true);
            o.add<BoxCollider>();
        }
    });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    SceneObject& mover = *engine.scene().findByName("Block");
    float x = 0;
    for (auto _ : state) {
        mover.transform.setPosition({x, 0, 0});
        x = x > 10 ? 0 : x + 0.01f;
        benchmark::DoNotOptimize(physics.raycast(w.rays[0].origin, w.rays[0].direction, w.rays[0].length));
    }
}
BENCHMARK(BM_PhysicsRaycastAfterTransformWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
