// Ray casts, sweeps and overlap tests, with the engine's filtering and start-inside rule.
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

using P = ColliderCore::Placement;

// A checked path for a ray or sweep. Bullet reports hits as a fraction of the way from `from` to
// `to`, so fraction times `length` is the distance: 0.25 on a 20-unit cast is 5 units.
struct Cast {
    btVector3 from;
    btVector3 to;
    glm::vec3 direction{0.0f};  // unit
    float length = 0.0f;
};

bool makeCast(glm::vec3 origin, glm::vec3 direction, float maxDistance, Cast& cast) {
    // An infinite maxDistance passes this test and is cut to kMaxCastDistance below. Zero,
    // negative and NaN distances make the whole query report nothing.
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0.0f))
        return false;
    const float len = glm::length(direction);
    // Callers need not normalise: direction (0, 0, 2) with maxDistance 5 still reaches 5 units. A
    // near-zero vector has no usable direction, and a huge one such as (1e20, 0, 0) squares past
    // the float range and gives an infinite length, so both are refused.
    if (!(len > 1e-12f) || !std::isfinite(len)) return false;
    cast.direction = direction / len;
    cast.length = std::min(maxDistance, PhysicsWorld::kMaxCastDistance);
    cast.from = toBullet(origin);
    cast.to = toBullet(origin + cast.direction * cast.length);
    return true;
}

// The collider's shape frame as the simulation has it now.
btTransform simulatedTransform(const WorldImpl& w, const ColliderCore& c) {
    // These two placements have a collision object of their own whose pose can be read directly. A
    // child is part of its body's shape, so its pose has to be worked out.
    if (c.placement == P::Static || c.placement == P::Rider) return c.object->getWorldTransform();
    return w.colliderWorldTransform(c);
}

// Whether `p` lies inside a primitive collider (surface included). Other shapes answer false and rely
// on Bullet's reporting a hit at the very start.
bool containsPoint(const ColliderCore& c, const btTransform& t, const btVector3& p) {
    // In the shape's own frame the box is axis-aligned and the capsule stands along Y, which keeps
    // the tests below simple.
    const btVector3 l = t.invXform(p);
    switch (c.owner->shape()) {
        case ColliderShape::Box: {
            // The half extents with margin are the box's full size; those without it would leave
            // out a thin shell of points just under the surface.
            const btVector3 h = static_cast<const btBoxShape&>(*c.shape).getHalfExtentsWithMargin();
            return std::abs(l.x()) <= h.x() && std::abs(l.y()) <= h.y() && std::abs(l.z()) <= h.z();
        }
        case ColliderShape::Sphere: {
            const btScalar r = static_cast<const btSphereShape&>(*c.shape).getRadius();
            return l.length2() <= r * r;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const btCapsuleShape&>(*c.shape);
            const btScalar hh = capsule.getHalfHeight();
            // The nearest point on the capsule's core segment. With half height 1 and radius 0.5,
            // the local point (0.3, 1.2, 0) clamps to y = 1; the squared offset is 0.09 + 0.04 =
            // 0.13, below 0.25, so it is inside.
            const btVector3 axisPoint(0, std::clamp(l.y(), -hh, hh), 0);
            return (l - axisPoint).length2() <= capsule.getRadius() * capsule.getRadius();
        }
        default:
            return false;
    }
}

// Whether two convex shapes overlap (touching counts).
bool convexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b,
                   const btTransform& tb) {
    btVoronoiSimplexSolver simplex;
    // GJK alone measures the gap between separated shapes; EPA takes over for shapes that are deep
    // in each other.
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(&a, &b, &simplex, &epa);
    btDiscreteCollisionDetectorInterface::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    struct Result final : btDiscreteCollisionDetectorInterface::Result {
        bool touching = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            // The value is a signed distance: positive for a gap, zero for touching, negative for
            // penetration. Separated shapes can be reported too, so the call by itself proves
            // nothing.
            if (depth <= 0) touching = true;
        }
    } result;
    gjk.getClosestPoints(input, result, nullptr);
    return result.touching;
}

