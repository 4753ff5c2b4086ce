/*
 * Looks the manager up by tag at each animation event and hands over to its delayed icon switch,
 * keeping no state.
 */
#include "flow/death_animation.h"

#include "common/tags.h"
#include "flow/level_manager.h"
#include "platform/scene.h"

namespace precinct {

void DeathAnimation::Skullanimation() {
    SceneObject* holder = scene().findWithTag(tag::kLevelManager);
    if (Level_Manager* manager = holder ? holder->get<Level_Manager>() : nullptr) manager->animateSkull();
}

}  // namespace precinct
