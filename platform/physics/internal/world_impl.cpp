/*
 * Ties a Bullet world to the engine's scene: it builds and tears down the world, adopts the
 * scene's bodies, colliders and joints, and decides which pairs may collide. In a step Bullet
 * calls nearCallback for overlapping pairs; it checks the rules, runs the narrow phase and hands
 * the result to collectPair, from which the touch events are made. Compound children are filtered
 * one by one through childPairAllowed, and contactAdded sets friction and bounce from the two
 * materials. Bullet's contact hooks are global, so the worlds share them and a registry of live
 * worlds tells when the last one is gone.
 */
#include "platform/physics/internal/world_impl.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"

namespace precinct::physics_detail {

namespace {

// The live worlds, entered at the end of the constructor and removed at the start of the
// destructor.
std::vector<WorldImpl*>& worlds() {
    static std::vector<WorldImpl*> all;
    return all;
}

btDefaultCollisionConstructionInfo poolSizes() {
    // Bullet takes manifolds and pair algorithms from these pools and falls back to the heap beyond
    // them; sized for a busy scene so a step never allocates.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    return info;
}

// A carrier stands for a single collider or for a body; `body` is read only when there is no
// collider.
WorldImpl* worldOf(const Carrier& c) {
    return c.collider ? c.collider->world : c.body->world;
}

// Bullet calls this for overlapping broadphase pairs. Two single colliders are settled completely
// here; if either side has several, only the carriers are judged and the children are left to
// childPairAllowed.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const Carrier* c0 = carrierOf(o0);
    const Carrier* c1 = carrierOf(o1);
    bool allowed = false;
    WorldImpl* world = nullptr;
    if (c0 && c1) {
        world = worldOf(*c0);
        const ColliderCore* s0 = WorldImpl::soleCollider(*c0);
        const ColliderCore* s1 = WorldImpl::soleCollider(*c1);
        allowed = world && ((s0 && s1) ? world->solesAllowed(*c0, *c1) : world->carriersAllowed(*c0, *c1));
    }
    if (!allowed) {
        // Drop what the pair had, so no stale contact keeps pushing after a rule changed.
        if (pair.m_algorithm) {
            // The dispatcher hands out raw memory, so the destructor, which releases the
            // manifolds, has to run before the memory goes back.
            pair.m_algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
            pair.m_algorithm = nullptr;
        }
        return;
    }
    // The narrow phase comes first, so collectPair reads this step's contacts.
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    world->collectPair(pair);
}

// Children of compound bodies are filtered one by one here.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    const auto* a = static_cast<const ColliderCore*>(s0->getUserPointer());
    const auto* b = static_cast<const ColliderCore*>(s1->getUserPointer());
    if (!a || !b || !a->world) return true;  // query shapes carry no collider
    return a->world->pairAllowed(*a, *b);
}

const ColliderCore* colliderOfWrapper(const btCollisionObjectWrapper* w, int index) {
    // Collider shapes name their collider; triangles of meshes and terrains are temporary shapes, so
    // those come from the object.
    if (const auto* c = static_cast<const ColliderCore*>(w->getCollisionShape()->getUserPointer())) return c;
    // The index may be a triangle number here; colliderAt ignores it when the object has a single
    // collider.
    return WorldImpl::colliderAt(w->getCollisionObject(), index);
}

btVector3 velocityAt(const btCollisionObject* o, const btVector3& point) {
    const btRigidBody* body = btRigidBody::upcast(o);
    return body ? body->getVelocityInLocalPoint(point - body->getCenterOfMassPosition()) : btVector3(0, 0, 0);
}

