// Components joining and leaving the world, and collider-pair ignores.
#include <algorithm>

#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

// Removes in constant time by moving the last item into the gap, so the list's order is not kept.
// Taking B out of A, B, C, D gives A, D, C, with D's index now 1. An item whose index does not
// lead back to itself is left alone.
template <class T>
void swapRemove(std::vector<T*>& list, T& item) {
    const int i = item.registryIndex;
    if (i < 0 || i >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(i)] != &item) return;
    list[static_cast<std::size_t>(i)] = list.back();
    list[static_cast<std::size_t>(i)]->registryIndex = i;
    list.pop_back();
    // Has to come last: when the item is itself the last one, the line that renumbers the moved
    // item has just written to it.
    item.registryIndex = -1;
}

}  // namespace

void WorldImpl::addCollider(ColliderCore& c) {
    if (c.world == this) {
        // A collider added again while its removal is still running only leaves a note, which
        // removeCollider acts on once it has finished.
        if (c.removing) c.readd = true;
        return;
    }
    if (c.world) return;  // registered with another engine's world: not ours to take
    c.world = this;
    c.order = c.owner->creationOrder();
    c.registryIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    if (c.owner->shape() == ColliderShape::Terrain) terrains_.push_back(&c);
    place(c);
}

void WorldImpl::removeCollider(ColliderCore& c, bool deliverExits) {
    if (c.world != this || c.removing) return;
    // From here until it is cleared, a nested removal or change of the same collider returns
    // early.
    c.removing = true;
    // Pairs end while the collider is still placed and registered.
    endPairsOf(c, !deliverExits);
    unplace(c);
    swapRemove(colliders_, c);
    std::erase(terrains_, &c);
    // Must be cleared before the possible re-add below, because addCollider returns at once for a
    // collider that already belongs to this world.
    c.world = nullptr;
    c.removing = false;
    if (c.readd) {
        c.readd = false;
        addCollider(c);
    }
}

// Applies an edited collider in one of three ways: taken out when its shape is no longer valid,
// placed anew when its kind or geometry needs it, or resized where it is.
void WorldImpl::colliderChanged(ColliderCore& c) {
    if (c.world != this || c.removing) return;
    using P = ColliderCore::Placement;
    const Collider& col = *c.owner;
    if (!col.hasValidShape()) {
        if (c.placement != P::Out) {
            endPairsOf(c, false);
            unplace(c);
        }
        place(c);  // logs why it stays out
        return;
    }
    // Meshes and terrain are rebuilt for every change, as is a collider that was out or has
    // switched between solid and trigger. The other shapes keep their placement.
    const bool rebuild = c.placement == P::Out || c.trigger != col.isTrigger() ||
                         col.shape() == ColliderShape::Mesh || col.shape() == ColliderShape::Terrain;
    if (rebuild) {
        // A trigger switch keeps the pair's identity; the next step reports the change of kind as an
        // exit of the old kind and an enter of the new one.
        unplace(c);
        place(c);
        return;
    }
    updateDimensions(c);
    // Contact points remember where they were on the old shape: start the pairs afresh.
    btCollisionObject* carrier = c.placement == P::Child ? c.body->body.get() : c.object.get();
    if (carrier->getBroadphaseHandle()) {
        // A sleeping body would not notice that the static collider under it has changed size.
        if (c.placement == P::Static) wakeBodiesTouching(*carrier);
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(carrier->getBroadphaseHandle(),
                                                                  &dispatcher);
    }
    // A child has no collision object to move, so its change has to go through the body's combined
    // shape.
    if (c.placement == P::Child) {
        updateInBody(c);
        rebuildBodyShape(*c.body);
        return;
    }
    if (c.placement == P::Rider) updateInBody(c);
    // The pose is set before the bounds are refreshed, because the bounds are computed from both
    // pose and size.
    c.object->setWorldTransform(colliderWorldTransform(c));
    world.updateSingleAabb(c.object.get());
}

