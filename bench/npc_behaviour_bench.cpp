// The characters' behaviour: one game frame (one physics step) of 24 and 60 characters of the three
// factions on an open 120 x 120 m floor beside the player's rig, set going, patrolling, noticing each
// other, turning and shooting (their attacks fire nothing here), measured after 10 s of play so
// every routine has run. Allocations per frame are counted (the target is none once warm).
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "npc/ai.h"
#include "npc/npc_registry.h"
#include "platform/animation/animator.h"
#include "platform/character/limb_clips.h"
#include "platform/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"

namespace precinct {
namespace {

constexpr float kStep = 0.02f;

struct Skirmish {
    Engine engine;
    PhysicsWorld physics{engine};
    Navigation nav{engine};
    std::vector<Handle<AI>> npcs;

    explicit Skirmish(int count) {
        engine.registerScene("Bench", [](Scene&) {});
        engine.loadSceneNow(0);
        Scene& scene = engine.scene();
        scene.beginBuild();
        SceneObject& ground = scene.create("Floor");
        ground.transform.setPosition({0, -0.5f, 0});
        ground.add<BoxCollider>().setSize({120, 1, 120});
        PlayerRig rig = buildPlayerRig(scene);
        rig.player->transform.setPosition({0, 1, -55});
        buildObjectPool(scene);
        scene.create(kNpcManagerName).add<NPCRegistry>();
        scene.endBuild();
        nav.requestRebuild();
        engine.frame(kStep);
        for (int i = 0; i < count; ++i) {
            SceneObject& route = scene.create("Route");
            const float x = float(i % 6) * 16.0f - 40.0f, z = float(i / 6) * 4.0f - 20.0f;
            scene.create("A", &route).transform.setPosition({x, 0, z});
            scene.create("B", &route).transform.setPosition({x + 12.0f, 0, z + 6.0f});
            SceneObject& o = scene.create("NPC");
            o.setActive(false);
            o.setLayer(layer::kNpc);
            o.transform.setPosition({x, 0, z});
            CapsuleCollider& body = o.add<CapsuleCollider>();
            body.setHeight(1.8f);
            body.setRadius(0.3f);
            body.setCenter({0, 0.9f, 0});
            o.add<NavAgent>();
            addCharacterAnimation(o.add<Animator>(), stockLimbClips());
            AI& ai = o.add<AI>();
            ai.factionNum = 1 + i % 3;
            ai.waypointGroup = route.handle();
            o.setActive(true);
            npcs.push_back(ai);
        }
        for (int i = 0; i < 500; ++i) engine.frame(kStep);
    }
};

void BM_CharactersBehaviourFrame(benchmark::State& state) {
    Skirmish skirmish(static_cast<int>(state.range(0)));
    std::uint64_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        skirmish.engine.frame(kStep);
        allocations += scope.count();
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    int engaged = 0, onMesh = 0;
    for (const Handle<AI>& ai : skirmish.npcs) {
        engaged += ai->targetVisible ? 1 : 0;
        onMesh += ai->agent->isOnNavMesh() ? 1 : 0;
    }
    // How many were in a fight at the end, and walking the mesh: the frame measured is a busy one.
    state.counters["engaged"] = engaged;
    state.counters["on_mesh"] = onMesh;
}
BENCHMARK(BM_CharactersBehaviourFrame)->Arg(24)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
