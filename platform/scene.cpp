/*
 * Keeps the tree of scene objects and drives the lifecycle hooks of their components. Attaching a
 * component or activating its object leads to awaken, which runs onCreate and onEnable and queues
 * onStart; runStarts empties that queue, and the per-frame passes call components that are started
 * and enabled. Destruction first marks objects and stops their routines, and freePending later
 * runs the closing hooks and releases the memory. Hooks can call back into the scene, so state
 * flags are set before a hook runs and conditions are checked again after it.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/engine.h"

namespace precinct {

Scene::Scene(Engine& engine) : engine_(&engine) {}

// The engine's routine scheduler must still exist here, since markDestroyed and freePending stop
// routines through it.
Scene::~Scene() {
    // Free everything, survivors included, running the usual disable and destroy hooks.
    for (SceneObject* r : roots_) {
        markDestroyed(*r);
        pendingObjects_.push_back(r->handle());
    }
    freePending();
}

SceneObject& Scene::create(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    roots_.push_back(&o);
    if (parent) o.setParent(parent, false);
    return o;
}

SceneObject& Scene::instantiate(const Template& t, glm::vec3 position, glm::quat rotation,
                                SceneObject* parent) {
    // The build stays open until the root is parented and placed, so onCreate and onEnable find
    // that done. t must hold a build function; spawn checks this, instantiate does not. Inside an
    // outer build the hooks wait for that one to end.
    beginBuild();
    SceneObject& root = t.build(*this);
    if (parent) root.setParent(parent, false);
    root.transform.setPositionAndRotation(position, rotation);
    endBuild();
    return root;
}

ObjectHandle Scene::spawn(const Template& t, glm::vec3 position, glm::quat rotation, SceneObject* parent) {
    if (!t) return {};
    return instantiate(t, position, rotation, parent).handle();
}

// Hands out an emptied vector that can keep its capacity, so repeated builds reuse memory and
// nested ones do not share a list.
std::vector<Component*> Scene::takeBuffer() {
    if (spareBuffers_.empty()) return {};
    std::vector<Component*> b = std::move(spareBuffers_.back());
    spareBuffers_.pop_back();
    return b;
}

void Scene::giveBuffer(std::vector<Component*>&& buffer) {
    buffer.clear();
    spareBuffers_.push_back(std::move(buffer));
}

void Scene::endBuild() {
    if (buildDepth_ == 0 || --buildDepth_ > 0) return;
    // Hooks may instantiate again, which opens and ends a build of its own: drain a private copy.
    std::vector<Component*> batch = takeBuffer();
    batch.swap(buildComponents_);
    for (Component* c : batch) {
        // Cleared one at a time: awaken refuses a component that still waits, so a hook that
        // activates an object later in the batch cannot run that object's hooks ahead of creation
        // order.
        c->awaitingBuild_ = false;
        if (c->object_->activeInHierarchy_ && !c->pendingDestroy_) awaken(*c);
    }
    giveBuffer(std::move(batch));
}

void Scene::attach(SceneObject& object, Component& c) {
    c.object_ = &object;
    c.handleId_ = HandleTable::instance().acquire(&c);
    components_.push_back(&c);
    if (buildDepth_ > 0) {
        c.awaitingBuild_ = true;
        buildComponents_.push_back(&c);
    } else if (object.activeInHierarchy_ && !object.pendingDestroy_) {
        awaken(c);
    }
}

// Can be called repeatedly: created_ lets onCreate run once, and enabledState_ records an onEnable
// not yet matched by onDisable. A component with enabled_ off still gets its onCreate here.
void Scene::awaken(Component& c) {
    if (c.awaitingBuild_ || c.pendingDestroy_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // onCreate may have disabled or destroyed the component or switched off its object, so this is
    // checked afresh.
    if (c.enabled_ && !c.enabledState_ && !c.pendingDestroy_ && c.object_->activeInHierarchy_) {
        c.enabledState_ = true;
        c.onEnable();
    }
    if (c.enabledState_) queueStart(c);
}

void Scene::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStarts_.push_back({&c, c.startPriority(), startOrder_++});
}

void Scene::enableTree(SceneObject& o) {
    if (!o.activeInHierarchy_ || o.pendingDestroy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        awaken(*o.components_[i]);
        if (!o.activeInHierarchy_) return;  // a hook switched the object off again
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) enableTree(*o.children_[i]);
}

// Routines stop before onDisable runs. Parts of the subtree that were already off have
// enabledState_ false and get no second onDisable.
void Scene::disableTree(SceneObject& o) {
    if (o.activeInHierarchy_) return;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        engine_->routines().stopAll(c);
        if (c.enabledState_) {
            c.enabledState_ = false;
            c.onDisable();
        }
    }
    for (std::size_t i = 0; i < o.children_.size(); ++i) disableTree(*o.children_[i]);
}

void Scene::activityChanged(SceneObject& o) {
    const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
    const bool was = o.activeInHierarchy_;
    // A subtree's activity follows its root's: a change at o changes every descendant the same way.
    o.refreshHierarchyActivity(parentActive);
    if (was == o.activeInHierarchy_) return;
    if (o.activeInHierarchy_) {
        enableTree(o);
    } else {
        disableTree(o);
    }
}

void Scene::componentEnabledChanged(Component& c) {
    // Before onCreate, during a build or on an inactive object nothing happens now: awaken reads
    // enabled_ when the component's turn comes.
    if (!c.created_ || c.awaitingBuild_ || c.pendingDestroy_ || !c.object_->activeInHierarchy_) return;
    if (c.enabled_ && !c.enabledState_) {
        c.enabledState_ = true;
        c.onEnable();
        if (c.enabledState_) queueStart(c);
    } else if (!c.enabled_ && c.enabledState_) {
        c.enabledState_ = false;
        c.onDisable();
    }
}

void Scene::runStarts() {
    // onStart may queue more starts. They land in the emptied pendingStarts_ and run in a further
    // round of this call, even if their priority number is lower than those in the current batch.
    while (!pendingStarts_.empty()) {
        startBatch_.swap(pendingStarts_);
        // Lower numbers go first and ties follow queue order: (priority, order) pairs (5, 0), (1,
        // 2), (1, 1) start as (1, 1), (1, 2), (5, 0).
        std::sort(startBatch_.begin(), startBatch_.end(), [](const PendingStart& a, const PendingStart& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.order < b.order;
        });
        for (const PendingStart& p : startBatch_) {
            Component& c = *p.component;
            c.startQueued_ = false;
            // A component switched off before its start keeps it for its next enable.
            if (c.started_ || !c.enabledState_ || c.pendingDestroy_) continue;
            c.started_ = true;
            c.onStart();
        }
        startBatch_.clear();
    }
}

// The count is fixed before the first call, so components added during a pass wait for the next
// one, and indexing survives growth of components_. freePending erases from that list and so must
// not run inside a pass.
#define PRECINCT_RUN_PASS(hook)                                                \
    const std::size_t count = components_.size();                              \
    for (std::size_t i = 0; i < count; ++i) {                                  \
        Component* c = components_[i];                                         \
        if (c->started_ && c->enabledState_ && !c->pendingDestroy_) c->hook(); \
    }

void Scene::runReadControlsCalls() {
    PRECINCT_RUN_PASS(onReadControls)
}
void Scene::runPhysicsStepCalls() {
    PRECINCT_RUN_PASS(onPhysicsStep)
}
void Scene::runFrameCalls() {
    PRECINCT_RUN_PASS(onFrame)
}
void Scene::runAfterFrameCalls() {
    PRECINCT_RUN_PASS(onAfterFrame)
}

#undef PRECINCT_RUN_PASS

// An object already marked is passed over with its subtree. Children attached after the marking
// get their flags in freePending.
void Scene::markDestroyed(SceneObject& o) {
    if (o.pendingDestroy_) return;
    o.pendingDestroy_ = true;
    for (auto& c : o.components_) {
        c->pendingDestroy_ = true;
        engine_->routines().stopAll(*c);
    }
    for (SceneObject* child : o.children_) markDestroyed(*child);
}

void Scene::collectPooledCopies(const SceneObject& o, const SceneObject& doomed,
                                std::vector<ObjectHandle>& out) {
    for (SceneObject* child : o.children_) {
        const SceneObject* home = child->poolHome_.get();
        // A copy is handed back only if its pool lies outside the doomed subtree. If the pool goes
        // too, the search continues below the copy, since something there may belong to a pool
        // that stays.
        if (home && home != &doomed && !home->isChildOf(doomed) && !child->pendingDestroy_) {
            out.push_back(child->handle());  // what hangs below the copy goes back with it
        } else {
            collectPooledCopies(*child, doomed, out);
        }
    }
}

void Scene::handBackPooledCopies(SceneObject& doomed) {
    // Returning runs disable hooks, which may destroy again: this call works on a buffer of its own.
    std::vector<ObjectHandle> copies = std::move(handBackScratch_);
    copies.clear();
    collectPooledCopies(doomed, doomed, copies);
    for (const ObjectHandle& h : copies)
        if (SceneObject* copy = h.get()) copy->returnToPool();
    copies.clear();
    handBackScratch_ = std::move(copies);
}

void Scene::destroy(SceneObject& object) {
    if (object.pendingDestroy_) return;
    // Must come before markDestroyed, which would mark the pooled copies along with the rest of
    // the subtree.
    handBackPooledCopies(object);
    if (object.pendingDestroy_) return;  // a hand-back hook destroyed it already
    markDestroyed(object);
    pendingObjects_.push_back(object.handle());
}

void Scene::destroy(SceneObject& object, double delaySeconds) {
    if (delaySeconds <= 0) {
        destroy(object);
        return;
    }
    // With now() at 12.0 and a delay of 3, the entry falls due at 15.0. A handle is stored because
    // the object may be freed earlier.
    timedDestroys_.push_back({object.handle(), engine_->time().now() + delaySeconds});
}

void Scene::destroy(Component& component) {
    if (component.pendingDestroy_) return;
    component.pendingDestroy_ = true;
    engine_->routines().stopAll(component);
    pendingComponents_.push_back(&component);
}

void Scene::runTimedDestroys(double now) {
    if (timedDestroys_.empty()) return;
    std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
        SceneObject* o = t.object.get();
        if (!o) return true;
        if (now < t.at) return false;
        destroy(*o);
        return true;
    });
}

// Children come before their parent: for A with children B and C, and D below B, the order is D,
// B, C, A.
void Scene::collectPostOrder(SceneObject& o, std::vector<SceneObject*>& out) {
    for (SceneObject* c : o.children_) collectPostOrder(*c, out);
    out.push_back(&o);
}

void Scene::freePending() {
    if (pendingObjects_.empty() && pendingComponents_.empty()) return;
    // Hooks run first for everything being freed, then memory goes: a hook may still read a sibling.
    // onDestroy may destroy more objects; the loop takes those too.
    freeScratch_.clear();
    for (std::size_t i = 0; i < pendingObjects_.size(); ++i) {
        SceneObject* o = pendingObjects_[i].get();
        if (!o || o->freeing_) continue;
        const std::size_t first = freeScratch_.size();
        collectPostOrder(*o, freeScratch_);
        for (std::size_t k = first; k < freeScratch_.size(); ++k) {
            SceneObject& victim = *freeScratch_[k];
            victim.freeing_ = true;
            victim.pendingDestroy_ = true;
            for (std::size_t j = 0; j < victim.components_.size(); ++j) {
                Component& c = *victim.components_[j];
                c.pendingDestroy_ = true;
                c.freeing_ = true;
                engine_->routines().stopAll(c);
                // onDisable goes to components still enabled and onDestroy to those that had
                // onCreate, so one that never woke gets neither.
                if (c.enabledState_) {
                    c.enabledState_ = false;
                    c.onDisable();
                }
                if (c.created_) c.onDestroy();
            }
        }
    }
    for (std::size_t i = 0; i < pendingComponents_.size(); ++i) {
        Component& c = *pendingComponents_[i];
        if (c.freeing_) continue;
        c.freeing_ = true;
        engine_->routines().stopAll(c);
        if (c.enabledState_) {
            c.enabledState_ = false;
            c.onDisable();
        }
        if (c.created_) c.onDestroy();
    }

    auto freeing = [](const Component* c) { return c->freeing_; };
    // Raw pointers are removed before the owning lists release memory, because these tests read
    // freeing_ from the components and objects themselves.
    std::erase_if(components_, freeing);
    std::erase_if(pendingStarts_, [](const PendingStart& p) { return p.component->freeing_; });
    std::erase_if(buildComponents_, freeing);
    std::erase_if(roots_, [](const SceneObject* o) { return o->freeing_; });
    // Links inside a doomed subtree need no repair; a parent that stays must forget its child.
    for (SceneObject* victim : freeScratch_) {
        if (victim->parent_ && !victim->parent_->freeing_) std::erase(victim->parent_->children_, victim);
    }
    for (Component* c : pendingComponents_) {
        if (c->object_->freeing_) continue;  // goes with its object
        auto& list = c->object_->components_;
        std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    pendingComponents_.clear();
    pendingObjects_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->freeing_; });
    freeScratch_.clear();
}

// surviveLoads_ is read on roots alone, so a subtree shares its root's fate. Timed destroys are
// dropped for survivors too, and closing hooks still read the old name and index.
void Scene::unloadForSceneLoad(std::string name, int index) {
    for (SceneObject* r : roots_)
        if (!r->surviveLoads_) {
            markDestroyed(*r);
            pendingObjects_.push_back(r->handle());
        }
    timedDestroys_.clear();
    freePending();
    name_ = std::move(name);
    index_ = index;
}

void Scene::becameRoot(SceneObject& o) {
    roots_.push_back(&o);
}
void Scene::leftRoots(SceneObject& o) {
    std::erase(roots_, &o);
}

SceneObject* Scene::findByName(std::string_view name, bool includeInactive) const {
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_) && o->name == name)
            return o.get();
    return nullptr;
}

SceneObject* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && o->activeInHierarchy_ && o->tag == tag) return o.get();
    return nullptr;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<SceneObject*>& out) const {
    for (const auto& o : objects_)
        if (!o->pendingDestroy_ && o->activeInHierarchy_ && o->tag == tag) out.push_back(o.get());
}

SceneObject* Scene::findPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const std::size_t slash = path.find('/');
    // For "/Level/Door/Handle" the leading slash goes, rootName is "Level" and "Door/Handle" is
    // looked up from that root. When roots share a name, one without the rest of the path is
    // passed over for the next.
    const std::string_view rootName = path.substr(0, slash);
    for (SceneObject* r : roots_) {
        if (r->pendingDestroy_ || r->name != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (SceneObject* found = r->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace precinct
