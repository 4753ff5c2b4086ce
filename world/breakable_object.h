#pragma once
// Something that shatters when it has taken enough damage: glass panes, crates. When its hit points
// run out it bursts its particles, plays its own sound (if it has a source), hides its mesh and drops
// its box collider, and is destroyed once the last particle has died.
#include "common/damage.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class ParticleSystem;

class BreakableObject : public Component, public DamageReceiver {
public:
    // Seconds between looks at whether the burst has died out.
    static constexpr float kBrokenCheckInterval = 0.1f;

    float hitPoints = 150.0f;
    Handle<ParticleSystem> breakParticles;  // on the same object; found when created when not set
    bool broken = false;
    ObjectHandle myTransform;

    void onCreate() override;
    void listFields(FieldVisitor& f) const override;

    void ApplyDamage(float damage);
    void ApplyDamage(const DamageInfo& hit) override;

    Routine DetectBroken();
};

}  // namespace precinct
