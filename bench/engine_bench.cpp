// The cost of one engine frame in a busy scene, and the heap allocations it makes once warm.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "platform/engine.h"

namespace precinct {
namespace {

// Measures what one engine frame costs with ten thousand objects alive, a thousand of them also
// running a routine. The scene builder deals out the small components by object index, which mixes
// frame, physics-step, after-frame and routine work. The benchmark loads that scene, runs it
// untimed until warm, then times single frames and averages the heap allocations counted around
// each.
class Spinner : public Component {
public:
    void onFrame() override { transform().rotateLocal({0, 90 * time().frameTime(), 0}); }
};

class Stepper : public Component {
public:
    float speed = 0;
    void onPhysicsStep() override { speed += 9.81f * time().frameTime(); }
};

class Follower : public Component {
public:
    Handle<SceneObject> target;
    void onAfterFrame() override {
        // A target that was never set or no longer resolves leaves the object where it is.
        if (SceneObject* t = target.get())
            transform().setPosition(t->transform.position() + glm::vec3(0, 1, 0));
    }
};

class Pulser : public Component {
public:
    int beats = 0;
    void onStart() override { startRoutine("Pulse", pulse()); }
    Routine pulse() {
        for (;;) {
            ++beats;
            co_await waitSeconds(0.05);
            co_await nextFrame();
        }
    }
};

constexpr int kObjects = 10000;
constexpr int kRoutines = 1000;

void buildBusyScene(Scene& scene) {
    SceneObject* previous = nullptr;
    for (int i = 0; i < kObjects; ++i) {
        // Small hierarchies of ten, like props under a district root.
        SceneObject* parent = (i % 10 == 0) ? nullptr : previous;
        SceneObject& o = scene.create("Object", parent);
        o.transform.setLocalPosition({float(i % 100), 0, float(i / 100)});
        switch (i % 4) {
            case 0:
                o.add<Spinner>();
                break;
            case 1:
                o.add<Stepper>();
                break;
            case 2:
                // Here i is at least 2, so previous is set: object 2 follows its own parent 1,
                // while object 10, a root, follows 9 from the chain before.
                o.add<Follower>().target = previous ? previous->handle() : ObjectHandle{};
                break;
            default:
                break;  // plain objects with no behaviour
        }
        // 10000 / 1000 = 10, so the pulsers land on the chain roots 0, 10, 20 and so on.
        if (i % (kObjects / kRoutines) == 0) o.add<Pulser>();
        previous = &o;
    }
}

void BM_EngineFrame(benchmark::State& state) {
    Engine engine;
    engine.registerScene("Busy", buildBusyScene);
    engine.loadSceneNow(0);
    for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60);  // warm: pools and buffers reach their size

    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Made anew each pass, so its count covers this frame alone.
        bench::AllocationScope scope;
        engine.frame(1.0f / 60);
        allocations += scope.count();
        ++frames;
    }
    state.counters["objects"] = static_cast<double>(engine.scene().objectCount());
    state.counters["routines"] = static_cast<double>(engine.routines().runningCount());
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
