// The physics service's costs beside bare Bullet running the same workloads in the same run:
//   a step with 100, 500 and 2,000 dynamic boxes piled on the ground (kept awake, so every step costs
//   the same), 1,000 ray casts against 1,000 static boxes, a mix of sweeps and overlap tests, sight rays
//   against 2,000 boxes while 50 characters move, a query right after a transform write, and heap
//   allocations per steady step and per batch of queries (ours through operator new, Bullet's through
//   its allocator).
#include <chrono>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"
#include "platform/physics/bare_bullet_baseline.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace precinct {
namespace {

constexpr float kStep = 0.02f;
constexpr int kPileLevels = 5;
constexpr int kStaticBoxes = 1000;
constexpr int kRays = 1000;
const glm::vec3 kGroundSize{60, 1, 60};

// Stacks of five 1 m boxes on a square grid 1.5 m apart (10 × 10 for 500 boxes).
std::vector<glm::vec3> pileLayout(int boxes) {
    const int perLevel = boxes / kPileLevels;
    int side = 1;
    while (side * side < perLevel) ++side;
    const float middle = float(side - 1) * 0.5f;
    std::vector<glm::vec3> at;
    for (int i = 0; i < boxes; ++i) {
        const int column = (i % perLevel) % side, row = (i % perLevel) / side, level = i / perLevel;
        at.push_back(
            {(float(column) - middle) * 1.5f, 0.5f + float(level) * 1.02f, (float(row) - middle) * 1.5f});
    }
    return at;
}

// Boxes scattered over 100 × 100 m, and rays from above the field towards random points in it.
struct RayWorkload {
    std::vector<glm::vec3> centers, sizes;
    std::vector<physics_baseline::BareRay> rays;
    explicit RayWorkload(int boxes = kStaticBoxes, int rayCount = kRays) {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-50, 50), extent(0.5f, 4), height(0, 5);
        for (int i = 0; i < boxes; ++i) {
            centers.push_back({across(random), height(random), across(random)});
            sizes.push_back({extent(random), extent(random), extent(random)});
        }
        for (int i = 0; i < rayCount; ++i) {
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

// The pile as a scene of the engine: a ground slab and one RigidBody and BoxCollider per box.
struct EnginePile {
    Engine engine;
    PhysicsWorld physics{engine};
    explicit EnginePile(const std::vector<glm::vec3>& layout) {
        engine.registerScene("Pile", [&layout](Scene& s) {
            SceneObject& ground = s.create("Ground");
            ground.transform.setPosition({0, -kGroundSize.y * 0.5f, 0});
            ground.add<BoxCollider>().setSize(kGroundSize);
            for (glm::vec3 at : layout) {
                SceneObject& o = s.create("Box");
                o.transform.setPosition(at);
                o.add<RigidBody>();
                o.add<BoxCollider>();
            }
        });
        engine.loadSceneNow(0);
        for (int i = 0; i < 100; ++i) step();  // settled, pools warm
    }
    void step() { physics.physicsStep(engine, kStep); }
};

// The argument is the number of boxes.
void BM_PhysicsStep_Engine(benchmark::State& state) {
    SleepOff sleepOff;
    EnginePile pile(pileLayout(static_cast<int>(state.range(0))));
    std::uint64_t ours = 0, bullet = 0;
    std::int64_t n = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const std::uint64_t bulletBefore = physics_baseline::bulletAllocations();
        pile.step();
        ours += scope.count();
        bullet += physics_baseline::bulletAllocations() - bulletBefore;
        ++n;
    }
    reportAllocations(state, ours, bullet, n);
}
BENCHMARK(BM_PhysicsStep_Engine)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
    SleepOff sleepOff;
    const std::vector<glm::vec3> layout = pileLayout(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_PhysicsStep_BareBullet)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Both piles side by side, stepped in turns of a few steps each, so that a loaded machine slows both
// alike: the counters are each side's mean step and their ratio (ours over Bullet's). The argument is
// the number of boxes.
void BM_PhysicsStepRatio(benchmark::State& state) {
    constexpr int kTurn = 4;
    SleepOff sleepOff;
    const std::vector<glm::vec3> layout = pileLayout(static_cast<int>(state.range(0)));
    EnginePile ours(layout);
    physics_baseline::BarePile bare(layout, glm::vec3(1), kGroundSize);
    for (int i = 0; i < 100; ++i) bare.step(kStep);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    std::int64_t turns = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kTurn; ++i) ours.step();
        const Clock::time_point middle = Clock::now();
        for (int i = 0; i < kTurn; ++i) bare.step(kStep);
        bareTime += Clock::now() - middle;
        oursTime += middle - start;
        ++turns;
    }
    benchmark::DoNotOptimize(bare.position(0));
    const auto meanMicroseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(turns * kTurn);
    };
    state.counters["ours_us"] = meanMicroseconds(oursTime);
    state.counters["bullet_us"] = meanMicroseconds(bareTime);
    state.counters["ratio"] = meanMicroseconds(oursTime) / meanMicroseconds(bareTime);
}
BENCHMARK(BM_PhysicsStepRatio)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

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

