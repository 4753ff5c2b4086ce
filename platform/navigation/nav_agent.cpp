/*
 * Forwards calls to the engine's navigation service, handing over the slot and the component
 * itself; no path state is kept here. The slot comes from enlist on enabling and returns to -1 on
 * disabling. Without a service the queries still answer: no path, zero distance and velocity, the
 * object's own position.
 */
#include "platform/navigation/nav_agent.h"

#include "platform/navigation/navigation.h"
#include "platform/scene_object.h"

namespace precinct {

bool NavAgent::setDestination(glm::vec3 target) {
    Navigation* nav = Navigation::of(engine());
    return nav && nav->setDestination(slot_, *this, target);
}

glm::vec3 NavAgent::destination() const {
    const Navigation* nav = Navigation::of(engine());
    if (nav)
        if (auto d = nav->destination(slot_, *this)) return *d;
    // Reached both without a service and when the service holds no destination for this agent.
    return transform().position();
}

NavPathStatus NavAgent::pathStatus() const {
    const Navigation* nav = Navigation::of(engine());
    return nav ? nav->pathStatus(slot_, *this) : NavPathStatus::None;
}

float NavAgent::remainingDistance() const {
    const Navigation* nav = Navigation::of(engine());
    return nav ? nav->remainingDistance(slot_, *this) : 0.0f;
}

void NavAgent::resetPath() {
    if (Navigation* nav = Navigation::of(engine())) nav->resetPath(slot_, *this);
}

bool NavAgent::warp(glm::vec3 position) {
    Navigation* nav = Navigation::of(engine());
    return nav && nav->warp(slot_, *this, position);
}

glm::vec3 NavAgent::velocity() const {
    const Navigation* nav = Navigation::of(engine());
    return nav ? nav->velocity(slot_, *this) : glm::vec3(0.0f);
}

bool NavAgent::isOnNavMesh() const {
    const Navigation* nav = Navigation::of(engine());
    return nav && nav->isOnMesh(slot_, *this);
}

void NavAgent::onEnable() {
    if (Navigation* nav = Navigation::of(engine())) slot_ = nav->enlist(*this);
}

void NavAgent::onDisable() {
    // The service needs the old slot to release the agent, so the reset to -1 comes after.
    if (Navigation* nav = Navigation::of(engine())) nav->release(slot_, *this);
    slot_ = -1;
}

}  // namespace precinct
