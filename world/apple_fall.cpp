/*
 * Lets a hanging object drop by switching on its body's gravity; damage and contact both lead to
 * fall(), which uses the gravity flag itself as the record that it has dropped.
 */
#include "world/apple_fall.h"

#include "common/random.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct {
namespace {

constexpr float kLowestPitch = 0.75f;

}  // namespace

void AppleFall::onCreate() {
    myTransform = object();
}

void AppleFall::ApplyDamage(const DamageInfo&) {
    fall();
}

void AppleFall::onContactEnter(const Contact&) {
    fall();
}

void AppleFall::fall() {
    RigidBody* body = object().get<RigidBody>();
    if (!body || body->useGravity()) return;
    if (AudioSource* source = object().get<AudioSource>()) {
        const float scale = time().timeScale();
        // At a time scale of 0.5 the pitch lies between 0.375 and 0.5, so the sound slows with the
        // game.
        source->pitch = engine().random().range(kLowestPitch * scale, scale);
        source->play();
    }
    body->setUseGravity(true);
}

void AppleFall::listFields(FieldVisitor& f) const {
    f.field("myTransform", myTransform);
}

}  // namespace precinct
