/*
 * Answers a component's calls by walking up its owners: the object gives the transform and scene,
 * the scene gives the engine, and the engine gives the clock and the routine scheduler. The walk
 * starts at object_, which is null until the component is attached, so a constructor can use none
 * of these calls; onCreate is the first place for them.
 */
#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene.h"

namespace precinct {

HandleId handleIdOf(const Component* target) {
    return target->handleId();
}

Component::~Component() {
    HandleTable::instance().release(handleId_);
}

Transform& Component::transform() const {
    return object_->transform;
}
Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}
const Time& Component::time() const {
    return engine().time();
}

void Component::setEnabled(bool on) {
    // Setting the same value again tells the scene nothing. On a real change the flag is written
    // first, so the scene already reads the new value.
    if (enabled_ == on) return;
    enabled_ = on;
    scene().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !pendingDestroy_ && object_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    return engine().routines().start(*this, {}, std::move(routine));
}
RoutineHandle Component::startRoutine(std::string_view name, Routine routine) {
    return engine().routines().start(*this, name, std::move(routine));
}
void Component::stopRoutine(std::string_view name) {
    engine().routines().stopNamed(*this, name);
}
void Component::stopRoutine(RoutineHandle handle) {
    engine().routines().stop(handle);
}
void Component::stopAllRoutines() {
    engine().routines().stopAll(*this);
}
bool Component::isRoutineRunning(std::string_view name) const {
    return engine().routines().runningNamed(*this, name);
}

}  // namespace precinct
