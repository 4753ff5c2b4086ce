#pragma once
// A volume nothing survives (a pit, deep water off the map): the player who enters dies at once, even
// when invulnerable if `killInvulnerable` is set; any other body that enters is switched off, a
// character as a whole. A character switched off this way has not died: it is not counted as a kill,
// so the play scene keeps these volumes away from enemies. Adds a box trigger to its object when it
// has no collider.
#include "platform/component.h"

namespace precinct {

class InstantDeathCollider : public Component {
public:
    bool killInvulnerable = true;

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;
    void listFields(FieldVisitor& f) const override;
};

}  // namespace precinct
