// Trigger and contact callbacks: the pairs touching after a step, compared with the step before.
#include <algorithm>

#include "platform/physics/collider.h"
#include "platform/physics/contact.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

// An event stores this pointer when it is queued, so delivery goes to the body object of that
// moment even if a callback changes the collider afterwards.
SceneObject* bodyObjectOf(const ColliderCore& c) {
    return c.bodyObject;
}

}  // namespace

// Orders by lower collider, then higher collider, then solid before trigger: (3,7,solid) <
// (3,7,trigger) < (4,5,solid). Two records of which neither is less are the same pair of the same
// kind; finishPairs and queueStepEvents both rely on that.
bool WorldImpl::recordLess(const PairRecord& x, const PairRecord& y) {
    if (x.lo != y.lo) return x.lo < y.lo;
    if (x.hi != y.hi) return x.hi < y.hi;
    return x.trigger < y.trigger;
}

// Runs right after the narrow phase of the pair, so the manifolds are current. Two sleepers skip
// the narrow phase but keep their algorithm, so their old manifolds are collected again and the
// pair stays instead of ending.
void WorldImpl::collectPair(btBroadphasePair& pair) {
    if (!collecting_ || !pair.m_algorithm) return;
    // getAllContactManifolds appends, so the scratch array must be emptied first; resize(0) does
    // that and keeps the storage.
    manifoldScratch_.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifoldScratch_);
    for (int i = 0; i < manifoldScratch_.size(); ++i) collectManifold(*manifoldScratch_[i]);
}

// Turns one manifold into pending records. When either side has several colliders, each point has
// to be resolved through its child index, and one manifold may then yield several records.
void WorldImpl::collectManifold(const btPersistentManifold& m) {
    const int points = m.getNumContacts();
    if (points == 0) return;
    const Carrier* c0 = carrierOf(m.getBody0());
    const Carrier* c1 = carrierOf(m.getBody1());
    if (!c0 || !c1) return;
    // Most manifolds join two single colliders: resolve them once, not per point. Their rules need
    // no second look: the near callback checked the pair just now, and nothing changes them in a step.
    ColliderCore* sole0 = soleCollider(*c0);
    ColliderCore* sole1 = soleCollider(*c1);
    if (sole0 && sole1) {
        collectSolePair(m, *sole0, *sole1);
        return;
    }
    // Records from here on belong to this manifold, which keeps the search below short. The same
    // pair found in another manifold gets a second record, and finishPairs folds the two.
    const std::size_t first = pending_.size();
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        ColliderCore* x = colliderAt(m.getBody0(), p.m_index0);
        ColliderCore* y = colliderAt(m.getBody1(), p.m_index1);
        if (!x || !y) continue;
        const bool trigger = x->trigger || y->trigger;
        // Bullet keeps points whose surfaces are still slightly apart. Triggers need a distance of
        // zero or less, while solid pairs are given the slop.
        if (p.getDistance() > (trigger ? btScalar(0) : kContactSlop)) continue;
        // The near callback judged only the two carriers here, so the rules for these particular
        // colliders are still to be asked.
        if (!pairAllowed(*x, *y)) continue;
        // The collider with the smaller order becomes `a`, so a pair has one key whichever way
        // round Bullet reports it.
        const bool xFirst = x->order < y->order;
        ColliderCore* a = xFirst ? x : y;
        ColliderCore* b = xFirst ? y : x;
        PairRecord* r = nullptr;
        for (std::size_t k = first; k < pending_.size(); ++k)
            if (pending_[k].a == a && pending_[k].b == b) r = &pending_[k];
        if (!r) r = addPending(*a, *b, trigger);
        if (r) addPoint(pendingContacts_[static_cast<std::size_t>(r->contact)], p, xFirst);
    }
}

// Sorts the pending records and compacts them in place, so each key is left once, as the merge in
// queueStepEvents needs. With sorted keys A, A, B the second A adds its points to the first, B
// moves to slot 1 and the size becomes 2. The contact set of a folded record stays unused in
// pendingContacts_, so the indices in the other records remain valid.
void WorldImpl::finishPairs() {
    sortPending();
    // A pair can span several manifolds (compound children against a mesh): fold them together.
    std::size_t out = 0;
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // In a sorted list the previous record fails to be less only when both keys are equal.
        if (out > 0 && !recordLess(pending_[out - 1], pending_[i])) {
            ContactSet& into = pendingContacts_[static_cast<std::size_t>(pending_[out - 1].contact)];
            const ContactSet& from = pendingContacts_[static_cast<std::size_t>(pending_[i].contact)];
            for (int k = 0; k < from.pointCount && into.pointCount < kMaxPointsPerContact; ++k)
                into.points[static_cast<std::size_t>(into.pointCount++)] =
                    from.points[static_cast<std::size_t>(k)];
            continue;
        }
        if (out != i) pending_[out] = pending_[i];
        ++out;
    }
    pending_.resize(out);
}

