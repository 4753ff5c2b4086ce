// One physics step: transforms into Bullet, one Bullet step, poses back, then the step's callbacks.
#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

using P = ColliderCore::Placement;

// A root object gives the default id, so moving to or from the root also shows up as a change of
// parent.
HandleId parentIdOf(const SceneObject& o) {
    return o.parent() ? o.parent()->handleId() : HandleId{};
}

}  // namespace

void WorldImpl::step(float dt) {
    // Written this way round, the test turns away NaN as well as zero and negative steps.
    if (!(dt > 0.0f)) return;
    syncIfNeeded();
    // Layers are copied into the colliders again only when the serial shows that a layer somewhere
    // has changed.
    if (SceneObject::layerSerial() != layerSerial_) {
        layerSerial_ = SceneObject::layerSerial();
        for (ColliderCore* c : colliders_) c->layer = c->owner->object().layer();
    }
    // Damping is set again on the bodies only when the step length differs from the one it was
    // last set for.
    if (dt != dampingStep_) {
        dampingStep_ = dt;
        for (BodyCore* b : bodies_) applyDamping(*b);
    }
    // Materials are public fields, changed at any time: look at them before Bullet adds contacts.
    for (ColliderCore* c : statics_)
        setMaterialCallback(*c->object, needsMaterialCallback(c->owner->material));
    for (BodyCore* b : bodies_) {
        if (b->carrier.sole) b->carrier.view = viewOf(*b->carrier.sole);
        updateMaterialFlags(*b);
        btRigidBody& body = *b->body;
        // Kept for writeBack(): a body that falls asleep during this step has still moved and
        // needs its pose written once more.
        b->activeBeforeStep = body.isActive();
        if (!b->kinematic && b->activeBeforeStep) {
            // Shortens the spin to the limit and keeps its axis: with a limit of 7, (0,14,0) is
            // scaled by 0.5 to (0,7,0). Comparing squares avoids a root for bodies below the
            // limit, and a zero spin never reaches the division.
            const btScalar limit = b->maxAngularVelocity;
            const btVector3 w = body.getAngularVelocity();
            if (w.length2() > limit * limit) body.setAngularVelocity(w * (limit / w.length()));
        }
        // Taken now because Bullet's contact response changes the velocity during the step.
        b->preStepVelocity = toGame(body.getLinearVelocity());
    }
    pending_.clear();
    pendingContacts_.clear();
    collecting_ = true;
    // With zero substeps Bullet advances once by exactly dt, without saving up time or
    // interpolating poses.
    world.stepSimulation(dt, 0, dt);
    collecting_ = false;
    // Counting the step here also ends kinematic targets set for it: their targetStep no longer
    // equals steps + 1.
    ++stats.steps;
    // Poses go back before the events are dispatched, so callbacks see objects where the step left
    // them.
    writeBack();
    finishPairs();
    queueStepEvents();
    dispatchEvents();
}

// Records the target as the body's known pose and places the body there. With 41 steps done
// targetStep becomes 42, and until step 42 has been counted markBody() leaves the kinematic body
// alone, so an older transform does not pull it off the target.
void WorldImpl::moveKinematic(BodyCore& b, glm::vec3 position, glm::quat rotation) {
    b.objPos = position;
    b.objRot = rotation;
    b.targetStep = stats.steps + 1;
    ++stats.kinematicTargets;
    teleport(b);
}

// Tells whether a material can give a result other than the defaults when it meets a default one.
// Two frictions of 0.6 stay 0.6 under Average, Minimum and Maximum, but Multiply gives 0.36, so
// that mode counts too. The bounce mode does not matter here, since two zeros combine to zero in
// all four modes. Bullet makes the callback when either object of a pair has the flag, so a
// default collider need not carry it for its partner.
bool needsMaterialCallback(const PhysicsMaterial& m) {
    constexpr PhysicsMaterial plain;
    return m.staticFriction != plain.staticFriction || m.dynamicFriction != plain.dynamicFriction ||
           m.bounciness != plain.bounciness || m.frictionCombine == CombineMode::Multiply;
}

// Changes this one bit and keeps the other collision flags, such as static and kinematic.
void WorldImpl::setMaterialCallback(btCollisionObject& o, bool needed) {
    const int flags = o.getCollisionFlags();
    const int wanted = needed ? flags | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK
                              : flags & ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (wanted != flags) o.setCollisionFlags(wanted);
}