// Bullet calls this for every contact point it adds or refreshes: the materials of both colliders
// decide friction and bounce.
bool contactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const ColliderCore* a = colliderOfWrapper(w0, index0);
    const ColliderCore* b = colliderOfWrapper(w1, index1);
    // Without a collider on both sides the point keeps the friction and restitution Bullet gave
    // it.
    if (!a || !b) return false;
    const PhysicsMaterial& ma = a->owner->material;
    const PhysicsMaterial& mb = b->owner->material;
    bool sliding = false;
    // Whether the surfaces slide matters only when a material tells static from sliding friction.
    if (ma.staticFriction != ma.dynamicFriction || mb.staticFriction != mb.dynamicFriction) {
        const btVector3 relative = velocityAt(w0->getCollisionObject(), cp.getPositionWorldOnA()) -
                                   velocityAt(w1->getCollisionObject(), cp.getPositionWorldOnB());
        // Removes the part along the normal: with normal (0,1,0), a relative velocity of (3,-2,0)
        // leaves (3,0,0), so a straight impact does not count as sliding.
        const btVector3 tangential = relative - cp.m_normalWorldOnB * relative.dot(cp.m_normalWorldOnB);
        sliding = tangential.length2() > kStaticFrictionSpeed * kStaticFrictionSpeed;
    }
    // Negative friction is raised to 0 before combining, so one bad material cannot turn the
    // result around.
    const float fa = std::max(0.0f, sliding ? ma.dynamicFriction : ma.staticFriction);
    const float fb = std::max(0.0f, sliding ? mb.dynamicFriction : mb.staticFriction);
    cp.m_combinedFriction = combineValues(fa, ma.frictionCombine, fb, mb.frictionCombine);
    // Restitution above 1 would add energy at each bounce; a combined 1.4 becomes 1.
    cp.m_combinedRestitution = std::clamp(
        combineValues(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine), 0.0f, 1.0f);
    return true;
}

}  // namespace

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    // Two sleepers keep the contacts they had; a trigger looks every step, so a volume that moves onto
    // a sleeping body still notices it.
    if (!a->isActive() && !b->isActive() && a->hasContactResponse() && b->hasContactResponse()) return false;
    // Bullet keeps the list of objects to ignore on each object, so both sides are asked.
    return a->checkCollideWith(b) && b->checkCollideWith(a);
}

// Builds the Bullet world, installs the hooks and reserves the buffers up front, so that steps can
// run without allocating.
WorldImpl::WorldImpl(Engine& e)
    : engine(e),
      config(poolSizes()),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config),
      eventCapacity_(3 * static_cast<std::size_t>(PhysicsWorld::kMaxTouchingPairs)) {
    layerBits_.fill(~0u);
    world.setGravity(toBullet(gravity));
    // Only moving objects need their boxes refreshed each step; moved static ones are refreshed by sync.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(&nearCallback);
    // These hooks are Bullet globals. Each world installs the same functions, which find their
    // data through the colliders they are given and not through a particular world.
    gContactAddedCallback = &contactAdded;
    gCompoundChildShapePairCallback = &childPairAllowed;
    gCompoundCompoundChildShapePairCallback = &childPairAllowed;

    ignored_.reserve(PhysicsWorld::kIgnoredPairsReserve);
    pending_.reserve(PhysicsWorld::kMaxTouchingPairs);
    manifoldScratch_.reserve(64);
    sorted_.reserve(PhysicsWorld::kMaxTouchingPairs);
    foundOrder_.reserve(PhysicsWorld::kMaxTouchingPairs);
    sortOrder_.reserve(PhysicsWorld::kMaxTouchingPairs);
    committed_.reserve(PhysicsWorld::kMaxTouchingPairs);
    pendingContacts_.reserve(PhysicsWorld::kMaxTouchingPairs);
    committedContacts_.reserve(PhysicsWorld::kMaxTouchingPairs);
    // A step queues at most one exit per old record and one event per new one, twice
    // kMaxTouchingPairs; the remaining third is room for exits that callbacks cause.
    events_.reserve(eventCapacity_);
    hitBuffer_.resize(PhysicsWorld::kMaxQueryResults);
    overlapBuffer_.resize(PhysicsWorld::kMaxQueryResults);
    hitScratch_.resize(PhysicsWorld::kMaxQueryResults);
    orderScratch_.reserve(4096);
    colliderScratch_.reserve(256);
    triangleScratch_.reserve(3 * 1024);
    overlapStack_.reserve(256);
    colliders_.reserve(4096);
    statics_.reserve(colliders_.capacity());
    bodies_.reserve(2048);
    writtenScratch_.reserve(Transform::kWriteLogCapacity);
    dirtyColliders_.reserve(colliders_.capacity());
    dirtyBodies_.reserve(bodies_.capacity());
    // Starts at the present end of the transform log, so writes from before this world are not
    // replayed.
    writeCursor_ = Transform::writeLogEnd();
    syncedSerial_ = Transform::writeSerial();
    joints_.reserve(512);
    queryObject_.setCollisionShape(&querySphere_);
    dampingStep_ = engine.time().fixedStep();
    // Registered last, so of() and exists() find only a finished world.
    worlds().push_back(this);
}