Hit makeHit(const ColliderCore& c, const btVector3& point, const btVector3& normal, float distance) {
    Hit h;
    h.point = toGame(point);
    const btScalar n = normal.length();
    // A zero-length normal stays a zero vector, where dividing would put NaN into the hit.
    h.normal = n > 0 ? toGame(normal / n) : glm::vec3(0.0f);
    h.distance = distance;
    h.collider = Handle<Collider>(c.owner);
    h.body = Handle<RigidBody>(c.body ? c.body->owner : nullptr);
    return h;
}

// A coarse filter per collision object, used before any exact test. It admits a whole body as soon
// as one child qualifies, so the code that receives a hit must still put the struck collider
// through queryAccepts.
bool carrierWanted(const WorldImpl& w, const btCollisionObject* o, LayerMask mask, bool triggers) {
    const Carrier* c = carrierOf(o);
    if (!c) return false;
    if (c->collider) return w.queryAccepts(*c->collider, mask, triggers);
    // A body is looked into only when the mask admits one of its colliders: a probe that starts inside
    // its caster's own body would otherwise send every sweep through the penetration solver for a hit
    // that is dropped anyway.
    if (c->body->owner->pendingDestroy()) return false;
    for (const ColliderCore* child : c->body->children)
        if (w.queryAccepts(*child, mask, triggers)) return true;
    return false;
}

int shapeIndex(const btCollisionWorld::LocalShapeInfo* info) {
    // For a compound, Bullet puts the child's index in m_triangleIndex. A lone convex shape comes
    // with no shape info at all and maps to 0.
    return info ? info->m_triangleIndex : 0;
}

// Works in two modes, chosen by the span. When it is empty, only the closest hit is kept and the
// ray is shortened to it; otherwise the ray keeps its full length and the span collects one hit
// per collider. The world and the cast are held by reference and must outlive the query.
class RayQuery final : public btCollisionWorld::RayResultCallback {
public:
    RayQuery(const WorldImpl& w, const Cast& cast, LayerMask mask, bool triggers, std::span<Hit> all)
        : w_(w), cast_(cast), mask_(mask), triggers_(triggers), all_(all) {
        // The GJK ray test is exact on rounded shapes, where the default one is off by millimetres.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                  btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Replaces Bullet's own group and mask test, so the collision groups given to addRigidBody
    // have no say in queries.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return carrierWanted(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                             triggers_);
    }

    // The return value tells Bullet how far along the ray it still has to look. A rejected hit
    // returns it unchanged, so the ray goes on to whatever lies behind the rejected collider.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // With equal fractions the hit reported first wins. The collecting mode skips this test
        // because it must see the farther hits too.
        if (all_.empty() && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        const ColliderCore* c = WorldImpl::colliderAt(r.m_collisionObject, shapeIndex(r.m_localShapeInfo));
        if (!c || !w_.queryAccepts(*c, mask_, triggers_)) return m_closestHitFraction;
        // Compares a distance and not the bare fraction, so the tolerance is the same for any cast
        // length: fraction 0.001 is 0.01 units on a 10-unit cast but 1 unit on a 1000-unit one.
        if (r.m_hitFraction * cast_.length <= kStartOverlap) return m_closestHitFraction;
        // A ray that begins inside a primitive passes out of it without a hit, and can still hit
        // other colliders further on.
        if (containsPoint(*c, simulatedTransform(w_, *c), cast_.from)) return m_closestHitFraction;
        // A local normal needs only the object's rotation, because a direction is not affected by
        // translation.
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        const Hit h =
            makeHit(*c, cast_.from.lerp(cast_.to, r.m_hitFraction), normal, r.m_hitFraction * cast_.length);
        if (all_.empty()) {
            m_closestHitFraction = r.m_hitFraction;
            // RayResultCallback::hasHit() looks at m_collisionObject, so raycast would report a
            // miss if this were left unset.
            m_collisionObject = r.m_collisionObject;
            closest = h;
            return m_closestHitFraction;
        }
        // Every collider once, at its nearest hit.
        m_collisionObject = r.m_collisionObject;
        // One collider can be reported several times, for example when the ray crosses a number of
        // mesh triangles, and not in order of distance. Hits at 7 and then 3 leave a single entry
        // at 3.
        for (int i = 0; i < count; ++i) {
            if (all_[static_cast<std::size_t>(i)].collider == h.collider) {
                if (h.distance < all_[static_cast<std::size_t>(i)].distance)
                    all_[static_cast<std::size_t>(i)] = h;
                return m_closestHitFraction;
            }
        }
        if (count < static_cast<int>(all_.size())) {
            all_[static_cast<std::size_t>(count++)] = h;
        } else {
            // With the span full, a new collider is only noted as left out, while those already
            // stored can still move to a nearer hit.
            truncated = true;
        }
        return m_closestHitFraction;
    }

