// The cost of the characters' shooting, headless: eight gunmen in a ring round the player, each
// starting a three-shot burst every frame it can, half of them with a stone wall between them and
// the player (so their shots make impacts) and half with a clear line (their shots hurt the player).
// Every shot is a ray, a tracer, a shot sound and either an impact or the player's damage, pain and
// readouts. The same frame with nobody firing is measured in the same run, so the difference is
// what the shots cost; the heap allocations a frame makes once warm are reported (the target is none).
//
//   build/precinct_bench --benchmark_filter='NpcShooting'
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "common/angles.h"
#include "common/layers.h"
#include "npc/ai.h"
#include "npc/npc_attack.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/character/character_builder.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "scenes/play/impact_effects.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "weapons/weapon_effects.h"

namespace precinct {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGunmen = 8;
constexpr float kRingRadius = 12.0f;
constexpr float kWallRadius = 6.0f;
constexpr float kEyeHeight = 1.3f;
constexpr float kPlayerAim = 1.5f;  // the body's centre plus a quarter of its 2 m capsule

struct ShootingRing {
    Engine engine;
    PhysicsWorld physics{engine};
    std::vector<Handle<NPCAttack>> attacks;
    std::vector<float> lastShot;  // each gunman's shootStartTime after the last frame
    std::uint64_t shots = 0;
    Handle<FPSPlayer> hub;

    ShootingRing() {
        engine.registerScene("Ring", [](Scene& s) {
            SceneObject& floor = s.create("Floor");
            floor.transform.setPosition({0.0f, -0.5f, 0.0f});
            floor.add<BoxCollider>().setSize({80.0f, 1.0f, 80.0f});
            PlayerRig rig = buildPlayerRig(s);
            buildImpactEffects(s, *rig.weapons->object().get<WeaponEffects>());
            buildObjectPool(s);
            const ClipRef shot = AudioClip::make("npcShot", 0.2f);
            for (int i = 0; i < kGunmen; ++i) {
                const float angle = glm::two_pi<float>() * static_cast<float>(i) / kGunmen;
                const glm::vec3 out{std::sin(angle), 0.0f, std::cos(angle)};
                if (i % 2 == 0) {
                    SceneObject& wall = s.create("Wall");
                    wall.tag = "Stone";
                    wall.transform.setPositionAndRotation(out * kWallRadius + glm::vec3(0, 1.5f, 0),
                                                          lookRotation(out));
                    wall.add<BoxCollider>().setSize({3.0f, 3.0f, 0.5f});
                }
                SceneObject& root = s.create("Gunman");
                root.transform.setPositionAndRotation(out * kRingRadius, lookRotation(-out));
                AI& ai = root.add<AI>();
                ai.setEnabled(false);
                ai.factionNum = 2;
                ai.eyeHeight = kEyeHeight;
                ai.target = rig.player;
                ai.targetEyeHeight = kPlayerAim - 1.0f;
                ai.lastVisibleTargetPosition = {0.0f, kPlayerAim, 0.0f};
                buildCharacterBody(s, root, BodyProportions{}, layer::kNpc);
                root.add<AudioSource>().playOnEnable = false;
                SceneObject& flash = s.create("Muzzle Flash", &root);
                flash.transform.setLocalPosition({0.0f, kEyeHeight, 0.6f});
                MeshRenderer& renderer = flash.add<MeshRenderer>();
                renderer.dynamic = true;
                renderer.setEnabled(false);
                NPCAttack& attack = root.add<NPCAttack>();
                attack.burstShots = 3;
                attack.firesnd = shot;
                attack.muzzleFlash = renderer;
            }
        });
        engine.loadSceneNow(0);
        engine.events().setKeepInMemory(false);
        hub = engine.scene().findFirst<FPSPlayer>();
        std::vector<NPCAttack*> found;
        engine.scene().findAll<NPCAttack>(found);
        for (NPCAttack* a : found) attacks.emplace_back(*a);
        lastShot.assign(attacks.size(), 0.0f);
    }

    void frame(bool firing) {
        if (FPSPlayer* h = hub.get()) h->hitPoints = 1e9f;
        if (firing)
            for (Handle<NPCAttack>& a : attacks)
                if (NPCAttack* attack = a.get(); attack && attack->doneShooting) attack->Fire();
        engine.frame(kFrame);
        // No gunman fires twice in a frame: fireRate is longer than one.
        for (std::size_t i = 0; i < attacks.size(); ++i)
            if (const NPCAttack* attack = attacks[i].get(); attack && attack->shootStartTime != lastShot[i]) {
                lastShot[i] = attack->shootStartTime;
                ++shots;
            }
    }
};

void runFrames(benchmark::State& state, bool firing) {
    ShootingRing ring;
    // Warm: the sound emitters and the impact effects go round once.
    for (int i = 0; i < 600; ++i) ring.frame(firing);
    std::uint64_t frames = 0;
    const std::uint64_t shotsBefore = ring.shots;
    bench::AllocationScope allocations;
    for (auto _ : state) {
        ring.frame(firing);
        ++frames;
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations.count()) / n;
    state.counters["shots_per_frame"] = static_cast<double>(ring.shots - shotsBefore) / n;
}

void BM_NpcShootingFrame(benchmark::State& state) {
    runFrames(state, true);
}
void BM_NpcShootingQuietFrame(benchmark::State& state) {
    runFrames(state, false);
}

BENCHMARK(BM_NpcShootingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NpcShootingQuietFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