// The flag belongs to the whole Bullet object, so one child with a special material is enough to
// set it for a body of several colliders.
void WorldImpl::updateMaterialFlags(BodyCore& b) {
    bool needed = false;
    if (b.carrier.sole) {
        needed = needsMaterialCallback(b.carrier.sole->owner->material);
    } else {
        for (const ColliderCore* c : b.children) needed = needed || needsMaterialCallback(c->owner->material);
    }
    setMaterialCallback(*b.body, needed);
    // Riders are triggers and push nothing: their contacts have no friction or bounce to combine.
}

// Brings scene changes into Bullet. Terrains are checked first because their staleness is judged
// by a heights version, not by the transform log, and would be missed by the early return. Logged
// writes are then handled object by object, with changes of parent settled before poses are read;
// if the log cannot supply the writes, syncAll() compares everything.
void WorldImpl::syncIfNeeded() {
    checkTerrains();
    if (Transform::writeLogEnd() == writeCursor_) return;
    // The old serial is kept so that the loop below can tell which parents changed after the
    // previous sync.
    const std::uint64_t since = syncedSerial_;
    syncedSerial_ = Transform::writeSerial();
    ++stats.transformSyncs;
    writtenScratch_.clear();
    const bool logged =
        Transform::readWrites(writeCursor_, [this](SceneObject& o) { writtenScratch_.push_back(&o); });
    if (!logged) {
        ++stats.fullTransformSyncs;
        syncAll();
        return;
    }
    // A new parent may bring colliders under a body or take them away, and bodies under or out from
    // under another body, all the way down.
    for (SceneObject* o : writtenScratch_) {
        if (o->transform.parentSerial() <= since) continue;
        reattachBelow(*o);
        bodyScratch_.clear();
        o->getAllInChildren<RigidBody>(bodyScratch_);
        for (RigidBody* r : bodyScratch_)
            if (r->core_->world == this) updateNested(*r->core_);
    }
    syncWritten();
}

void WorldImpl::checkTerrains() {
    for (std::size_t i = 0; i < terrains_.size(); ++i) {
        ColliderCore& c = *terrains_[i];
        const Terrain* terrain = static_cast<const TerrainCollider&>(*c.owner).terrain();
        // Heights count as stale when their version differs from the one the collider holds. A
        // collider that is out of the world is also tried again once its terrain has heights.
        const bool stale =
            terrain && !terrain->heights().empty() && terrain->heightsVersion() != c.terrainVersion;
        if (stale || (c.placement == P::Out && terrain && !terrain->heights().empty())) colliderChanged(c);
    }
}

// Moving an object moves what hangs below it, so the whole subtree is marked. When a parent and
// its child were both written the child is reached twice, but the epoch marks queue it once.
void WorldImpl::markBelow(const SceneObject& o) {
    for (const auto& component : o.components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            markCollider(*c->core_);
        } else if (auto* r = dynamic_cast<RigidBody*>(component.get())) {
            markBody(*r->core_);
        }
    }
    for (const SceneObject* child : o.children()) markBelow(*child);
}

void WorldImpl::markCollider(ColliderCore& c) {
    if (c.world != this || c.markedInSync == syncEpoch_) return;
    c.markedInSync = syncEpoch_;
    switch (c.placement) {
        // Colliders attached to a body are handled by syncBody(), which walks both its children
        // and its riders.
        case P::Child:
        case P::Rider:
            markBody(*c.body);
            break;
        case P::Static:
            dirtyColliders_.push_back(&c);
            break;
        case P::Out:
            // Of the colliders outside the world, only those kept out by a bad transform can be
            // helped by a new one.
            if (c.reportedBadTransform) dirtyColliders_.push_back(&c);
            break;
    }
}

void WorldImpl::markBody(BodyCore& b) {
    if (b.world != this || b.markedInSync == syncEpoch_) return;
    // Its kinematic target for the coming step already placed it.
    if (b.targetStep == stats.steps + 1 && b.kinematic) return;
    b.markedInSync = syncEpoch_;
    dirtyBodies_.push_back(&b);
}

