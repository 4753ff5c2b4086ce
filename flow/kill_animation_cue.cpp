/*
 * Polls the static kill count and compares it with the previous frame's: a jump from 2 to 5 fires
 * one trigger.
 */
#include "flow/kill_animation_cue.h"

#include "flow/level_manager.h"
#include "platform/fields.h"
#include "platform/scene_object.h"

namespace precinct {

void KillAnimationCue::onStart() {
    animator = object().get<Animator>();
    seen = Level_Manager::deathCount;
}

void KillAnimationCue::onFrame() {
    const int count = Level_Manager::deathCount;
    if (count > seen)
        if (Animator* a = animator.get()) a->setTrigger(kTrigger);
    // Also follows a drop, so after a reset from 7 to 0 the next kill counts as a rise.
    seen = count;
}

void KillAnimationCue::listFields(FieldVisitor& f) const {
    f.field("animator", animator);
    f.field("seen", seen);
}

}  // namespace precinct
