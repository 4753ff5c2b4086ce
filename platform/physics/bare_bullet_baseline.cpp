/*
 * Runs two workloads directly on Bullet: a pile of boxes that is stepped, and a field of fixed
 * boxes that rays are cast at. Both build on one World struct, keep their shapes and bodies beside
 * it, and take them out of the world before they are freed. The allocation counter and the
 * sleeping switch are process-wide.
 */
#include "platform/physics/bare_bullet_baseline.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/physics/internal/bullet.h"
#include "platform/physics/internal/frame.h"

namespace precinct::physics_baseline {

namespace {

// Counts calls, not bytes, and is never reset, so a stretch is measured by subtracting two
// readings. Relaxed order is enough because the number guards no other data.
std::atomic<std::uint64_t> allocations{0};

void* countedAlloc(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void countedFree(void* p) {
    std::free(p);
}

btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 16384;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 16384;
    return info;
}

// The engine world's default material (friction 0.6 combined by average) as Bullet's product rule.
const btScalar kFriction = std::sqrt(0.6f);

// The engine's default angular drag of 0.05 per second, at a 0.02 s step.
btScalar angularDamping() {
    // Bullet multiplies angular velocity by (1 - damping)^dt, so the per-step factor 1 / 1.001 is
    // raised to the 50 steps in a second. About 0.951 is kept, which gives a damping of about
    // 0.049.
    return 1.0f - std::pow(1.0f / (1.0f + 0.05f * 0.02f), 1.0f / 0.02f);
}

struct World {
    // The order matters: the dispatcher takes the config's address and the world takes all the
    // others, so the world is built last and destroyed first.
    btDefaultCollisionConfiguration config{poolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    World() {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are then refreshed each step for active objects only, so sleeping static
        // ones cost nothing there.
        world.setForceUpdateAllAabbs(false);
    }
};

}  // namespace

void countBulletAllocations() {
    btAlignedAllocSetCustom(&countedAlloc, &countedFree);
}
std::uint64_t bulletAllocations() {
    return allocations.load(std::memory_order_relaxed);
}
void setSleepingAllowed(bool allowed) {
    gDisableDeactivation = !allowed;
}

struct BarePile::Impl {
    // Members die in reverse order: bodies before the shapes they point to, and the world last.
    World w;
    btBoxShape groundShape;
    btCollisionObject ground;
    btBoxShape boxShape;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    Impl(glm::vec3 size, glm::vec3 groundSize)
        : groundShape(physics_detail::toBullet(groundSize * 0.5f)),
          boxShape(physics_detail::toBullet(size * 0.5f)) {}
};

BarePile::BarePile(std::span<const glm::vec3> positions, glm::vec3 size, glm::vec3 groundSize)
    : impl_(std::make_unique<Impl>(size, groundSize)) {
    Impl& p = *impl_;
    p.ground.setCollisionShape(&p.groundShape);
    // Lowering the slab by half its height puts its top at y = 0: a slab 2 m high is centred at y
    // = -1.
    p.ground.setWorldTransform(
        btTransform(btQuaternion::getIdentity(), btVector3(0, -groundSize.y * 0.5f, 0)));
    p.ground.setFriction(kFriction);
    p.ground.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    // A pair collides when each side's group is in the other's mask. Ground is group 1, mask 2 and
    // boxes are group 2, mask 3, so boxes meet the ground and one another.
    p.w.world.addCollisionObject(&p.ground, 1, 2);
    p.ground.forceActivationState(ISLAND_SLEEPING);
    btVector3 inertia;
    // One inertia serves every box, since they share the shape and the mass.
    p.boxShape.calculateLocalInertia(1.0f, inertia);
    for (glm::vec3 at : positions) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &p.boxShape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), physics_detail::toBullet(at));
        info.m_friction = kFriction;
        auto body = std::make_unique<btRigidBody>(info);
        body->setDamping(0, angularDamping());
        body->setSleepingThresholds(0.1f, 0.1f);
        p.w.world.addRigidBody(body.get(), 2, 3);
        p.bodies.push_back(std::move(body));
    }
}

BarePile::~BarePile() {
    for (auto& b : impl_->bodies) impl_->w.world.removeRigidBody(b.get());
    impl_->w.world.removeCollisionObject(&impl_->ground);
}

void BarePile::step(float seconds) {
    // Zero substeps turns off Bullet's fixed-step accumulator, so the whole of `seconds` is
    // simulated as a single step.
    impl_->w.world.stepSimulation(seconds, 0, seconds);
}

// `box` indexes the positions given at construction and must be below their count.
glm::vec3 BarePile::position(int box) const {
    return physics_detail::toGame(
        impl_->bodies[static_cast<std::size_t>(box)]->getWorldTransform().getOrigin());
}

struct BareRayField::Impl {
    World w;
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
};

BareRayField::BareRayField(std::span<const glm::vec3> centers, std::span<const glm::vec3> sizes)
    : impl_(std::make_unique<Impl>()) {
    // Sizes are read at the same index as centers, so there must be at least as many.
    for (std::size_t i = 0; i < centers.size(); ++i) {
        auto shape = std::make_unique<btBoxShape>(physics_detail::toBullet(sizes[i] * 0.5f));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(shape.get());
        object->setWorldTransform(
            btTransform(btQuaternion::getIdentity(), physics_detail::toBullet(centers[i])));
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        impl_->w.world.addCollisionObject(object.get(), 1, 2);
        object->forceActivationState(ISLAND_SLEEPING);
        impl_->shapes.push_back(std::move(shape));
        impl_->objects.push_back(std::move(object));
    }
}

BareRayField::~BareRayField() {
    for (auto& o : impl_->objects) impl_->w.world.removeCollisionObject(o.get());
}

int BareRayField::cast(std::span<const BareRay> rays, float& sum) {
    int hits = 0;
    for (const BareRay& r : rays) {
        const btVector3 from = physics_detail::toBullet(r.origin);
        const btVector3 to = physics_detail::toBullet(r.origin + r.direction * r.length);
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        // Bullet's default ray group is 1, which the boxes' mask of 2 would reject.
        callback.m_collisionFilterGroup = ~0;  // a query meets the static group
        // The same ray test the engine's world asks Bullet for.
        callback.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces |
                           btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        impl_->w.world.rayTest(from, to, callback);
        // The hit fraction runs from 0 to 1 along the ray, so 0.25 of a 40 m ray is 10 m.
        if (callback.hasHit()) {
            ++hits;
            // What the engine's hit reports: distance, point and normal.
            sum += callback.m_closestHitFraction * r.length + callback.m_hitPointWorld.y() +
                   callback.m_hitNormalWorld.normalized().y();
        }
    }
    return hits;
}

}  // namespace precinct::physics_baseline