void WorldImpl::syncWritten() {
    // A new epoch makes the marks of earlier syncs invalid without a pass to reset them.
    const std::uint64_t sync = ++syncEpoch_;
    dirtyBodies_.clear();
    dirtyColliders_.clear();
    for (const SceneObject* o : writtenScratch_) markBelow(*o);
    stats.transformReads += dirtyBodies_.size() + dirtyColliders_.size();
    // Bodies go before static colliders. The world is tested again because syncing one body may
    // take a later one out.
    for (std::size_t i = 0; i < dirtyBodies_.size(); ++i)
        if (dirtyBodies_[i]->world == this) syncBody(*dirtyBodies_[i]);
    // Placing one collider again can take another out (a body's shape rebuilt): look at each as it is now.
    syncStatics(dirtyColliders_, sync);
}

// The fallback when the written objects are not known. Nesting and the body each collider belongs
// to are worked out afresh, since a change of parent could have happened anywhere.
void WorldImpl::syncAll() {
    const std::uint64_t sync = ++syncEpoch_;
    stats.transformReads += bodies_.size() + colliders_.size();
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        updateNested(*bodies_[i]);
        syncBody(*bodies_[i]);
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderCore& c = *colliders_[i];
        if (c.placement != P::Out && !c.removing && findBodyFor(c) != c.body) {
            unplace(c);
            place(c);
        }
    }
    syncStatics(colliders_, sync);
}

// Moves static colliders in place, and tries again those that a bad transform kept out. The sync
// number stamped on the moved ones lets the contact pass below recognise them without a search.
void WorldImpl::syncStatics(std::span<ColliderCore* const> colliders, std::uint64_t sync) {
    bool staticsMoved = false;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderCore& c = *colliders[i];
        if (c.world != this) continue;
        if (c.placement == P::Static) {
            if (syncStatic(c)) {
                c.movedInSync = sync;
                staticsMoved = true;
            }
        } else if (c.placement == P::Out && c.reportedBadTransform) {
            place(c);
        }
    }
    if (!staticsMoved) return;
    // Whatever sleeps on a static collider that moved must wake, or it would hang in the air. One pass
    // over the contacts covers every moved collider (a world recentre moves them all).
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const Carrier* c0 = carrierOf(m->getBody0());
        const Carrier* c1 = carrierOf(m->getBody1());
        const bool moved0 = c0 && c0->collider && c0->collider->movedInSync == sync;
        const bool moved1 = c1 && c1->collider && c1->collider->movedInSync == sync;
        // Only a dynamic partner is woken; static and kinematic objects do not sleep on anything.
        if (moved0 && !m->getBody1()->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(m->getBody1())->activate(true);
        if (moved1 && !m->getBody0()->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(m->getBody0())->activate(true);
    }
}

// Compares the body and its colliders with the scene and does the least that fits: nothing, a
// teleport, or a rebuild of the shape when a collider's size or place within the body changed.
// Colliders with a new parent are placed again at the end.
void WorldImpl::syncBody(BodyCore& b) {
    SceneObject& o = b.owner->object();
    const HandleId parent = parentIdOf(o);
    if (!(parent == b.parentId)) {
        b.parentId = parent;
        updateNested(b);
    }
    const glm::vec3 pos = o.transform.position();
    const glm::quat rot = o.transform.rotation();
    const glm::vec3 scale = o.transform.lossyScale();
    // The stored pose is left untouched, so the next finite transform is compared with the last
    // good one. The flag limits the warning to one per spell of bad values.
    if (!finite(pos) || !finite(rot) || !finite(scale)) {
        if (!b.reportedBadTransform)
            logWarning("RigidBody on '" + o.name + "' has a non-finite transform; it stays where it was");
        b.reportedBadTransform = true;
        return;
    }
    b.reportedBadTransform = false;
    const bool moved = pos != b.objPos || rot != b.objRot;
    const bool scaled = scale != b.objScale;
    b.objPos = pos;
    b.objRot = rot;
    b.objScale = scale;

    bool layout = false;
    std::size_t moving = 0;  // colliders that changed parent: placed again below
    auto check = [&](ColliderCore& c) {
        const SceneObject& co = c.owner->object();
        // A collider on the body's own object cannot shift against the body by moving, so only a
        // change of scale matters.
        if (&co == &o) {
            if (scaled) {
                c.objPos = pos;
                c.objRot = rot;
                c.objScale = scale;
                updateDimensions(c);
                layout = true;
            }
            return;
        }
        // Set aside and not placed here, because placing could change the very lists being walked.
        if (!(parentIdOf(co) == c.parentId)) {
            if (moving == 0) orderScratch_.clear();
            orderScratch_.push_back(&c);
            ++moving;
            return;
        }
        const glm::vec3 cscale = co.transform.lossyScale();
        c.objPos = co.transform.position();
        c.objRot = co.transform.rotation();
        const bool childScaled = cscale != c.objScale;
        c.objScale = cscale;
        if (childScaled) updateDimensions(c);
        // A collider carried along with its body keeps its pose within it, and only a differing
        // pose asks for a rebuild.
        const btTransform before = c.inBody;
        updateInBody(c);
        if (!(before == c.inBody)) layout = true;
    };
    for (ColliderCore* c : b.children) check(*c);
    for (ColliderCore* c : b.riders) check(*c);

    if (layout) {
        rebuildBodyShape(b);
    } else if (moved) {
        teleport(b);
    }
    for (std::size_t i = 0; i < moving; ++i) {
        ColliderCore& c = *orderScratch_[i];
        unplace(c);
        place(c);
    }
}

