#pragma once
// The player's rig on a floor with real physics, the play scene's effect objects and its object pool
// (decal entries cut to a few copies each), after one frame; with builders for struck surfaces and
// readers for what a player sees and hears of an impact.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/scene.h"
#include "player/rig_fixture.h"
#include "scenes/play/impact_effects.h"
#include "scenes/play/object_pool.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {

class EffectsTest : public PhysicsTest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr int kDecalCopies = 3;

protected:
    EffectsTest() {
        scene().beginBuild();
        ground();
        rig = buildPlayerRig(scene());
        effects = rig.weapons->object().get<WeaponEffects>();
        buildImpactEffects(scene(), *effects);
        pool = &buildObjectPool(scene());
        for (int index = kStoneMarkPoolIndex; index < kPoolEntryCount; ++index)
            pool->objRegistry[static_cast<std::size_t>(index)].poolSize = kDecalCopies;
        scene().endBuild();
        frame();
    }
    void frame(float dt = kFrame) { engine.frame(dt); }
    void run(float seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) frame();
    }

    WeaponBehavior& weapon() { return *rig.weapons->CurrentWeaponBehaviorComponent; }

    // A static box with its face towards the player at z = 5 (its normal -Z), `tag`ged, on `layer`.
    SceneObject& surface(std::string_view tag, int layerNumber = 0, std::string name = "Surface") {
        SceneObject& o = staticBox({0, 1.5f, 5.5f}, {4, 3, 1}, std::move(name));
        o.tag = std::string(tag);
        o.setLayer(layerNumber);
        return o;
    }
    // A player's shot from eye height straight along +Z; the hit (empty when it missed).
    Hit shoot(glm::vec3 from = {0, 1.5f, 0}, glm::vec3 direction = {0, 0, 1}) {
        Hit hit;
        physics.raycast(from, direction, hit, 100.0f, kAllLayers, QueryTriggers::Include);
        return hit;
    }
    // What HitObject hands the effects for a shot's hit.
    void impact(const Hit& hit, bool npcAttack = false, bool melee = false) {
        effects->ImpactEffects(hit.collider.get(), hit.point, npcAttack, melee, hit.normal);
    }

    // The sound emitter handed out last; null before any.
    AudioSource* lastEmitter() {
        const MultiDimensionalPool& emitters = pool->objRegistry[0];
        const int n = static_cast<int>(emitters.pooledObjs.size());
        const SceneObject* e =
            emitters.pooledObjs[static_cast<std::size_t>((emitters.nextActive + n - 1) % n)].get();
        return e && e->activeSelf() ? e->get<AudioSource>() : nullptr;
    }
    std::size_t soundsPlayed() { return engine.events().count("sound"); }
    // The name of the latest sound played; empty when none.
    std::string lastSoundName() {
        const auto& events = engine.events().events();
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->kind == "sound") return e->name;
        return {};
    }

    // Decal roots in use, over every decal entry.
    int decalsInUse() {
        int n = 0;
        for (int index = kStoneMarkPoolIndex; index < kPoolEntryCount; ++index)
            for (const ObjectHandle& copy : pool->objRegistry[static_cast<std::size_t>(index)].pooledObjs)
                n += copy->activeSelf();
        return n;
    }
    // The decal root of `index` handed out last.
    SceneObject& lastDecal(int index) {
        const MultiDimensionalPool& entry = pool->objRegistry[static_cast<std::size_t>(index)];
        const int n = static_cast<int>(entry.pooledObjs.size());
        return *entry.pooledObjs[static_cast<std::size_t>((entry.nextActive + n - 1) % n)];
    }

    Handle<WeaponEffects> effects;
    QorObjectPool* pool = nullptr;
    PlayerRig rig;
};

}  // namespace precinct::testing