// The same two batches taken in turns, so that a loaded machine slows both alike: each side's mean
// batch and their ratio (ours over Bullet's).
void BM_Physics1000RaycastsRatio(benchmark::State& state) {
    const RayWorkload w;
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) { buildRayField(s, w); });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    physics_baseline::BareRayField field(w.centers, w.sizes);
    using Clock = std::chrono::steady_clock;
    Clock::duration oursTime{}, bareTime{};
    std::int64_t turns = 0;
    for (auto _ : state) {
        float sum = 0;
        const Clock::time_point start = Clock::now();
        for (const physics_baseline::BareRay& r : w.rays) {
            Hit hit;
            if (physics.raycast(r.origin, r.direction, hit, r.length)) sum += hit.distance;
        }
        const Clock::time_point middle = Clock::now();
        field.cast(w.rays, sum);
        bareTime += Clock::now() - middle;
        oursTime += middle - start;
        benchmark::DoNotOptimize(sum);
        ++turns;
    }
    const auto meanMicroseconds = [&](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(turns);
    };
    state.counters["ours_us"] = meanMicroseconds(oursTime);
    state.counters["bullet_us"] = meanMicroseconds(bareTime);
    state.counters["ratio"] = meanMicroseconds(oursTime) / meanMicroseconds(bareTime);
}
BENCHMARK(BM_Physics1000RaycastsRatio)->Unit(benchmark::kMicrosecond);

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

// One static box moved, then one ray, among 1,000 static boxes and 500 bodies: the world reads the
// moved box alone.
void BM_PhysicsRaycastAfterTransformWrite(benchmark::State& state) {
    const RayWorkload w;
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) {
        buildRayField(s, w);
        for (glm::vec3 at : pileLayout(500)) {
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

constexpr int kSightBoxes = 2000;
constexpr int kSightRays = 200;
constexpr int kWalkers = 50;

// A frame of sight rays: 200 rays against 2,000 static boxes, in two kinds taken in turns so that a
// loaded machine slows both alike. In a still frame nothing moves; in a moving frame 50 characters
// (kinematic capsules away from the rays) each move once, between the rays, as characters that walk and
// look do. Counters: each kind's mean frame, their ratio (moving over still), and the world's transform
// syncs and the bodies and colliders they read per moving frame.
void BM_PhysicsSightRays(benchmark::State& state) {
    const RayWorkload w(kSightBoxes, kSightRays);
    Engine engine;
    engine.registerScene("Field", [&w](Scene& s) {
        buildRayField(s, w);
        for (int i = 0; i < kWalkers; ++i) {
            SceneObject& o = s.create("Walker");
            o.transform.setPosition({float(i) * 2.0f - 50.0f, 0, 80});
            o.add<RigidBody>().setKinematic(true);
            o.add<CapsuleCollider>();
        }
    });
    PhysicsWorld physics(engine);
    engine.loadSceneNow(0);
    std::vector<SceneObject*> walkers;
    engine.scene().forEachObject([&](SceneObject& o) {
        if (o.name == "Walker") walkers.push_back(&o);
    });
    physics.raycast(w.rays[0].origin, w.rays[0].direction, w.rays[0].length);  // the build's writes read
    float x = 0;
    auto frame = [&](bool moving) {
        float sum = 0;
        for (int i = 0; i < kSightRays; ++i) {
            if (moving && i % (kSightRays / kWalkers) == 0) {
                SceneObject& walker = *walkers[static_cast<std::size_t>(i / (kSightRays / kWalkers))];
                walker.transform.setPosition(walker.transform.position() + glm::vec3(0, 0, x));
            }
            const physics_baseline::BareRay& r = w.rays[static_cast<std::size_t>(i)];
            Hit hit;
            if (physics.raycast(r.origin, r.direction, hit, r.length)) sum += hit.distance;
        }
        x = x > 0.5f ? -0.5f : x + 0.01f;
        benchmark::DoNotOptimize(sum);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration stillTime{}, movingTime{};
    std::uint64_t syncs = 0, reads = 0, allocations = 0;
    std::int64_t turns = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        const Clock::time_point start = Clock::now();
        frame(false);
        const Clock::time_point middle = Clock::now();
        const PhysicsStats before = physics.stats();
        frame(true);
        movingTime += Clock::now() - middle;
        stillTime += middle - start;
        syncs += physics.stats().transformSyncs - before.transformSyncs;
        reads += physics.stats().transformReads - before.transformReads;
        allocations += scope.count();
        ++turns;
    }
    const auto perTurn = [&](double v) { return v / static_cast<double>(turns); };
    const auto microseconds = [](Clock::duration d) {
        return std::chrono::duration<double, std::micro>(d).count();
    };
    state.counters["still_us"] = perTurn(microseconds(stillTime));
    state.counters["moving_us"] = perTurn(microseconds(movingTime));
    state.counters["ratio"] = microseconds(movingTime) / microseconds(stillTime);
    state.counters["transformSyncs_per_frame"] = perTurn(static_cast<double>(syncs));
    state.counters["transformReads_per_frame"] = perTurn(static_cast<double>(reads));
    state.counters["allocs_per_op"] = perTurn(static_cast<double>(allocations));
}
BENCHMARK(BM_PhysicsSightRays)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
