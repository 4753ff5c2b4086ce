// The busiest story mission, headless: mission 19 (twelve criminals, four of them hunting the player
// from the start, and six zombies) in the real play scene, the briefing dismissed, the player standing
// on the southern street 10 m from the crossing with the MP5 in hand, firing a short burst through the
// "Fire" control every two seconds. The player is invulnerable; the characters' hit points are
// topped up between frames, outside the timing, so the fight stays at full strength however long the
// run. Timed after 10 s of play, so every routine has run and the enemies are engaged.
//
// BM_Mission19Frame times one engine frame of 0.02 s (exactly one physics step) and splits it by
// the engine's frame profile into behaviour (component frame calls and routines), navigation (the
// crowd update), animation (the animators), physics (component physics-step calls, which sync the
// kinematic limbs, and the simulation with its callbacks) and the rest; the argument is the number
// of characters: the mission's own 18, or 50 with 32 more put on the mesh round the crossing (11
// friendly soldiers, 11 criminals and 10 zombies).
//
// BM_Mission19Attacks times one volley: NPCAttack::Fire once from every living enemy (zombies'
// blows included), aimed at the player, with nothing else of the frame: the worst a frame's attacks
// can be, every attacker starting at once. Each Fire is a ray, a tracer, a sound, and an impact or
// the player's damage. Five frames are run between volleys, untimed, so tracers, impacts and voices
// recycle as in play; the limbs those frames moved are synced into the physics world before timing.
//
//   build/precinct_bench --benchmark_filter='Mission19'
#include <array>
#include <chrono>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "alloc_counter.h"
#include "app/script_console.h"
#include "common/random.h"
#include "flow/level_manager.h"
#include "flow/progress_keys.h"
#include "npc/ai.h"
#include "npc/character_damage.h"
#include "npc/npc_attack.h"
#include "npc/npc_registry.h"
#include "platform/engine.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "player/fps_player.h"
#include "scenes/game_scenes.h"
#include "scenes/play/characters.h"
#include "scenes/play/city.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMission = 19;
constexpr float kFrame = 0.02f;      // one physics step
constexpr int kWarmFrames = 500;     // 10 s of play
constexpr std::size_t kMp5Slot = 4;  // the shop's first weapon item
constexpr float kStandOff = 10.0f;   // metres south of the crossing
constexpr int kBurstEvery = 100;     // frames: every 2 s
constexpr int kBurstFrames = 15;     // Fire held 0.3 s: three or four rounds of the MP5
constexpr int kReserveFloor = 60;    // the reserve is filled back to the table's 120 below this
constexpr int kReserve = 120;
// The added characters stand within this of the crossing, on the mesh.
constexpr float kCrowdRadius = 25.0f;
constexpr std::uint64_t kCrowdSeed = 19;

double seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

struct Mission19 {
    Engine engine;
    Handle<FPSPlayer> hub;
    Handle<NPCRegistry> registry;
    Handle<WeaponBehavior> gun;
    ObjectHandle player;
    std::vector<Handle<CharacterDamage>> healths;
    std::int64_t frames = 0;

    explicit Mission19(int characters) {
        registerGameScenes(engine);
        engine.events().setKeepInMemory(false);  // as the game runs: nobody reads the log back
        engine.store().setInt(progress::kLevels, kMission);
        engine.store().setInt(progress::kEquipeItem, static_cast<int>(kMp5Slot));
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
        std::ostringstream out;
        std::istringstream script("frames 2\nclick \"OK\"\nframes 2\n");
        ScriptConsole(engine, out, out).run(script, "bench");
        Scene& scene = engine.scene();
        // A long run would see the mission clock run out and the failed panel open: not steady play.
        if (Level_Manager* manager = scene.findFirst<Level_Manager>()) manager->time = 1e9f;
        hub = scene.findFirst<FPSPlayer>();
        registry = scene.findFirst<NPCRegistry>();
        if (FPSPlayer* h = hub.get()) {
            h->invulnerable = true;
            player = h->object();
        }
        if (const PlayerWeapons* weapons = scene.findFirst<PlayerWeapons>();
            weapons && weapons->weaponOrder.size() > kMp5Slot)
            if (const SceneObject* slot = weapons->weaponOrder[kMp5Slot].get())
                gun = slot->get<WeaponBehavior>();

        SceneObject& district = *scene.findByName("L" + std::to_string(kMission), true);
        const glm::vec3 crossing = district.transform.position();
        if (SceneObject* p = player.get()) {
            p->transform.setPosition(crossing + glm::vec3(0.0f, 1.0f, -kStandOff));
            if (RigidBody* body = p->get<RigidBody>()) body->setVelocity({});
        }
        addCrowd(scene, district, characters - countCharacters(district));
        std::vector<CharacterDamage*> found;
        scene.findAll<CharacterDamage>(found);
        for (CharacterDamage* c : found) healths.emplace_back(*c);
        for (int i = 0; i < kWarmFrames; ++i) frame();
    }

