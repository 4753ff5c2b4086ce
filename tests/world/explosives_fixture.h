#pragma once
// Explosives, mines and breakables on the street in front of the player, with real physics, the
// characters' register and the object pool (tests/npc/npc_fixture.h). Blasts go off around kBlastAt,
// out of every default blast's reach of the player, and victims stand along +X from there.
// A "gauge" is an explosive with hit points to spare on the world layer: what a blast took from it
// is the damage that reached it.
#include <string>

#include "../npc/npc_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "world/breakable_object.h"
#include "world/explosive_object.h"
#include "world/mine_explosion.h"

namespace precinct::testing {

class ExplosivesTest : public NpcTest {
protected:
    static constexpr glm::vec3 kBlastAt{-4.0f, 0.5f, 7.0f};
    static constexpr float kGaugeHitPoints = 1.0e6f;
    static constexpr float kBlastSoundLength = 0.6f;
    static constexpr const char* kBarrelBlast = "barrel.blast";

    // A 0.6 × 1 × 0.6 barrel centred on `at`, with its mesh and blast sound.
    ExplosiveObject& barrel(glm::vec3 at, std::string name = "Barrel") {
        SceneObject& o = staticBox(at, {0.6f, 1.0f, 0.6f}, std::move(name));
        o.add<MeshRenderer>();
        AudioSource& sound = o.add<AudioSource>();
        sound.playOnEnable = false;
        sound.setClip(AudioClip::make(kBarrelBlast, kBlastSoundLength));
        ExplosiveObject& explosive = o.add<ExplosiveObject>();
        explosive.aSource = sound;
        return explosive;
    }
    // A 0.2 m cube centred on `at` that counts the damage it takes.
    ExplosiveObject& gauge(glm::vec3 at, std::string name = "Gauge") {
        SceneObject& o = staticBox(at, glm::vec3(0.2f), std::move(name));
        ExplosiveObject& explosive = o.add<ExplosiveObject>();
        explosive.hitPoints = kGaugeHitPoints;
        return explosive;
    }
    static float taken(const ExplosiveObject& g) { return kGaugeHitPoints - g.hitPoints; }

    // A mine lying at `at` with its trigger volume of `radius` metres.
    MineExplosion& mine(glm::vec3 at, float radius = 1.0f) {
        SceneObject& body = scene().create("Mine");
        body.transform.setPosition(at);
        body.add<BoxCollider>().setSize({0.3f, 0.1f, 0.3f});
        body.add<MeshRenderer>();
        body.add<AudioSource>().playOnEnable = false;
        MineExplosion& m = body.add<MineExplosion>();
        m.explosionFX = AudioClip::make("mine.blast", kBlastSoundLength);
        m.beepFx = AudioClip::make("mine.beep", 0.1f);
        SceneObject& volume = scene().create("Radius", &body);
        SphereCollider& sphere = volume.add<SphereCollider>();
        sphere.setRadius(radius);
        sphere.setTrigger(true);
        volume.add<MineExplosion>().isRadiusCollider = true;
        return m;
    }

    // A crate that breaks: its mesh, its burst of splinters and its sound.
    BreakableObject& crate(glm::vec3 at) {
        SceneObject& o = staticBox(at, glm::vec3(0.8f), "Crate");
        o.add<MeshRenderer>();
        ParticleSystem& burst = o.add<ParticleSystem>();
        burst.emissionRate = 12.0f;
        AudioSource& sound = o.add<AudioSource>();
        sound.playOnEnable = false;
        sound.setClip(AudioClip::make("crate.break", 0.3f));
        return o.add<BreakableObject>();
    }

    std::size_t played(const char* clip) { return engine.events().count("sound", clip); }
    // Frames until `seconds` of game time have passed since `from`.
    void runTo(double from, double seconds) {
        while (engine.time().now() - from < seconds - 1e-6) frame();
    }
    double now() const { return engine.time().now(); }
};

}  // namespace precinct::testing
