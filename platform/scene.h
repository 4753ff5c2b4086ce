#pragma once
// The live scene: every scene object, the lifecycle passes the engine runs over their components,
// templates, deferred destruction and scene-wide lookups.
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene_object.h"

namespace precinct {

class Engine;

// A stored hierarchy: a function that builds it and returns its root. Instantiation places the root.
struct Template {
    std::string name;
    std::function<SceneObject&(Scene&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

class Scene {
public:
    explicit Scene(Engine& engine);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    // The scene that was loaded last (name and build index as registered with the engine).
    std::string_view name() const { return name_; }
    int index() const { return index_; }

    // A new, active, empty object. Outside a build its components run their lifecycle as they are added.
    SceneObject& create(std::string name, SceneObject* parent = nullptr);
    // Builds the template and places its root; onCreate and onEnable of every new component have run
    // when this returns, onStart runs in the next start pass.
    SceneObject& instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                             SceneObject* parent = nullptr);

    // Spawning during play: builds the template under the rules of a scene build (its builder sets
    // fields before any hook runs; onCreate and onEnable of every new component have run when this
    // returns; onStart comes in the next start pass, before the first physics step or frame call) and
    // returns the root's handle. An empty template spawns nothing and the handle reads empty.
    ObjectHandle spawn(const Template& t, glm::vec3 position, glm::quat rotation,
                       SceneObject* parent = nullptr);

    // While a build is open, components wait for its end before their onCreate/onEnable, so the builder
    // can set their fields first. Builds nest; the outermost end runs the hooks in creation order.
    void beginBuild() { ++buildDepth_; }
    void endBuild();
    bool building() const { return buildDepth_ > 0; }

    // Destruction is deferred to the end of the frame. From this call on the object and its subtree
    // get no lifecycle calls, drop out of lookups and lose their routines; direct calls still reach
    // them until they are freed, when their handles turn empty. Pooled copies below the object (decals
    // on it, arrows in it) are first handed back to their pools (SceneObject::returnToPool) and live on;
    // a copy whose pool goes with the object goes too. A scene load frees everything without this.
    void destroy(SceneObject& object);
    void destroy(SceneObject& object, double delaySeconds);  // game-time delay
    void destroy(Component& component);

    // Lookups skip objects pending destruction.
    SceneObject* findByName(std::string_view name, bool includeInactive = false) const;
    SceneObject* findWithTag(std::string_view tag) const;  // active objects only
    void findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // "Root/Child/Grandchild": names from a root down; inactive objects included.
    SceneObject* findPath(std::string_view path) const;
    std::span<SceneObject* const> roots() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }
    // Every object in creation order (inactive ones and pending ones included).
    template <class F>
    void forEachObject(F&& f) const {
        for (const auto& o : objects_)
            if (!o->freeing_) f(*o);
    }

    template <class T>
    T* findFirst(bool includeInactive = false) const {
        for (Component* c : components_)
            if (visible(*c, includeInactive))
                if (T* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    void findAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (Component* c : components_)
            if (visible(*c, includeInactive))
                if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    }

    // Passes, called by the engine's frame in the documented order.
    void runStarts();
    void runReadControlsCalls();
    void runPhysicsStepCalls();
    void runFrameCalls();
    void runAfterFrameCalls();
    void runTimedDestroys(double now);
    void freePending();
    // Frees every object not marked to survive, at once (the first half of a scene load).
    void unloadForSceneLoad(std::string name, int index);

private:
    friend class SceneObject;
    friend class Component;

    static bool visible(const Component& c, bool includeInactive) {
        return !c.pendingDestroy_ && !c.object_->freeing_ &&
               (includeInactive || c.object_->activeInHierarchy_);
    }
    void attach(SceneObject& object, Component& component);
    void awaken(Component& c);
    void queueStart(Component& c);
    void enableTree(SceneObject& o);
    void disableTree(SceneObject& o);
    void activityChanged(SceneObject& o);
    void componentEnabledChanged(Component& c);
    void markDestroyed(SceneObject& o);
    void becameRoot(SceneObject& o);
    void leftRoots(SceneObject& o);
    void collectPostOrder(SceneObject& o, std::vector<SceneObject*>& out);
    void handBackPooledCopies(SceneObject& doomed);
    void collectPooledCopies(const SceneObject& o, const SceneObject& doomed, std::vector<ObjectHandle>& out);
    std::vector<Component*> takeBuffer();
    void giveBuffer(std::vector<Component*>&& buffer);

    struct PendingStart {
        Component* component;
        int priority;
        std::uint64_t order;
    };
    struct TimedDestroy {
        ObjectHandle object;
        double at;
    };

    Engine* engine_;
    std::string name_;
    int index_ = -1;
    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order; owns every object
    std::vector<SceneObject*> roots_;
    std::vector<Component*> components_;  // creation order
    std::vector<PendingStart> pendingStarts_;
    std::vector<PendingStart> startBatch_;
    std::vector<ObjectHandle> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<Component*> buildComponents_;
    std::vector<std::vector<Component*>> spareBuffers_;
    std::vector<SceneObject*> freeScratch_;
    std::vector<ObjectHandle> handBackScratch_;
    std::uint64_t startOrder_ = 0;
    int buildDepth_ = 0;
};

}  // namespace precinct
