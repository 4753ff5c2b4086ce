/*
 * Fills each registry entry with inactive copies of its template at start, then hands them out in
 * turn and takes them back. Spawning goes through entryAt to the entry's ring position and makes a
 * new copy only where the old one is gone; recycling goes through findCopy, which accepts only a
 * handle listed under the given entry. Both rest on the pooledObjs lists, with copyIndex_ as a
 * sorted shortcut that is rebuilt when the pool replaces a copy.
 */
#include "world/qor_object_pool.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/log.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct {
namespace {

// Orders handles by index, then generation: (4, 9) comes before (5, 1), which comes before (5, 2).
// The sort and the binary search must both use this order.
bool idBefore(HandleId a, HandleId b) {
    return a.index != b.index ? a.index < b.index : a.generation < b.generation;
}

}  // namespace

Handle<QorObjectPool> QorObjectPool::instance;

void QorObjectPool::onCreate() {
    instance = this;
}

void QorObjectPool::onStart() {
    const Camera* camera = mainCamera(scene());
    const CameraControl* view = camera ? camera->object().get<CameraControl>() : nullptr;
    const FPSRigidBodyWalker* walker = view ? view->FPSWalkerComponent.get() : nullptr;
    // Must be set before the copies are made, since makeCopy reads it through ignorePlayer; if a
    // link in the chain is missing it is null and no collision is ignored.
    FPSWalkerCapsule = walker ? walker->object().get<CapsuleCollider>() : nullptr;
    myTransform = object();
    for (MultiDimensionalPool& entry : objRegistry) {
        entry.pooledObjs.reserve(static_cast<std::size_t>(std::max(entry.poolSize, 0)));
        if (!entry.poolTemplate) continue;
        for (int i = 0; i < entry.poolSize; ++i)
            if (SceneObject* copy = makeCopy(entry)) entry.pooledObjs.emplace_back(copy);
    }
    indexCopies();
}

void QorObjectPool::indexCopies() {
    copyIndex_.clear();
    for (std::size_t e = 0; e < objRegistry.size(); ++e) {
        const std::vector<ObjectHandle>& copies = objRegistry[e].pooledObjs;
        for (std::size_t i = 0; i < copies.size(); ++i)
            copyIndex_.push_back({copies[i].id(), static_cast<int>(e), static_cast<int>(i)});
    }
    std::sort(copyIndex_.begin(), copyIndex_.end(),
              [](const CopySlot& a, const CopySlot& b) { return idBefore(a.id, b.id); });
}

// Gives the copy's position in the entry, or -1. A binary search hit counts only if the list still
// holds that handle at that slot; otherwise the list is walked. The caller must have checked
// objRegIndex.
int QorObjectPool::findCopy(int objRegIndex, HandleId id) const {
    const std::vector<ObjectHandle>& copies = objRegistry[static_cast<std::size_t>(objRegIndex)].pooledObjs;
    const auto it = std::lower_bound(copyIndex_.begin(), copyIndex_.end(), id,
                                     [](const CopySlot& c, HandleId key) { return idBefore(c.id, key); });
    if (it != copyIndex_.end() && it->id == id && it->entry == objRegIndex &&
        static_cast<std::size_t>(it->slot) < copies.size() &&
        copies[static_cast<std::size_t>(it->slot)].id() == id)
        return it->slot;
    // The scene may have changed the lists since the pool started: they are the truth.
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (copies[i].id() == id) return static_cast<int>(i);
    return -1;
}

SceneObject* QorObjectPool::makeCopy(const MultiDimensionalPool& entry) {
    const Transform& here = transform();
    SceneObject* copy = scene().spawn(entry.poolTemplate, here.position(), here.rotation()).get();
    if (!copy) return nullptr;
    if (entry.ignorePlayerCollision) ignorePlayer(*copy);
    // Set before returnToPool, which takes no argument and so needs the home already known.
    copy->setPoolHome(&object());
    copy->returnToPool();
    return copy;
}

void QorObjectPool::ignorePlayer(SceneObject& copy) {
    const CapsuleCollider* body = FPSWalkerCapsule.get();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!body || !physics) return;
    colliders_.clear();
    copy.getAllInChildren(colliders_, true);
    for (const Collider* c : colliders_) physics->ignoreCollision(*c, *body);
}

MultiDimensionalPool* QorObjectPool::entryAt(int objRegIndex) {
    MultiDimensionalPool* entry = objRegIndex >= 0 && objRegIndex < static_cast<int>(objRegistry.size())
                                      ? &objRegistry[static_cast<std::size_t>(objRegIndex)]
                                      : nullptr;
    // One flag serves all entries, so after the first warning other bad indices return null
    // silently.
    if ((!entry || entry->pooledObjs.empty()) && !reportedEmpty_) {
        reportedEmpty_ = true;
        logWarning("object pool: entry " + std::to_string(objRegIndex) + " holds no copies");
    }
    return entry && !entry->pooledObjs.empty() ? entry : nullptr;
}

SceneObject* QorObjectPool::SpawnPooledObj(int objRegIndex, glm::vec3 spawnPosition,
                                           glm::quat spawnRotation) {
    MultiDimensionalPool* entry = entryAt(objRegIndex);
    if (!entry) return nullptr;
    // The list's size counts here, not poolSize, because copies that failed to spawn were never
    // added.
    const int count = static_cast<int>(entry->pooledObjs.size());
    if (entry->nextActive < 0 || entry->nextActive >= count) entry->nextActive = 0;
    ObjectHandle& slot = entry->pooledObjs[static_cast<std::size_t>(entry->nextActive)];
    SceneObject* copy = slot.get();
    if (!copy || copy->pendingDestroy()) {
        copy = makeCopy(*entry);
        if (!copy) return nullptr;
        // Stored before indexCopies runs, since that reads the handles from the lists.
        slot = copy;
        ++stats.replacedCopies;
        indexCopies();
    } else if (copy->activeSelf()) {
        ++stats.takenOver;
    }
    copy->setActive(true);
    copy->transform.setPositionAndRotation(spawnPosition, spawnRotation);
    // With 3 copies, position 2 wraps to (2 + 1) % 3 = 0. A failed replacement returns earlier and
    // leaves the position, so the next call tries the same slot again.
    entry->nextActive = (entry->nextActive + 1) % count;
    return copy;
}

SceneObject* QorObjectPool::RecyclePooledObj(int objRegIndex, SceneObject& obj) {
    if (objRegIndex < 0 || objRegIndex >= static_cast<int>(objRegistry.size())) return nullptr;
    if (findCopy(objRegIndex, obj.handleId()) < 0) return nullptr;
    obj.returnToPool();
    return &obj;
}

void QorObjectPool::listFields(FieldVisitor& f) const {
    f.field("FPSWalkerCapsule", FPSWalkerCapsule);
    f.field("myTransform", myTransform);
}

}  // namespace precinct
