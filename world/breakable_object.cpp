/*
 * Counts damage down to a single break, then keeps the hidden object alive until its particles are
 * gone. Both ApplyDamage overloads end in the float one, which does the whole break in one call
 * and leaves the wait to DetectBroken. They share `broken`, which stops a second break and keeps
 * the routine's loop running.
 */
#include "world/breakable_object.h"

#include <algorithm>
#include <cmath>

#include "common/random.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

constexpr float kLowestPitch = 0.95f;

}  // namespace

void BreakableObject::onCreate() {
    myTransform = object();
    if (!breakParticles) breakParticles = object().get<ParticleSystem>();
}

void BreakableObject::ApplyDamage(const DamageInfo& hit) {
    ApplyDamage(hit.damage);
}

void BreakableObject::ApplyDamage(float damage) {
    hitPoints -= damage;
    // From 150 points a hit of 100 leaves 50 and returns; a further 60 gives -10 and breaks it.
    if (hitPoints > 0.0f || broken) return;
    // The emission rate serves as the burst size: 12.5 gives 13 particles, a negative rate none.
    if (ParticleSystem* particles = breakParticles.get())
        particles->emit(static_cast<int>(std::lround(std::max(particles->emissionRate, 0.0f))));
    if (AudioSource* source = object().get<AudioSource>()) {
        const float scale = time().timeScale();
        source->pitch = engine().random().range(kLowestPitch * scale, scale);
        source->play();
    }
    if (MeshRenderer* mesh = object().get<MeshRenderer>()) mesh->setEnabled(false);
    if (BoxCollider* box = object().get<BoxCollider>()) box->setEnabled(false);
    broken = true;
    startRoutine("DetectBroken", DetectBroken());
}

Routine BreakableObject::DetectBroken() {
    while (broken) {
        co_await waitSeconds(kBrokenCheckInterval);
        const ParticleSystem* particles = breakParticles.get();
        // No particle system counts as a burst already over.
        if (!particles || particles->particleCount() == 0) {
            scene().destroy(object());
            co_return;
        }
    }
}

void BreakableObject::listFields(FieldVisitor& f) const {
    f.field("hitPoints", hitPoints);
    f.field("breakParticles", breakParticles);
    f.field("broken", broken);
    f.field("myTransform", myTransform);
}

}  // namespace precinct
