/*
 * Enables a box collider wired in the scene on entry, whoever entered; a repeated entry changes
 * nothing, and an unset handle is skipped.
 */
#include "flow/edge_climb_trigger_activate.h"

#include "platform/fields.h"

namespace precinct {

void EdgeClimbTriggerActivate::onTriggerEnter(Collider& /*other*/) {
    if (BoxCollider* trigger = triggerToActivate.get()) trigger->setEnabled(true);
}

void EdgeClimbTriggerActivate::listFields(FieldVisitor& f) const {
    f.field("triggerToActivate", triggerToActivate);
}

}  // namespace precinct
