#pragma once
// The base of every behaviour attached to a scene object.
//
// The engine calls the hooks at the moments documented in docs/architecture.md:
//   onCreate      once, at the object's first activation (inside the build/activate/instantiate call)
//   onEnable      every time the component becomes enabled on an active object
//   onStart       once, before the component's first physics step or frame call
//   onReadControls every frame, before the physics steps: where this frame's controls are read, so
//                 the steps of the same frame already move by them
//   onPhysicsStep every fixed step;  onFrame every frame;  onAfterFrame after all frame work
//   onDisable     when disabled, deactivated or destroyed;  onDestroy once, when freed
// Trigger and contact hooks arrive after each physics step; messages arrive whenever they are sent.
// A component whose object is pending destruction gets no further lifecycle calls.
#include <cstdint>
#include <string_view>

#include "common/messages.h"
#include "platform/handle.h"
#include "platform/routine.h"

namespace precinct {

class Collider;
struct Contact;
class Engine;
class FieldVisitor;
class Scene;
class SceneObject;
class Time;
class Transform;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object active in the hierarchy, not pending destruction.
    bool isActiveAndEnabled() const;
    bool pendingDestroy() const { return pendingDestroy_; }
    HandleId handleId() const { return handleId_; }

    // Lower values start first within a start pass; ties keep enable order. The game needs this in
    // one place: the level manager arms the weapon before the inventory starts.
    virtual int startPriority() const { return 0; }

    // Routines belong to this component and die when its object is deactivated or destroyed.
    // The first step runs at once, inside this call. A named start replaces a running routine of the
    // same name on this component; anonymous starts may run side by side.
    RoutineHandle startRoutine(Routine routine);
    RoutineHandle startRoutine(std::string_view name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;
    int runningRoutineCount() const { return routineCount_; }

    // Hands each field the component wants seen (by the console's `print` and `expect field`) to the
    // visitor, by the game's name for it (platform/fields.h). A class lists its own fields after its
    // base class's.
    virtual void listFields(FieldVisitor& /*fields*/) const {}

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onReadControls() {}
    virtual void onPhysicsStep() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onContactEnter(const Contact& /*contact*/) {}
    virtual void onContactStay(const Contact& /*contact*/) {}
    virtual void onContactExit(const Contact& /*contact*/) {}

    // A message sent by name to this component's object (see SceneObject::send). The argument is the
    // object the message names, or null.
    virtual void onMessage(Message /*message*/, SceneObject* /*argument*/) {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineScheduler;

    SceneObject* object_ = nullptr;
    HandleId handleId_;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool created_ = false;       // onCreate ran
    bool enabledState_ = false;  // onEnable ran without a matching onDisable
    bool started_ = false;
    bool startQueued_ = false;
    bool pendingDestroy_ = false;
    bool awaitingBuild_ = false;  // added while a scene or template is being built
    bool freeing_ = false;
};

}  // namespace precinct
