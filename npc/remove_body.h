#pragma once
// Clears a dead body away: on a character's root (a ragdoll) or on a dead-body model, it destroys
// its object once `bodyStayTime` seconds have passed since `startTime`. A weapon pickup attached to
// the body is left lying. A living character's health keeps this switched off until it dies.
#include "platform/component.h"
#include "platform/handle.h"

namespace precinct {

class RemoveBody : public Component {
public:
    float startTime = 0.0f;  // set when the component starts, and again when a death switches it on
    float bodyStayTime = 15.0f;
    ObjectHandle GunPickup;  // detached, not removed

    void onStart() override;
    void onPhysicsStep() override;
};

}  // namespace precinct