    static int countCharacters(SceneObject& district) {
        const SceneObject* group = district.find(kCharactersName);
        return group ? static_cast<int>(group->children().size()) : 0;
    }

    // As the missions post them: soldiers guard, zombies wander the route, criminals take turns.
    static Post postOf(Faction faction, int n) {
        switch (faction) {
            case Faction::Soldier:
                return Post::Guard;
            case Faction::Zombie:
                return Post::Patrol;
            case Faction::Criminal:
                break;
        }
        return static_cast<Post>(n % 3);
    }

    // Mixed factions and posts at random mesh points round the crossing, numbered on from the
    // mission's own of each faction.
    void addCrowd(Scene& scene, SceneObject& district, int count) {
        const Navigation* nav = Navigation::of(engine);
        SceneObject* group = district.find(kCharactersName);
        SceneObject* route = district.find(kPatrolRouteName);
        if (count <= 0 || !nav || !group || !route) return;
        const glm::vec3 crossing = district.transform.position();
        std::array<int, 4> perFaction{};
        for (const SceneObject* c : group->children())
            for (int f = 1; f <= 3; ++f)
                if (c->name.starts_with(factionName(static_cast<Faction>(f)))) ++perFaction[std::size_t(f)];
        Random random(kCrowdSeed);
        scene.beginBuild();
        for (int k = 0; k < count; ++k) {
            const glm::vec3 at = nav->randomPointAround(crossing, kCrowdRadius, random).value_or(crossing);
            CharacterPlacement placement;
            placement.faction = static_cast<Faction>(1 + k % 3);
            placement.post = postOf(placement.faction, k / 3);
            placement.position = group->transform.inverseTransformPoint(at);
            placement.yaw = random.range(0.0f, 360.0f);
            placement.route = route->handle();
            placement.firstWaypoint = k % 4 + 1;
            placement.smg = k % 2 == 0;
            const int n = ++perFaction[static_cast<std::size_t>(placement.faction)];
            buildCharacter(scene, *group,
                           std::string(factionName(placement.faction)) + " " + std::to_string(n), placement);
        }
        scene.endBuild();
    }

    // What happens between frames, untimed: the trigger for this frame, the reserve, the hit points.
    void prepare() {
        engine.controls().setButton("Fire", frames % kBurstEvery < kBurstFrames);
        if (WeaponBehavior* g = gun.get(); g && g->ammo < kReserveFloor) g->ammo = kReserve;
        for (const Handle<CharacterDamage>& h : healths)
            if (CharacterDamage* c = h.get(); c && c->hitPoints > 0.0f) c->hitPoints = c->initialHitPoints;
    }

    void frame() {
        prepare();
        engine.frame(kFrame);
        ++frames;
    }

    int living() const {
        const NPCRegistry* r = registry.get();
        return r ? static_cast<int>(r->Npcs.size()) : 0;
    }
    int engaged() const {
        int n = 0;
        if (const NPCRegistry* r = registry.get())
            for (const Handle<Component>& c : r->Npcs)
                if (const AI* ai = dynamic_cast<const AI*>(c.get()); ai && ai->targetVisible) ++n;
        return n;
    }
};