// foundOrder_ holds the keys as they were found and sortOrder_ the permutation that sorts them.
// Pairs found with lo 5, 2, 9 give the permutation 1, 0, 2; if the next step finds the same keys
// in the same order, it is applied again without sorting. The two must be rebuilt together.
void WorldImpl::sortPending() {
    // Touching pairs change little from one step to the next, and Bullet keeps its manifolds in the
    // same order meanwhile: when the pairs were found in the same order as last step, last step's
    // sorting order holds again.
    const std::size_t n = pending_.size();
    bool same = n == foundOrder_.size();
    for (std::size_t i = 0; same && i < n; ++i)
        same = foundOrder_[i].lo == pending_[i].lo && foundOrder_[i].hi == pending_[i].hi &&
               foundOrder_[i].trigger == pending_[i].trigger;
    if (!same) {
        foundOrder_.clear();
        sortOrder_.clear();
        for (std::size_t i = 0; i < n; ++i) {
            foundOrder_.push_back({pending_[i].lo, pending_[i].hi, pending_[i].trigger});
            sortOrder_.push_back(static_cast<int>(i));
        }
        std::sort(sortOrder_.begin(), sortOrder_.end(), [this](int x, int y) {
            return recordLess(pending_[static_cast<std::size_t>(x)], pending_[static_cast<std::size_t>(y)]);
        });
    }
    // The permutation is applied by copying into a second buffer; the swap then lets both buffers
    // keep their capacity for later steps.
    sorted_.clear();
    for (int i : sortOrder_) sorted_.push_back(pending_[static_cast<std::size_t>(i)]);
    pending_.swap(sorted_);
}

void WorldImpl::collectSolePair(const btPersistentManifold& m, ColliderCore& x, ColliderCore& y) {
    // Every point joins the same two colliders: one record, made at the first touching point.
    const bool trigger = x.trigger || y.trigger;
    const btScalar touching = trigger ? btScalar(0) : kContactSlop;
    const bool xFirst = x.order < y.order;
    ContactSet* contact = nullptr;
    const int points = m.getNumContacts();
    for (int j = 0; j < points; ++j) {
        const btManifoldPoint& p = m.getContactPoint(j);
        if (p.getDistance() > touching) continue;
        if (!contact) {
            // addPending expects the collider with the smaller order first.
            PairRecord* r = xFirst ? addPending(x, y, trigger) : addPending(y, x, trigger);
            // The limit is reached, and leaving now counts the lost pair once for this manifold
            // instead of once per touching point.
            if (!r) return;
            contact = &pendingContacts_[static_cast<std::size_t>(r->contact)];
        }
        addPoint(*contact, p, xFirst);
    }
}

// Creates a record and its contact set together, linked by index, because both vectors are later
// swapped as a whole. The caller passes the colliders in ascending `order`. Returns null at the
// limit, which also keeps the vectors within the capacity reserved in the constructor.
WorldImpl::PairRecord* WorldImpl::addPending(ColliderCore& a, ColliderCore& b, bool trigger) {
    if (pending_.size() >= static_cast<std::size_t>(PhysicsWorld::kMaxTouchingPairs)) {
        ++stats.droppedPairs;
        return nullptr;
    }
    PairRecord& added = pending_.emplace_back();
    added.lo = a.order;
    added.hi = b.order;
    added.a = &a;
    added.b = &b;
    added.trigger = trigger;
    added.contact = static_cast<int>(pendingContacts_.size());
    ContactSet& contact = pendingContacts_.emplace_back();
    const glm::vec3 va = a.body ? a.body->preStepVelocity : glm::vec3(0.0f);
    const glm::vec3 vb = b.body ? b.body->preStepVelocity : glm::vec3(0.0f);
    // Velocity of `b` as seen from `a`: if `a` has a preStepVelocity of (3,0,0) and `b` has no
    // body, this is (-3,0,0). deliver negates it for the other side.
    contact.relativeVelocity = vb - va;
    return &added;
}