// Takes everything out in the reverse of adoptScene's order: joints, which refer to bodies, then
// colliders, then bodies. A null world and an index of -1 mark a core as belonging to no world.
WorldImpl::~WorldImpl() {
    std::erase(worlds(), this);
    // Other worlds still need the global hooks, so they are cleared only with the last one.
    if (worlds().empty()) {
        gContactAddedCallback = nullptr;
        gCompoundChildShapePairCallback = nullptr;
        gCompoundCompoundChildShapePairCallback = nullptr;
    }
    // Components keep their Bullet objects; they only leave this world.
    for (JointCore* j : joints_) {
        unlinkJoint(*j);
        j->world = nullptr;
        j->registryIndex = -1;
    }
    for (ColliderCore* c : colliders_) {
        unplace(*c);
        c->world = nullptr;
        c->registryIndex = -1;
    }
    for (BodyCore* b : bodies_) {
        if (b->inWorld) world.removeRigidBody(b->body.get());
        b->inWorld = false;
        // The body lives on, so it is pointed at the empty shape its own core holds and keeps no
        // pointer to a collider's shape.
        b->body->setCollisionShape(&b->empty);
        b->world = nullptr;
        b->registryIndex = -1;
    }
}

// Finds the world by the engine's address; null when that engine has none.
WorldImpl* WorldImpl::of(const Engine& engine) {
    for (WorldImpl* w : worlds())
        if (&w->engine == &engine) return w;
    return nullptr;
}

// The pointer is compared and never read, so it may name a world that has already been destroyed.
bool WorldImpl::exists(const WorldImpl* world) {
    return std::find(worlds().begin(), worlds().end(), world) != worlds().end();
}

// Adds what is already active in the scene. Bodies go first, then colliders, then joints, so that
// what a later kind refers to is already present.
void WorldImpl::adoptScene() {
    std::vector<RigidBody*> bodies;
    engine.scene().findAll<RigidBody>(bodies);
    for (RigidBody* b : bodies)
        if (b->isActiveAndEnabled()) addBody(*b->core_);
    std::vector<Collider*> colliders;
    engine.scene().findAll<Collider>(colliders);
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled()) addCollider(*c->core_);
    std::vector<Joint*> joints;
    engine.scene().findAll<Joint>(joints);
    for (Joint* j : joints)
        if (j->isActiveAndEnabled()) addJoint(*j->core_);
}

// Resolves a contact's child index to a collider. With one collider the index is ignored, as it
// may be a triangle number; with three children, index 2 gives the last and -1 or 3 gives null.
ColliderCore* WorldImpl::colliderAt(const btCollisionObject* o, int childIndex) {
    Carrier* c = carrierOf(o);
    if (!c) return nullptr;
    if (c->collider) return c->collider;
    const auto& children = c->body->children;
    if (children.size() == 1) return children[0];
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return children[static_cast<std::size_t>(childIndex)];
}

// Tells whether any component could react to events, which means anything other than a collider,
// body or joint on the collider's object or its body's object. The answer is cached until
// componentSerial changes, so deliver can ask for each event cheaply.
bool WorldImpl::listens(ColliderCore& c) {
    const std::uint64_t serial = SceneObject::componentSerial();
    if (c.listenersSeen == serial) return c.listens;
    c.listenersSeen = serial;
    c.listens = false;
    const SceneObject* objects[2] = {&c.owner->object(), c.bodyObject};
    for (const SceneObject* o : objects) {
        if (!o) continue;
        for (const auto& component : o->components()) {
            const Component* k = component.get();
            if (!dynamic_cast<const Collider*>(k) && !dynamic_cast<const RigidBody*>(k) &&
                !dynamic_cast<const Joint*>(k))
                c.listens = true;
        }
    }
    return c.listens;
}

btTransform WorldImpl::colliderWorldTransform(const ColliderCore& c) const {
    if (c.owner->shape() == ColliderShape::Terrain) {
        // Terrains do not turn: the grid always lies along the world axes.
        return btTransform(btQuaternion::getIdentity(), toBullet(c.objPos) + c.local.getOrigin());
    }
    // These colliders follow the body's pose, not their own object's. The right-hand transform
    // applies first: inBody at (0,1,0) under an unturned body at (10,0,0) ends at (10,1,0).
    if (c.placement == ColliderCore::Placement::Child || c.placement == ColliderCore::Placement::Rider)
        return toBullet(c.body->objPos, c.body->objRot) * c.inBody;
    return toBullet(c.objPos, c.objRot) * c.local;
}

