#pragma once
// Arms a ledge-climb trigger of the player's movement the first time anything enters this trigger
// volume; it never disarms it.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/box_collider.h"

namespace precinct {

class EdgeClimbTriggerActivate : public Component {
public:
    Handle<BoxCollider> triggerToActivate;  // set in the scene

    void listFields(FieldVisitor& f) const override;
    void onTriggerEnter(Collider& other) override;
};

}  // namespace precinct