void BM_Mission19Frame(benchmark::State& state) {
    Mission19 m(static_cast<int>(state.range(0)));
    FrameProfile profile;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        m.prepare();
        m.engine.setProfile(&profile);
        const bench::AllocationScope scope;
        const Clock::time_point start = Clock::now();
        m.engine.frame(kFrame);
        state.SetIterationTime(seconds(start));
        allocations += scope.count();
        m.engine.setProfile(nullptr);
        ++m.frames;
    }
    const double n = profile.frames ? static_cast<double>(profile.frames) : 1.0;
    const auto us = [n](double total) { return total * 1e6 / n; };
    state.counters["behaviour_us"] = us(profile.frameCalls + profile.routines);
    state.counters["navigation_us"] = us(profile.systems);
    state.counters["animation_us"] = us(profile.animation);
    state.counters["physics_us"] = us(profile.physicsCalls + profile.simulation);
    state.counters["physics_calls_us"] = us(profile.physicsCalls);
    state.counters["after_frame_us"] = us(profile.afterFrame);
    state.counters["rest_us"] = us(profile.input + profile.starts + profile.controls + profile.destroys +
                                   profile.audio + profile.present);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
    state.counters["living"] = m.living();
    state.counters["engaged"] = m.engaged();
}
BENCHMARK(BM_Mission19Frame)->Arg(18)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Every living enemy gets the player in its sights, ready to fire at once; Fire from each in turn.
struct Volley {
    std::vector<Handle<NPCAttack>> attacks;

    void aim(Mission19& m) {
        attacks.clear();
        const SceneObject* p = m.player.get();
        const NPCRegistry* r = m.registry.get();
        if (!p || !r) return;
        for (const Handle<Component>& c : r->Npcs) {
            AI* ai = dynamic_cast<AI*>(c.get());
            if (!ai || ai->factionNum == static_cast<int>(Faction::Soldier)) continue;
            if (NPCAttack* attack = ai->object().get<NPCAttack>()) {
                ai->target = p->handle();
                ai->TargetAIComponent = nullptr;
                ai->lastVisibleTargetPosition = p->transform.position();
                attack->shooting = false;
                attacks.emplace_back(*attack);
            }
        }
    }
    void fire() {
        for (Handle<NPCAttack>& a : attacks)
            if (NPCAttack* attack = a.get()) attack->Fire();
    }
};

// A volley every 0.1 s, about as fast as the characters' guns fire (NPCAttack.fireRate 0.097 s).
constexpr int kFramesPerVolley = 5;
// Every hit on the player starts a pain flash whose routine runs 3 x 0.75 s / 1.15, about 2 s, so
// some twenty volleys' flashes run at once, as they never do in play. 10 s of volleys warm their
// routines' frames (and the pooled sounds' timers) to that before timing.
constexpr int kWarmVolleys = 100;

void BM_Mission19Attacks(benchmark::State& state) {
    Mission19 m(static_cast<int>(state.range(0)));
    Volley volley;
    for (int i = 0; i < kWarmVolleys; ++i) {
        for (int f = 0; f < kFramesPerVolley; ++f) m.frame();
        volley.aim(m);
        volley.fire();
    }
    std::uint64_t allocations = 0, shots = 0;
    PhysicsWorld* physics = PhysicsWorld::of(m.engine);
    for (auto _ : state) {
        for (int f = 0; f < kFramesPerVolley; ++f) m.frame();
        volley.aim(m);
        // The limbs the animation moved are brought into the physics world by the first query after
        // them; in play that is the walker's ground check in the next step, not a shot.
        if (physics) physics->raycast(glm::vec3(0.0f), glm::vec3(0.0f, -1.0f, 0.0f), 0.1f);
        const bench::AllocationScope scope;
        const Clock::time_point start = Clock::now();
        volley.fire();
        state.SetIterationTime(seconds(start));
        allocations += scope.count();
        shots += volley.attacks.size();
    }
    const double n = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["shots_per_volley"] = static_cast<double>(shots) / n;
    state.counters["allocs_per_volley"] = static_cast<double>(allocations) / n;
    state.counters["living"] = m.living();
}
BENCHMARK(BM_Mission19Attacks)->Arg(18)->Arg(50)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace precinct