// Bullet's world setter also overwrites the gravity of active bodies, so each body's own settings
// are applied after it. Dynamic bodies are woken, because a sleeper would otherwise ignore the new
// gravity.
void WorldImpl::setGravity(glm::vec3 g) {
    gravity = g;
    world.setGravity(toBullet(g));
    for (BodyCore* b : bodies_) {
        applyBodySettings(*b);
        if (b->dynamic()) b->body->activate(true);
    }
}

// --- Rules ---

void WorldImpl::setLayerCollision(int a, int b, bool collide) {
    // Each layer has a 32-bit mask, so only 0 to 31 can be shifted; anything else is ignored.
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (layersCollide(a, b) == collide) return;
    if (collide) {
        // Both masks are written to keep the table symmetric: layers 2 and 5 set bit 5 in mask 2
        // and bit 2 in mask 5.
        layerBits_[a] |= 1u << b;
        layerBits_[b] |= 1u << a;
    } else {
        layerBits_[a] &= ~(1u << b);
        layerBits_[b] &= ~(1u << a);
    }
    // Children of compound bodies keep their contacts until their pair is rebuilt.
    for (BodyCore* body : bodies_)
        if (body->inWorld && body->children.size() > 1)
            broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body->body->getBroadphaseHandle(),
                                                                      &dispatcher);
}

// Binary search, so ignored_ must stay sorted by lo, then hi. The smaller order goes first:
// colliders 9 and 4 are looked up as (4,9).
bool WorldImpl::isIgnored(const ColliderCore& a, const ColliderCore& b) const {
    std::uint64_t x = a.order, y = b.order;
    if (x > y) std::swap(x, y);
    const auto it = std::lower_bound(ignored_.begin(), ignored_.end(), std::pair{x, y},
                                     [](const IgnoredPair& p, std::pair<std::uint64_t, std::uint64_t> key) {
                                         return p.lo != key.first ? p.lo < key.first : p.hi < key.second;
                                     });
    return it != ignored_.end() && it->lo == x && it->hi == y;
}

// Gathers what viewsAllowed needs to know about one collider, so that the pair test can compare
// plain values.
PairView WorldImpl::viewOf(const ColliderCore& c) {
    PairView v;
    v.body = c.body;
    v.layer = c.layer;
    v.usable = c.placement != ColliderCore::Placement::Out && !c.owner->pendingDestroy();
    v.trigger = c.trigger;
    v.ignores = c.ignoreCount > 0;
    v.dynamicBody = c.body && c.body->dynamic();
    return v;
}

// The full rule for two colliders: both usable, not on the same body, on layers that collide and
// not ignored. A trigger then needs a body on either side, a solid pair a dynamic one, so a
// non-dynamic body against a bodiless collider is reported only as a trigger.
bool WorldImpl::viewsAllowed(const PairView& va, const PairView& vb, const ColliderCore& a,
                             const ColliderCore& b) const {
    if (&a == &b || !va.usable || !vb.usable) return false;
    if (va.body && va.body == vb.body) return false;
    if (!layersCollide(va.layer, vb.layer)) return false;
    // The list is searched only if both sides have ignores, which requires ignoreCount to be kept
    // on both colliders of a pair.
    if (va.ignores && vb.ignores && isIgnored(a, b)) return false;
    if (va.trigger || vb.trigger) return va.body || vb.body;
    return va.dynamicBody || vb.dynamicBody;
}

// The coarse test for pairs in which a carrier has several colliders. Layers and ignored pairs are
// not compared, since they can differ from child to child.
bool WorldImpl::carriersAllowed(const Carrier& a, const Carrier& b) const {
    const BodyCore* ba = a.body ? a.body : a.collider->body;
    const BodyCore* bb = b.body ? b.body : b.collider->body;
    if (ba && ba == bb) return false;
    const Component& oa = a.body ? static_cast<const Component&>(*a.body->owner) : *a.collider->owner;
    const Component& ob = b.body ? static_cast<const Component&>(*b.body->owner) : *b.collider->owner;
    if (oa.pendingDestroy() || ob.pendingDestroy()) return false;
    const bool trigger = (a.collider && a.collider->trigger) || (b.collider && b.collider->trigger);
    if (trigger) return ba || bb;
    return (ba && ba->dynamic()) || (bb && bb->dynamic());
}

}  // namespace precinct::physics_detail