// Points beyond kMaxPointsPerContact are dropped without being counted. A negative separation
// means the surfaces overlap.
void WorldImpl::addPoint(ContactSet& contact, const btManifoldPoint& p, bool body0First) {
    if (contact.pointCount >= kMaxPointsPerContact) return;
    // Bullet's normal points from body 1 towards body 0; a record sees it from `a`.
    const btVector3 n = body0First ? p.m_normalWorldOnB : -p.m_normalWorldOnB;
    ContactPoint& cp = contact.points[static_cast<std::size_t>(contact.pointCount++)];
    // Bullet gives one point on each surface, and the game gets the middle: heights 0.02 and 0
    // become 0.01.
    cp.point = toGame((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * btScalar(0.5));
    cp.normal = toGame(n);
    cp.separation = p.getDistance();
}

// Past the capacity the event is counted and lost, so the vector never grows beyond what the
// constructor reserved.
void WorldImpl::appendEvent(const Event& e) {
    if (events_.size() >= eventCapacity_) {
        ++stats.droppedEvents;
        return;
    }
    events_.push_back(e);
}

// Merges two sorted lists, last step's committed_ and this step's pending_. With committed A, B
// and pending B, C it queues Exit A, Stay B, Enter C. It needs the output of finishPairs and must
// come before dispatchEvents, because `record` is an index into pending_ that deliver looks up in
// committed_ after the swap below.
void WorldImpl::queueStepEvents() {
    std::size_t i = 0, j = 0;
    auto exitOf = [&](const PairRecord& r) {
        appendEvent(
            {EventKind::Exit, r.trigger, false, -1, r.a, r.b, bodyObjectOf(*r.a), bodyObjectOf(*r.b)});
    };
    while (i < committed_.size() || j < pending_.size()) {
        // endPairsOf or endPair has already ended this pair, so it gets no second exit; if it
        // still touches, it enters anew.
        if (i < committed_.size() && committed_[i].dead) {
            ++i;
            continue;
        }
        // A pair that changed kind (a trigger switched) ends as the old kind before it starts as the new.
        const bool samePair = i < committed_.size() && j < pending_.size() &&
                              committed_[i].lo == pending_[j].lo && committed_[i].hi == pending_[j].hi;
        // The old record ends when nothing new is left, when it sorts before the next new one, or
        // when the pair changed kind. In the last case `j` stays put, and the next round starts
        // the new kind as Enter.
        if (j >= pending_.size() ||
            (i < committed_.size() && (samePair ? committed_[i].trigger != pending_[j].trigger
                                                : recordLess(committed_[i], pending_[j])))) {
            exitOf(committed_[i++]);
            continue;
        }
        PairRecord& r = pending_[j];
        const bool stay = samePair;
        if (stay) ++i;
        // Remembers the slot so endPairsOf can find the waiting event; an event about to be
        // dropped has no slot.
        if (events_.size() < eventCapacity_) r.event = static_cast<int>(events_.size());
        appendEvent({stay ? EventKind::Stay : EventKind::Enter, r.trigger, false, static_cast<int>(j), r.a,
                     r.b, bodyObjectOf(*r.a), bodyObjectOf(*r.b)});
        ++j;
    }
    // Records and contact sets must be swapped together, since `contact` indexes the set vector
    // that goes with the records.
    committed_.swap(pending_);
    committedContacts_.swap(pendingContacts_);
}

// Delivers queued events in order, including those that callbacks append meanwhile. A nested call
// returns at once, which keeps one loop in charge of the cursor.
void WorldImpl::dispatchEvents() {
    if (dispatching_) return;  // the running loop reaches what was appended
    dispatching_ = true;
    while (eventCursor_ < events_.size()) {
        // Copied because a callback may change or append to events_. The cursor moves on before
        // delivery, so an index at or above it means an event that has not begun.
        const Event e = events_[eventCursor_++];
        if (e.cancelled) continue;
        deliver(e, *e.a, *e.b, true);
        deliver(e, *e.b, *e.a, false);
    }
    events_.clear();
    eventCursor_ = 0;
    // The slots are gone, so an old index must not be taken for a waiting event later.
    for (PairRecord& r : committed_) r.event = -1;
    dispatching_ = false;
}

// Tells one side of the pair. The stored contact is seen from `a`, so for `b` the normals and the
// relative velocity are negated. Triggers get only the other collider.
void WorldImpl::deliver(const Event& e, ColliderCore& self, ColliderCore& other, bool selfIsA) {
    if (!listens(self)) return;
    Collider& me = *self.owner;
    Collider& them = *other.owner;
    Contact contact;
    // contact.points is only a span over this array or over committedContacts_, so a callback that
    // wants the points later has to copy them.
    std::array<ContactPoint, kMaxPointsPerContact> flipped;
    if (!e.trigger) {
        contact.collider = &them;
        contact.thisCollider = &me;
        contact.body = other.body ? other.body->owner : nullptr;
        // An exit has record -1 and arrives without points or relative velocity.
        if (e.record >= 0) {
            const PairRecord& r = committed_[static_cast<std::size_t>(e.record)];
            const ContactSet& set = committedContacts_[static_cast<std::size_t>(r.contact)];
            const auto count = static_cast<std::size_t>(set.pointCount);
            contact.relativeVelocity = selfIsA ? set.relativeVelocity : -set.relativeVelocity;
            if (selfIsA) {
                contact.points = std::span<const ContactPoint>(set.points.data(), count);
            } else {
                for (std::size_t k = 0; k < count; ++k) {
                    flipped[k] = set.points[k];
                    flipped[k].normal = -flipped[k].normal;
                }
                contact.points = std::span<const ContactPoint>(flipped.data(), count);
            }
        }
    }
    SceneObject* receivers[2] = {&me.object(), selfIsA ? e.aBody : e.bBody};
    for (SceneObject* o : receivers) {
        if (!o) continue;
        // Callbacks may add components, or deactivate or destroy the object, so the size and the
        // object's state are read again for each component.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            if (!o->activeInHierarchy() || o->pendingDestroy()) break;
            Component& c = *o->components()[i];
            if (c.pendingDestroy()) continue;
            if (e.trigger) {
                switch (e.kind) {
                    case EventKind::Enter:
                        c.onTriggerEnter(them);
                        break;
                    case EventKind::Stay:
                        c.onTriggerStay(them);
                        break;
                    case EventKind::Exit:
                        c.onTriggerExit(them);
                        break;
                }
            } else {
                switch (e.kind) {
                    case EventKind::Enter:
                        c.onContactEnter(contact);
                        break;
                    case EventKind::Stay:
                        c.onContactStay(contact);
                        break;
                    case EventKind::Exit:
                        c.onContactExit(contact);
                        break;
                }
            }
        }
    }
}

