/*
 * Forwards the public physics calls to WorldImpl, screening some arguments and building Bullet
 * shapes for the overlap queries on the way. The constructor registers with the engine, which then
 * drives the simulation through physicsStep(). Queries that return several results either fill the
 * caller's span or return a view of a buffer held by the implementation. The sphere and capsule
 * used for overlaps are shared, so their size is set right before each use.
 */
#include "platform/physics/physics_world.h"

#include "platform/engine.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"

namespace precinct {

using physics_detail::toBullet;

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<physics_detail::WorldImpl>(engine)) {
    // Set before the scene is adopted, so of() can already return this object if something asks
    // during adoption.
    impl_->facade = this;
    engine_.addSystem(*this);
    impl_->adoptScene();
}

PhysicsWorld::~PhysicsWorld() {
    // Leaves the engine first, so that it cannot step a world whose implementation is gone.
    engine_.removeSystem(*this);
    impl_.reset();
}

// Gives null when the engine has no physics world.
PhysicsWorld* PhysicsWorld::of(const Engine& engine) {
    physics_detail::WorldImpl* w = physics_detail::WorldImpl::of(engine);
    return w ? w->facade : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const {
    return impl_->gravity;
}

void PhysicsWorld::setGravity(glm::vec3 g) {
    // A gravity with NaN or infinity is ignored and the current one stays.
    if (!physics_detail::finite(g)) return;
    impl_->setGravity(g);
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    impl_->setLayerCollision(a, b, collide);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    // Layers run from 0 to 31; a number outside that range collides with nothing.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::ignoreCollision(const Collider& a, const Collider& b, bool ignore) {
    impl_->setIgnored(a, b, ignore);
}

bool PhysicsWorld::collisionIgnored(const Collider& a, const Collider& b) const {
    return impl_->isIgnored(*a.core_, *b.core_);
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, Hit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    return impl_->raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

bool PhysicsWorld::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
    return impl_->raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

int PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction, std::span<Hit> out, float maxDistance,
                             LayerMask mask, QueryTriggers triggers) {
    return impl_->raycastAll(origin, direction, maxDistance, mask, triggers, out);
}

std::span<const Hit> PhysicsWorld::raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                              LayerMask mask, QueryTriggers triggers) {
    // The result is a view of the implementation's buffer, not a copy, and holds no more hits than
    // fit there. Use or copy it before making another query.
    const std::span<Hit> buffer = impl_->hitBuffer();
    const int n = impl_->raycastAll(origin, direction, maxDistance, mask, triggers, buffer);
    return buffer.first(static_cast<std::size_t>(n));
}

bool PhysicsWorld::linecast(glm::vec3 start, glm::vec3 end, Hit& hit, LayerMask mask,
                            QueryTriggers triggers) {
    // The segment's length becomes the maximum distance: from (1,0,0) to (4,4,0) the direction is
    // (3,4,0) and the distance 5.
    return impl_->raycast(start, end - start, glm::length(end - start), mask, triggers, &hit);
}

bool PhysicsWorld::linecast(glm::vec3 start, glm::vec3 end, LayerMask mask, QueryTriggers triggers) {
    return impl_->raycast(start, end - start, glm::length(end - start), mask, triggers, nullptr);
}

bool PhysicsWorld::sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, Hit& hit,
                              float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return impl_->sphereCast(origin, radius, direction, maxDistance, mask, triggers, &hit);
}

bool PhysicsWorld::capsuleCast(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction, Hit& hit,
                               float maxDistance, LayerMask mask, QueryTriggers triggers) {
    return impl_->capsuleCast(p1, p2, radius, direction, maxDistance, mask, triggers, &hit);
}

int PhysicsWorld::overlapSphere(glm::vec3 center, float radius, std::span<Collider*> out, LayerMask mask,
                                QueryTriggers triggers) {
    // !(radius > 0) also catches NaN, and isfinite() catches infinity. An empty span has no room
    // for results, so the search is skipped.
    if (out.empty() || !physics_detail::finite(center) || !(radius > 0.0f) || !std::isfinite(radius))
        return 0;
    impl_->querySphere_.setUnscaledRadius(radius);
    return impl_->overlap(impl_->querySphere_, btTransform(btQuaternion::getIdentity(), toBullet(center)),
                          mask, triggers, out, false);
}

std::span<Collider* const> PhysicsWorld::overlapSphere(glm::vec3 center, float radius, LayerMask mask,
                                                       QueryTriggers triggers) {
    // As with raycastAll(), the span returned looks into a shared buffer and should be used before
    // the next query.
    const std::span<Collider*> buffer = impl_->overlapBuffer();
    const int n = overlapSphere(center, radius, buffer, mask, triggers);
    return buffer.first(static_cast<std::size_t>(n));
}

bool PhysicsWorld::checkCapsule(glm::vec3 p1, glm::vec3 p2, float radius, LayerMask mask,
                                QueryTriggers triggers) {
    if (!physics_detail::finite(p1) || !physics_detail::finite(p2) || !(radius > 0.0f) ||
        !std::isfinite(radius))
        return false;
    const btVector3 a = toBullet(p1), b = toBullet(p2);
    const btScalar len = (b - a).length();
    btQuaternion turn = btQuaternion::getIdentity();
    // When the two points coincide there is no direction to divide out. The capsule then keeps the
    // identity rotation and, with zero length, acts as a sphere.
    if (len > btScalar(1e-6)) {
        btVector3 up(0, 1, 0), along = (b - a) / len;
        // Bullet's function normalises its arguments in place, so it needs named vectors and not
        // temporaries.
        turn = shortestArcQuatNormalize2(up, along);
    }
    // The capsule stands along y before it is turned, and its half length leaves out the caps. For
    // p1 = (0,0,0) and p2 = (0,3,0) the half length is 1.5 and the centre (0,1.5,0), which puts
    // the cap centres on p1 and p2.
    impl_->queryCapsule_.setSize(radius, len * 0.5f);
    return impl_->overlap(impl_->queryCapsule_, btTransform(turn, (a + b) * 0.5f), mask, triggers, {}, true) >
           0;
}

bool PhysicsWorld::checkSphere(glm::vec3 center, float radius, LayerMask mask, QueryTriggers triggers) {
    if (!physics_detail::finite(center) || !(radius > 0.0f) || !std::isfinite(radius)) return false;
    impl_->querySphere_.setUnscaledRadius(radius);
    // The empty span together with true asks only whether something overlaps; no colliders are
    // handed back.
    return impl_->overlap(impl_->querySphere_, btTransform(btQuaternion::getIdentity(), toBullet(center)),
                          mask, triggers, {}, true) > 0;
}

void PhysicsWorld::forEachStaticCollider(const std::function<void(const StaticShape&)>& visit,
                                         LayerMask layers) {
    impl_->forEachStaticCollider(visit, layers);
}

const PhysicsStats& PhysicsWorld::stats() const {
    return impl_->stats;
}

// The engine argument goes unused because the implementation was given its engine when it was
// built.
void PhysicsWorld::physicsStep(Engine&, float step) {
    impl_->step(step);
}

}  // namespace precinct
