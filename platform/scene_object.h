#pragma once
// A node of the scene: name, tag, layer, activity, a transform, ordered children and components.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/transform.h"

namespace precinct {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    std::string name;
    std::string tag = "Untagged";
    Transform transform{*this};

    Scene& scene() const { return *scene_; }
    ObjectHandle handle() const { return ObjectHandle(const_cast<SceneObject*>(this)); }
    HandleId handleId() const { return handleId_; }

    // Physics layer, 0..31; values outside are clamped.
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Incremented whenever any object's layer changes, so physics can keep copies of layers.
    static std::uint64_t layerSerial() { return layerSerial_; }
    // Incremented whenever a component is added to any object, so physics can keep copies of who is
    // on an object; never 0.
    static std::uint64_t componentSerial() { return componentSerial_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation runs onCreate/onEnable of the components that become active, at once, in order;
    // deactivation runs onDisable and ends the routines of every component that stops being active.
    void setActive(bool active);

    bool pendingDestroy() const { return pendingDestroy_; }
    // Objects marked this way (roots only) keep running across scene loads.
    void surviveSceneLoads() { surviveLoads_ = true; }
    bool survivesSceneLoads() const { return surviveLoads_; }

    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    std::span<SceneObject* const> children() const { return children_; }
    SceneObject* child(std::size_t index) const {
        return index < children_.size() ? children_[index] : nullptr;
    }
    // Re-parents; with keepWorldPose the world position, rotation and (lossy) scale are kept.
    // A null parent makes this a root. Parenting under one's own descendant is refused. Counts as a
    // transform write (see Transform's write log).
    void setParent(SceneObject* newParent, bool keepWorldPose = true);
    // Pooled copies: a pool marks each copy it makes with itself as the copy's home. Returning puts
    // the copy back as an inactive child of its home (world pose kept); false, and nothing changes, for
    // an object without a live home. Destroying an ancestor of a copy returns the copy first.
    void setPoolHome(SceneObject* home) { poolHome_ = ObjectHandle(home); }
    SceneObject* poolHome() const { return poolHome_.get(); }
    bool returnToPool();

    // A descendant found by a path of names below this object ("Canvas/Shop/Buy" style, no leading slash).
    SceneObject* find(std::string_view path) const;
    bool isChildOf(const SceneObject& ancestor) const;

    // Components, in the order they were added.
    std::span<const std::unique_ptr<Component>> components() const { return components_; }

    template <class T, class... Args>
    T& add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }

    template <class T>
    T* get() const {
        for (const auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getAll(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->pendingDestroy_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then descendants depth-first in child order.
    template <class T>
    T* getInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (pendingDestroy_) return nullptr;
        if (T* t = get<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if ((!includeInactive && !activeInHierarchy_) || pendingDestroy_) return;
        getAll<T>(out);
        for (SceneObject* c : children_) c->getAllInChildren<T>(out, includeInactive);
    }
    // This object first, then each ancestor.
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (!o->pendingDestroy_)
                if (T* t = o->get<T>()) return t;
        return nullptr;
    }

    // Calls onMessage on every component of this object, in order. No receiver is required.
    void send(Message message, SceneObject* argument = nullptr);
    // The same, then on each ancestor in turn.
    void sendUpwards(Message message, SceneObject* argument = nullptr);

private:
    friend class Scene;
    friend class Component;
    void attach(std::unique_ptr<Component> component);
    void refreshHierarchyActivity(bool parentActive);

    Scene* scene_;
    HandleId handleId_;
    SceneObject* parent_ = nullptr;
    ObjectHandle poolHome_;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool surviveLoads_ = false;
    bool freeing_ = false;  // being freed at the end of the frame; memory still valid until then
    static inline std::uint64_t layerSerial_ = 0;
    static inline std::uint64_t componentSerial_ = 1;
};

}  // namespace precinct