void WorldImpl::colliderDestroyed(const Collider& col) {
    ColliderCore& c = *col.core_;
    // The count spares a search of the whole table for colliders that were never in an ignored
    // pair.
    if (c.ignoreCount == 0) return;
    // Entries hold plain pointers to both cores, so they have to go with the collider. The
    // partner's count drops too, which keeps it equal to the number of entries that name it.
    std::erase_if(ignored_, [&](const IgnoredPair& p) {
        if (p.loCore != &c && p.hiCore != &c) return false;
        ColliderCore* other = p.loCore == &c ? p.hiCore : p.loCore;
        --other->ignoreCount;
        return true;
    });
    c.ignoreCount = 0;
}

void WorldImpl::setIgnored(const Collider& ca, const Collider& cb, bool ignore) {
    ColliderCore* a = ca.core_.get();
    ColliderCore* b = cb.core_.get();
    if (a == b) return;
    // The older collider always comes first, so both argument orders find the same entry: creation
    // orders 7 and 3 give the key (3, 7) either way. The table stays sorted by that key for the
    // binary search.
    if (ca.creationOrder() > cb.creationOrder()) std::swap(a, b);
    const std::uint64_t lo = a->owner->creationOrder(), hi = b->owner->creationOrder();
    auto it = std::lower_bound(ignored_.begin(), ignored_.end(), std::pair{lo, hi},
                               [](const IgnoredPair& p, std::pair<std::uint64_t, std::uint64_t> key) {
                                   return p.lo != key.first ? p.lo < key.first : p.hi < key.second;
                               });
    const bool present = it != ignored_.end() && it->lo == lo && it->hi == hi;
    // Setting the state a pair already has changes nothing, so the counts cannot drift.
    if (ignore == present) return;
    if (!ignore) {
        ignored_.erase(it);
        --a->ignoreCount;
        --b->ignoreCount;
        return;
    }
    // Checked before the insert, while a full table still shows that it is about to reallocate.
    if (ignored_.size() == ignored_.capacity()) ++stats.ignoreTableGrowths;
    ignored_.insert(it, IgnoredPair{lo, hi, a, b});
    ++a->ignoreCount;
    ++b->ignoreCount;
    a->ignoreWorld = this;
    b->ignoreWorld = this;
    endPair(*a, *b);
    // Drop the contacts the two already had, so nothing keeps pushing them apart.
    auto clean = [&](const ColliderCore& c) {
        btCollisionObject* o =
            c.placement == ColliderCore::Placement::Child ? c.body->body.get() : c.object.get();
        if (c.placement != ColliderCore::Placement::Out && o && o->getBroadphaseHandle())
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
    };
    clean(*a);
    clean(*b);
}

void WorldImpl::addBody(BodyCore& b) {
    if (b.world) return;
    RigidBody& owner = *b.owner;
    b.world = this;
    b.object = &owner.object();
    b.registryIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    // removeBody keeps the Bullet body, so one that joins again reuses it. The mass of 1 and the
    // empty shape are starting values.
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &b.empty, btVector3(0, 0, 0));
        b.body = makeBody(info);
        b.body->setUserPointer(&b.carrier);
        b.body->setSleepingThresholds(0.1f, 0.1f);
    }
    const Transform& t = owner.object().transform;
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (finite(pos) && finite(rot)) {
        b.objPos = pos;
        b.objRot = rot;
    } else {
        logWarning("RigidBody on '" + owner.object().name +
                   "' has a non-finite transform; it stays where it was");
        b.reportedBadTransform = true;
    }
    b.objScale = t.lossyScale();
    b.parentId = owner.object().parent() ? owner.object().parent()->handleId() : HandleId{};
    // Has to precede the velocity code below, which relies on b.kinematic being up to date.
    applyBodySettings(b);
    world.addRigidBody(b.body.get(), kMovingGroup, kStaticGroup | kMovingGroup);
    b.inWorld = true;
    // Hands over the velocities stored on the component, including those removeBody saved, so
    // leaving and rejoining does not stop a moving body.
    if (!b.kinematic) {
        b.body->setLinearVelocity(toBullet(owner.velocity_));
        b.body->setAngularVelocity(owner.freezeRotation_ ? btVector3(0, 0, 0)
                                                         : toBullet(owner.angularVelocity_));
    }
    // Colliders further down may have been static or part of a body higher up, and can now belong
    // to this one.
    reattachBelow(owner.object());
    rebuildBodyShape(b);
    bodyScratch_.clear();
    owner.object().getAllInChildren<RigidBody>(bodyScratch_);
    // Bodies below this one have gained an ancestor body, so their nested state is worked out
    // again.
    for (RigidBody* r : bodyScratch_)
        if (r->core_->world == this) updateNested(*r->core_);
    linkWaitingJoints();
}