// Returns true only when the collider was moved in place, which is what makes syncStatics() look
// for sleepers to wake. An unchanged collider, or one taken out and placed again, gives false.
bool WorldImpl::syncStatic(ColliderCore& c) {
    const SceneObject& o = c.owner->object();
    if (!(parentIdOf(o) == c.parentId)) {
        // Re-parented: it may have come under a body.
        unplace(c);
        place(c);
        return false;
    }
    const glm::vec3 pos = o.transform.position();
    const glm::quat rot = o.transform.rotation();
    const glm::vec3 scale = o.transform.lossyScale();
    if (pos == c.objPos && rot == c.objRot && scale == c.objScale) return false;
    if (!finite(pos) || !finite(rot) || !finite(scale) || scale.x == 0.0f || scale.y == 0.0f ||
        scale.z == 0.0f) {
        unplace(c);
        place(c);  // logs and stays out until the transform is usable again
        return false;
    }
    const bool scaled = scale != c.objScale;
    c.objPos = pos;
    c.objRot = rot;
    c.objScale = scale;
    if (scaled) updateDimensions(c);
    // Comes after the stored pose and scale are updated, since colliderWorldTransform() is given
    // nothing but c.
    c.object->setWorldTransform(colliderWorldTransform(c));
    // Setting the transform does not refresh the broadphase; with the old box, contacts would
    // still be looked for at the old place.
    world.updateSingleAabb(c.object.get());
    return true;
}

// Copies Bullet's poses to the scene and marks these writes as already seen. Kinematic bodies are
// skipped because the scene drives them, and so are bodies asleep both before and after the step.
void WorldImpl::writeBack() {
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        BodyCore& b = *bodies_[i];
        btRigidBody& body = *b.body;
        if (b.kinematic || (!b.activeBeforeStep && !body.isActive())) continue;
        // Bullet's body pose is the object's pose times b.frame, so the inverse leads back. With a
        // frame offset of (0,1,0), no rotation and the body at (0,5,0), the object goes to
        // (0,4,0).
        const btTransform t = body.getWorldTransform() * b.frame.inverse();
        const glm::vec3 pos = toGame(t.getOrigin());
        const glm::quat rot = toGame(t.getRotation());
        SceneObject& o = *b.object;
        if (!finite(pos) || !finite(rot)) {
            logError("RigidBody on '" + o.name + "' left the simulation's range; it is put back at rest");
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            // objPos and objRot have not been overwritten yet, so the body returns to its last
            // good pose.
            teleport(b);
            continue;
        }
        // Keep what the transform reports, so the next sync sees no move of its own making.
        if (o.parent()) {
            o.transform.setPositionAndRotation(pos, rot);
            // Read back and not copied from pos: passing through the parent's transform can round
            // the value, and syncBody() compares exactly.
            b.objPos = o.transform.position();
            b.objRot = o.transform.rotation();
        } else {
            o.transform.setLocalPosition(pos);
            o.transform.setLocalRotation(rot);
            b.objPos = o.transform.localPosition();
            b.objRot = o.transform.localRotation();
        }
        if (!b.riders.empty()) placeRiders(b);
    }
    // Bodies below a moved body were carried along by their parent: they follow before anything looks.
    if (nestedBodies_ > 0)
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i]->nested) syncBody(*bodies_[i]);
    // The poses just written are Bullet's own: the next sync need not read them back.
    Transform::skipWrites(writeCursor_);
    // Moves on together with the log cursor, or a change of parent handled before this step could
    // look new at the next sync.
    syncedSerial_ = Transform::writeSerial();
}

}  // namespace precinct::physics_detail