    Hit closest;
    int count = 0;
    bool truncated = false;

private:
    const WorldImpl& w_;
    const Cast& cast_;
    LayerMask mask_;
    bool triggers_;
    std::span<Hit> all_;
};

// Keeps only the closest hit of a moving convex shape. The shape, its start pose and the cast are
// held by reference, so they must live until the sweep has finished.
class SweepQuery final : public btCollisionWorld::ConvexResultCallback {
public:
    SweepQuery(const WorldImpl& w, const btConvexShape& shape, const btTransform& from, const Cast& cast,
               LayerMask mask, bool triggers)
        : w_(w), shape_(shape), from_(from), cast_(cast), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return carrierWanted(w_, static_cast<const btCollisionObject*>(proxy->m_clientObject), mask_,
                             triggers_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const ColliderCore* c = WorldImpl::colliderAt(r.m_hitCollisionObject, shapeIndex(r.m_localShapeInfo));
        if (!c || !w_.queryAccepts(*c, mask_, triggers_)) return m_closestHitFraction;
        // The cheap rejections come first, so the GJK test below runs only for hits that would
        // otherwise become the new closest.
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        if (r.m_hitFraction * cast_.length <= kStartOverlap) return m_closestHitFraction;
        // A collider that the shape overlaps or touches at its start pose is skipped, and the
        // sweep continues through it. Concave shapes cannot go through GJK as a whole and depend
        // on the start distance test above.
        if (c->shape->isConvex() && convexOverlap(shape_, from_, static_cast<const btConvexShape&>(*c->shape),
                                                  simulatedTransform(w_, *c)))
            return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal
                               : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        m_closestHitFraction = r.m_hitFraction;
        // Despite its name, m_hitPointLocal holds a world-space point in a sweep. The distance is
        // how far the shape travelled, not how far the contact point is from the start.
        closest = makeHit(*c, r.m_hitPointLocal, normal, r.m_hitFraction * cast_.length);
        found = true;
        return m_closestHitFraction;
    }

    Hit closest;
    bool found = false;

private:
    const WorldImpl& w_;
    const btConvexShape& shape_;
    const btTransform& from_;
    const Cast& cast_;
    LayerMask mask_;
    bool triggers_;
};

// Records the colliders an overlap's contact points name.
class OverlapResult final : public btManifoldResult {
public:
    OverlapResult(const btCollisionObjectWrapper* query, const btCollisionObjectWrapper* target,
                  const WorldImpl& w, const btCollisionObject* targetObject, LayerMask mask, bool triggers,
                  std::vector<ColliderCore*>& out)
        : btManifoldResult(query, target),
          w_(w),
          target_(targetObject),
          mask_(mask),
          triggers_(triggers),
          out_(out) {}

    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        // The closest-point algorithms also report shapes that are apart, with a positive depth.
        // Zero, meaning touching, counts as an overlap.
        if (depth > 0) return;
        // An algorithm may handle the two objects in swapped order, so the target's side is looked
        // up before its index is used to find the collider within a compound.
        const int index = m_body1Wrap->getCollisionObject() == target_ ? m_index1 : m_index0;
        ColliderCore* c = WorldImpl::colliderAt(target_, index);
        if (!c || !w_.queryAccepts(*c, mask_, triggers_)) return;
        // Several contact points can name the same collider, which must appear once.
        if (std::find(out_.begin(), out_.end(), c) == out_.end()) out_.push_back(c);
    }

private:
    const WorldImpl& w_;
    const btCollisionObject* target_;
    LayerMask mask_;
    bool triggers_;
    std::vector<ColliderCore*>& out_;
};

}  // namespace