void WorldImpl::removeBody(BodyCore& b) {
    if (b.world != this) return;
    RigidBody& owner = *b.owner;
    // Joints let go before the body leaves the world, since Bullet constraints refer to their
    // bodies directly.
    unlinkJointsOf(b);
    if (!b.kinematic) {
        owner.velocity_ = toGame(b.body->getLinearVelocity());
        owner.angularVelocity_ = toGame(b.body->getAngularVelocity());
    }
    world.removeRigidBody(b.body.get());
    b.inWorld = false;
    if (b.nested) --nestedBodies_;
    b.nested = false;
    swapRemove(bodies_, b);
    // Cleared before the bodies below are checked, because updateNested counts an ancestor only
    // while it is registered here.
    b.world = nullptr;
    // Its colliders join the next body up, or become static.
    orderScratch_.clear();
    // The colliders are copied out first, so the walk does not depend on lists that unplacing may
    // change.
    orderScratch_.insert(orderScratch_.end(), b.children.begin(), b.children.end());
    orderScratch_.insert(orderScratch_.end(), b.riders.begin(), b.riders.end());
    // Every collider leaves before the first is placed again, and in between the body goes back to
    // its empty shape, so it no longer points to the combined one.
    for (ColliderCore* c : orderScratch_) unplace(*c);
    b.body->setCollisionShape(&b.empty);
    for (std::size_t i = 0; i < orderScratch_.size(); ++i) place(*orderScratch_[i]);
    bodyScratch_.clear();
    owner.object().getAllInChildren<RigidBody>(bodyScratch_);
    for (RigidBody* r : bodyScratch_)
        if (r->core_->world == this) updateNested(*r->core_);
}

void WorldImpl::bodySettingsChanged(BodyCore& b) {
    if (b.world != this) return;
    const bool wasKinematic = b.kinematic;
    applyBodySettings(b);
    // Only a switch between kinematic and simulated needs the work below; other settings are
    // already applied.
    if (wasKinematic == b.kinematic) return;
    // Meshes turn into hulls when the body starts simulating, and back when it stops.
    orderScratch_.clear();
    for (ColliderCore* c : b.children)
        if (c->owner->shape() == ColliderShape::Mesh) orderScratch_.push_back(c);
    for (ColliderCore* c : orderScratch_) {
        unplace(*c);
        place(*c);
    }
    teleport(b);
}

void WorldImpl::reattachBelow(SceneObject& root) {
    colliderScratch_.clear();
    root.getAllInChildren<Collider>(colliderScratch_);
    for (Collider* col : colliderScratch_) {
        ColliderCore& c = *col->core_;
        if (c.world != this || c.removing) continue;
        // A collider that would end up on the same body is left alone and keeps its contacts. One
        // that is out is always tried again.
        if (c.placement != ColliderCore::Placement::Out && findBodyFor(c) == c.body) continue;
        unplace(c);
        place(c);
    }
}

void WorldImpl::updateNested(BodyCore& b) {
    bool nested = false;
    // Climbs until it meets an ancestor body registered in this world. Bodies that are not
    // registered here are passed over, and the climb goes on above them.
    for (const SceneObject* o = b.owner->object().parent(); o && !nested; o = o->parent())
        if (const RigidBody* r = o->get<RigidBody>()) nested = r->core_->world == this;
    // The total moves only when the state changes, so repeated calls do not count a body twice.
    if (nested != b.nested) nestedBodies_ += nested ? 1 : -1;
    b.nested = nested;
}

}  // namespace precinct::physics_detail