// Ends each live pair of `c`. A waiting Enter is cancelled, a waiting Stay turns into Exit, and a
// pair without a waiting event gets a new Exit. With `silent` nobody is told, and waiting events
// are cancelled.
void WorldImpl::endPairsOf(const ColliderCore& c, bool silent) {
    for (PairRecord& r : committed_) {
        if (r.dead || (r.a != &c && r.b != &c)) continue;
        r.dead = true;
        // With the cursor at 5, event 7 is still waiting, while event 4 has been delivered or is
        // being delivered now.
        const bool queued = dispatching_ && r.event >= static_cast<int>(eventCursor_);
        if (queued) {
            Event& e = events_[static_cast<std::size_t>(r.event)];
            if (silent || e.kind == EventKind::Enter) {
                e.cancelled = true;  // they never heard of it
            } else {
                e.kind = EventKind::Exit;
                e.record = -1;
            }
        } else if (!silent) {
            appendEvent(
                {EventKind::Exit, r.trigger, false, -1, r.a, r.b, bodyObjectOf(*r.a), bodyObjectOf(*r.b)});
        }
    }
    // Outside a dispatch the exit callbacks run before this returns; inside one, the running loop
    // delivers them.
    if (!silent) dispatchEvents();
}

// Ends one pair, given in either order, without queueing an exit. Marking it dead also keeps
// queueStepEvents from reporting one.
void WorldImpl::endPair(const ColliderCore& a, const ColliderCore& b) {
    for (PairRecord& r : committed_) {
        if (r.dead || !((r.a == &a && r.b == &b) || (r.a == &b && r.b == &a))) continue;
        r.dead = true;
        if (dispatching_ && r.event >= static_cast<int>(eventCursor_))
            events_[static_cast<std::size_t>(r.event)].cancelled = true;
    }
}

}  // namespace precinct::physics_detail