// The one rule for which colliders a query may return. The layer is read from the scene object at
// the time of the call, and a collider awaiting destruction is already invisible.
bool WorldImpl::queryAccepts(const ColliderCore& c, LayerMask mask, bool includeTriggers) const {
    if (c.placement == P::Out || (c.trigger && !includeTriggers)) return false;
    const Collider& col = *c.owner;
    return !col.pendingDestroy() && maskHas(mask, col.object().layer());
}

bool WorldImpl::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                        QueryTriggers triggers, Hit* hit) {
    Cast cast;
    if (!makeCast(origin, direction, maxDistance, cast)) return false;
    // Syncing comes after the argument check, so a refused cast does not pay for it, and before
    // the test, which reads the simulation's poses.
    syncIfNeeded();
    // The empty span selects the closest-hit mode.
    RayQuery q(*this, cast, mask, triggers != QueryTriggers::Ignore, {});
    world.rayTest(cast.from, cast.to, q);
    // On a miss the caller's Hit keeps its previous contents.
    if (!q.hasHit()) return false;
    if (hit) *hit = q.closest;
    return true;
}

int WorldImpl::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                          QueryTriggers triggers, std::span<Hit> out) {
    Cast cast;
    if (out.empty() || !makeCast(origin, direction, maxDistance, cast)) return 0;
    syncIfNeeded();
    // Hits go to the scratch buffer first, so that sorting can pick the nearest ones for a short
    // output. The buffer must have a size above zero, since an empty span would switch RayQuery to
    // its closest-hit mode and leave count at 0.
    RayQuery q(*this, cast, mask, triggers != QueryTriggers::Ignore, hitScratch_);
    world.rayTest(cast.from, cast.to, q);
    std::sort(hitScratch_.begin(), hitScratch_.begin() + q.count, [](const Hit& a, const Hit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        // Creation order settles equal distances, so the result does not depend on the order in
        // which Bullet visits the objects.
        return a.collider->creationOrder() < b.collider->creationOrder();
    });
    // With room for two and hits at 9, 4 and 6, the caller gets 4 and 6.
    const int n = std::min(q.count, static_cast<int>(out.size()));
    if (q.truncated || n < q.count) ++stats.truncatedQueries;
    std::copy(hitScratch_.begin(), hitScratch_.begin() + n, out.begin());
    return n;
}

bool WorldImpl::sweep(const btConvexShape& shape, const btTransform& from, glm::vec3 direction,
                      float maxDistance, LayerMask mask, QueryTriggers triggers, Hit* hit) {
    Cast cast;
    // Checks the start position but not its rotation, which callers must supply as a valid one.
    if (!makeCast(toGame(from.getOrigin()), direction, maxDistance, cast)) return false;
    syncIfNeeded();
    // The same basis at both ends makes the shape slide without turning.
    const btTransform to(from.getBasis(), cast.to);
    SweepQuery q(*this, shape, from, cast, mask, triggers != QueryTriggers::Ignore);
    world.convexSweepTest(&shape, from, to, q, 0);
    if (!q.found) return false;
    if (hit) *hit = q.closest;
    return true;
}

bool WorldImpl::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance,
                           LayerMask mask, QueryTriggers triggers, Hit* hit) {
    if (!(radius > 0.0f) || !std::isfinite(radius)) return false;
    // The sphere is a member resized for each call, so two sphere casts on one world must not run
    // at the same time. The origin is checked later, in makeCast.
    querySphere_.setUnscaledRadius(radius);
    return sweep(querySphere_, btTransform(btQuaternion::getIdentity(), toBullet(origin)), direction,
                 maxDistance, mask, triggers, hit);
}

