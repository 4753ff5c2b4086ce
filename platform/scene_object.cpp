/*
 * Keeps a tree of scene objects consistent as they are re-parented, switched on and off, and sent
 * messages. Child lists hold plain pointers, while components are owned by their object. Changes
 * of parent or of the active flag finish by telling the scene through activityChanged, and moves
 * into or out of the root level are reported to it as well.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/scene.h"

namespace precinct {

HandleId handleIdOf(const SceneObject* target) {
    return target->handleId();
}

SceneObject::SceneObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scene_(&scene), handleId_(HandleTable::instance().acquire(this)) {}

SceneObject::~SceneObject() {
    // Components go first, so their destructors run while the handle and the other members still
    // exist.
    components_.clear();
    HandleTable::instance().release(handleId_);
}

void SceneObject::setLayer(int layer) {
    const int clamped = std::clamp(layer, 0, 31);
    // Compared after clamping: setLayer(40) on layer 31 leaves the serial alone.
    if (clamped == layer_) return;
    layer_ = clamped;
    ++layerSerial_;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    scene_->activityChanged(*this);
}

void SceneObject::refreshHierarchyActivity(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (SceneObject* c : children_) c->refreshHierarchyActivity(activeInHierarchy_);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

bool SceneObject::isChildOf(const SceneObject& ancestor) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // A cycle would keep root() and isChildOf() looping forever.
    if (newParent == this || (newParent && newParent->isChildOf(*this))) return;
    // Read before relinking, because the new parent would change these world values.
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    const glm::vec3 scale = transform.lossyScale();

    if (parent_) {
        std::erase(parent_->children_, this);
    } else {
        scene_->leftRoots(*this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->becameRoot(*this);
    }
    // The world pose changes with the parent even when the local one is kept.
    transform.reparented();

    if (keepWorldPose) {
        const glm::vec3 parentScale = parent_ ? parent_->transform.lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 gives local 3; a zero parent scale keeps the
        // world value instead of dividing.
        auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
        transform.setLocalScale({safeDiv(scale.x, parentScale.x), safeDiv(scale.y, parentScale.y),
                                 safeDiv(scale.z, parentScale.z)});
        transform.setPositionAndRotation(position, rotation);
    }
    scene_->activityChanged(*this);
}

bool SceneObject::returnToPool() {
    SceneObject* home = poolHome_.get();
    if (!home || home->pendingDestroy_) return false;
    setParent(home);
    setActive(false);
    return true;
}

// Takes the first live child matching each part and never backtracks: with two children named
// "Shop", "Shop/Buy" looks only in the first. An empty path yields this object.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* o = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* c : o->children_)
            if (!c->pendingDestroy_ && c->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        o = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(o);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move leaves the pointer null.
    Component& c = *component;
    components_.push_back(std::move(component));
    ++componentSerial_;
    scene_->attach(*this, c);
}

void SceneObject::send(Message message, SceneObject* argument) {
    if (pendingDestroy_ && freeing_) return;
    // Index loop: a receiver may add components while handling the message.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onMessage(message, argument);
}

void SceneObject::sendUpwards(Message message, SceneObject* argument) {
    ObjectHandle next = handle();
    while (SceneObject* o = next.get()) {
        // The parent is noted before sending, as a handle, since a receiver may re-parent or
        // destroy either object.
        next = ObjectHandle(o->parent_);
        o->send(message, argument);
    }
}

}  // namespace precinct
