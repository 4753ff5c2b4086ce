/*
 * Looks up the player and this object's agent once, at creation, then re-aims the agent each
 * frame; while either handle is empty, the frame does nothing.
 */
#include "flow/ai_movement.h"

#include "common/tags.h"
#include "platform/fields.h"
#include "platform/scene.h"

namespace precinct {

void Ai_Movement::onCreate() {
    Player = scene().findWithTag(tag::kPlayer);
    nav = object().get<NavAgent>();
}

void Ai_Movement::onFrame() {
    const SceneObject* player = Player.get();
    NavAgent* agent = nav.get();
    if (player && agent) agent->setDestination(player->transform.position());
}

void Ai_Movement::listFields(FieldVisitor& f) const {
    f.field("Player", Player);
    f.field("nav", nav);
}

}  // namespace precinct