bool WorldImpl::capsuleCast(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction, float maxDistance,
                            LayerMask mask, QueryTriggers triggers, Hit* hit) {
    // The end points are checked here because the axis is computed from them before makeCast sees
    // anything.
    if (!(radius > 0.0f) || !std::isfinite(radius) || !finite(p1) || !finite(p2)) return false;
    const btVector3 a = toBullet(p1), b = toBullet(p2);
    const btVector3 axis = b - a;
    const btScalar len = axis.length();
    btQuaternion turn = btQuaternion::getIdentity();
    // Coinciding end points give no axis to turn towards. The identity rotation then stands, and
    // the capsule is in effect a sphere.
    if (len > btScalar(1e-6)) {
        btVector3 up(0, 1, 0), along = axis / len;
        turn = shortestArcQuatNormalize2(up, along);
    }
    // The end points are the centres of the round caps. Points 2 units apart with radius 0.5 give
    // half height 1 and a total length of 3, centred midway between them.
    queryCapsule_.setSize(radius, len * 0.5f);
    return sweep(queryCapsule_, btTransform(turn, (a + b) * 0.5f), direction, maxDistance, mask, triggers,
                 hit);
}

int WorldImpl::overlap(const btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                       QueryTriggers triggers, std::span<Collider*> out, bool anyIsEnough) {
    syncIfNeeded();
    // Overlaps take triggers in only for Include, while casts take them in for everything but
    // Ignore.
    const bool includeTriggers = triggers == QueryTriggers::Include;
    // The cast only satisfies Bullet's signature.
    queryObject_.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    queryObject_.setWorldTransform(pose);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
    orderScratch_.clear();

    // Tests each broadphase leaf whose bounds meet the query's box, and gathers the colliders
    // found in orderScratch_.
    struct Candidates final : btDbvt::ICollide {
        WorldImpl& w;
        const btCollisionShape& shape;
        const btTransform& pose;
        LayerMask mask;
        bool triggers;
        bool any;
        Candidates(WorldImpl& world, const btCollisionShape& s, const btTransform& p, LayerMask m, bool t,
                   bool a)
            : w(world), shape(s), pose(p), mask(m), triggers(t), any(a) {}
        void Process(const btDbvtNode* leaf) override {
            // The tree walk cannot be stopped from here, so once one collider is enough the
            // remaining leaves return at once.
            if (any && !w.orderScratch_.empty()) return;
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!carrierWanted(w, o, mask, triggers)) return;
            const btCollisionObjectWrapper query(nullptr, &shape, &w.queryObject_, pose, -1, -1);
            const btCollisionObjectWrapper target(nullptr, o->getCollisionShape(), o, o->getWorldTransform(),
                                                  -1, -1);
            // No persistent manifold is passed, because contacts go straight to OverlapResult and
            // nothing has to be kept for the next step.
            btCollisionAlgorithm* algorithm =
                w.dispatcher.findAlgorithm(&query, &target, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            if (!algorithm) return;
            OverlapResult result(&query, &target, w, o, mask, triggers, w.orderScratch_);
            algorithm->processCollision(&query, &target, w.world.getDispatchInfo(), &result);
            // The algorithm lives in memory owned by the dispatcher, so its destructor is called
            // by hand before that memory is given back.
            algorithm->~btCollisionAlgorithm();
            w.dispatcher.freeCollisionAlgorithm(algorithm);
        }
    } candidates(*this, shape, pose, mask, includeTriggers, anyIsEnough);
    // The broadphase keeps moving and resting proxies in separate trees, and a collider may be in
    // either.
    for (btDbvt& set : broadphase.m_sets)
        set.collideTVNoStackAlloc(set.m_root, volume, overlapStack_, candidates);

    // Sorting before the cut to the output size makes the choice of colliders independent of the
    // tree's layout.
    std::sort(orderScratch_.begin(), orderScratch_.end(), [](const ColliderCore* a, const ColliderCore* b) {
        return a->owner->creationOrder() < b->owner->creationOrder();
    });
    orderScratch_.erase(std::unique(orderScratch_.begin(), orderScratch_.end()), orderScratch_.end());
    const int found = static_cast<int>(orderScratch_.size());
    // In this mode `out` is not written and no truncation is counted.
    if (anyIsEnough) return found > 0 ? 1 : 0;
    const int n = std::min(found, static_cast<int>(out.size()));
    if (n < found) ++stats.truncatedQueries;
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = orderScratch_[static_cast<std::size_t>(i)]->owner;
    return n;
}

}  // namespace precinct::physics_detail
