#pragma once
// Sends its object's path-finding agent after the player: every frame the destination becomes the
// player's current position.
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene_object.h"

namespace precinct {

class Ai_Movement : public Component {
public:
    void listFields(FieldVisitor& f) const override;
    // Finds the active object tagged "Player" and the agent on this object.
    void onCreate() override;
    void onFrame() override;

private:
    ObjectHandle Player;
    Handle<NavAgent> nav;
};

}  // namespace precinct
