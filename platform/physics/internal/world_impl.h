#pragma once
// The physics world's implementation: Bullet's world and the engine semantics built on it.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "common/layers.h"
#include "platform/physics/contact.h"
#include "platform/physics/hit.h"
#include "platform/physics/internal/bullet.h"
#include "platform/physics/internal/cores.h"
#include "platform/physics/internal/shapes.h"
#include "platform/physics/physics_material.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/static_shape.h"

namespace precinct {
class Engine;
class SceneObject;
}  // namespace precinct

namespace precinct::physics_detail {

// Manifold points closer than this count as touching for contacts (metres). Bullet keeps points a
// little apart from resting surfaces; triggers use 0, so a volume is entered only by real overlap.
inline constexpr btScalar kContactSlop = 0.01f;
// A sweep hit within this distance of its start means the shape started overlapping (metres).
inline constexpr btScalar kStartOverlap = 1e-4f;
// Relative sliding speed below which static friction applies (m/s).
inline constexpr btScalar kStaticFrictionSpeed = 0.1f;
inline constexpr int kMaxPointsPerContact = 4;

// Bullet multiplies the two objects' friction and restitution. Objects whose materials all combine to
// the default friction and no bounce carry these, so Bullet's product is already the combined value
// and their contacts skip the material callback.
inline const btScalar kPlainFriction = btSqrt(btScalar(0.6));
inline constexpr btScalar kPlainRestitution = 0;
// Whether a collider's material needs the material callback: any pair of materials that don't gives
// friction 0.6 (the average, minimum or maximum of 0.6 and 0.6) and no bounce.
bool needsMaterialCallback(const PhysicsMaterial& m);

// Broadphase groups: colliders without a body never pair with each other.
inline constexpr int kStaticGroup = 1;
inline constexpr int kMovingGroup = 2;

// Dispatcher that lets kinematic bodies and static triggers meet (Bullet's default refuses any pair of
// non-dynamic objects); the engine's pair rules are applied by the near callback.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

class WorldImpl {
public:
    explicit WorldImpl(Engine& engine);
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;
    ~WorldImpl();

    static WorldImpl* of(const Engine& engine);
    static bool exists(const WorldImpl* world);
    // Takes in the components that were enabled before the world existed.
    void adoptScene();

    // --- Components join and leave (world_registry.cpp). ---
    void addCollider(ColliderCore& c);
    void removeCollider(ColliderCore& c, bool deliverExits = true);
    void colliderChanged(ColliderCore& c);
    void colliderDestroyed(const Collider& c);
    void addBody(BodyCore& b);
    void removeBody(BodyCore& b);
    void bodySettingsChanged(BodyCore& b);
    // RigidBody::moveKinematic: the body's pose for the coming step.
    void moveKinematic(BodyCore& b, glm::vec3 position, glm::quat rotation);
    void addJoint(JointCore& j);
    void removeJoint(JointCore& j);

    // --- Stepping (world_step.cpp). ---
    void step(float dt);
    // Moves into Bullet the bodies and colliders whose transform, or an ancestor's, was written or
    // re-parented since the last look (Transform's write log); everything when the log overflowed.
    void syncIfNeeded();

    // --- Rules (world_rules.cpp). ---
    bool layersCollide(int a, int b) const { return (layerBits_[a & 31] >> (b & 31)) & 1u; }
    void setLayerCollision(int a, int b, bool collide);
    void setIgnored(const Collider& a, const Collider& b, bool ignore);
    bool isIgnored(const ColliderCore& a, const ColliderCore& b) const;
    // Whether two colliders may touch and be told of it.
    bool pairAllowed(const ColliderCore& a, const ColliderCore& b) const {
        return viewsAllowed(viewOf(a), viewOf(b), a, b);
    }
    static PairView viewOf(const ColliderCore& c);
    bool viewsAllowed(const PairView& va, const PairView& vb, const ColliderCore& a,
                      const ColliderCore& b) const;
    // The rules for two carriers that each hold one collider; inside a step only.
    bool solesAllowed(const Carrier& a, const Carrier& b) const {
        return viewsAllowed(a.body ? a.view : viewOf(*a.sole), b.body ? b.view : viewOf(*b.sole), *a.sole,
                            *b.sole);
    }
    // The object-level part of the rules, for pairs where at least one side is a compound body whose
    // children are checked one by one later.
    bool carriersAllowed(const Carrier& a, const Carrier& b) const;

    // --- Queries (world_queries.cpp). ---
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                 QueryTriggers triggers, Hit* hit);
    int raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance, LayerMask mask,
                   QueryTriggers triggers, std::span<Hit> out);
    bool sweep(const btConvexShape& shape, const btTransform& from, glm::vec3 direction, float maxDistance,
               LayerMask mask, QueryTriggers triggers, Hit* hit);
    bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, float maxDistance, LayerMask mask,
                    QueryTriggers triggers, Hit* hit);
    bool capsuleCast(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction, float maxDistance,
                     LayerMask mask, QueryTriggers triggers, Hit* hit);
    // Colliders overlapping `shape` at `pose`, in creation order; stops at the first when `out` is empty.
    int overlap(const btCollisionShape& shape, const btTransform& pose, LayerMask mask,
                QueryTriggers triggers, std::span<Collider*> out, bool anyIsEnough);
    std::span<Hit> hitBuffer() { return hitBuffer_; }
    std::span<Collider*> overlapBuffer() { return overlapBuffer_; }
    // Whether `c` is reported by a query with these rules.
    bool queryAccepts(const ColliderCore& c, LayerMask mask, bool includeTriggers) const;

    // --- Baked-data view (world_static_geometry.cpp). ---
    void forEachStaticCollider(const std::function<void(const StaticShape&)>& visit, LayerMask layers);

    // --- Events (world_events.cpp). ---
    // Records the touching points of a pair the near callback has just brought up to date, while the
    // step's collision detection has them in cache. Only during a step's Bullet step.
    void collectPair(btBroadphasePair& pair);
    // Puts the step's pairs in order, one record per collider pair.
    void finishPairs();
    void queueStepEvents();
    void dispatchEvents();
    // Ends every reported pair of `c`: exits now (or in the running dispatch), unless `silent`.
    void endPairsOf(const ColliderCore& c, bool silent);
    void endPair(const ColliderCore& a, const ColliderCore& b);

    // The collider a Bullet object and shape index name (a compound child index for bodies).
    static ColliderCore* colliderAt(const btCollisionObject* o, int childIndex);
    static ColliderCore* soleCollider(const Carrier& c) { return c.sole; }
    // Whether anything but physics components could hear `c`'s callbacks.
    static bool listens(ColliderCore& c);

    btTransform colliderWorldTransform(const ColliderCore& c) const;

    Engine& engine;
    PhysicsWorld* facade = nullptr;
    PhysicsStats stats;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    void setGravity(glm::vec3 g);

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

private:
    friend class precinct::PhysicsWorld;

    // --- Placement (world_placement.cpp). ---
    void place(ColliderCore& c);
    void unplace(ColliderCore& c);
    BodyCore* findBodyFor(const ColliderCore& c) const;
    bool buildShape(ColliderCore& c, bool convex);
    void readObjectPose(ColliderCore& c);
    void updateDimensions(ColliderCore& c);
    void updateInBody(ColliderCore& c);
    void ensureOwnObject(ColliderCore& c, bool rider);
    void rebuildBodyShape(BodyCore& b);
    void applyBodySettings(BodyCore& b);
    void applyDamping(BodyCore& b);
    void teleport(BodyCore& b);
    void placeRiders(BodyCore& b);
    void reattachBelow(SceneObject& root);
    void updateNested(BodyCore& b);
    void wakeBodiesTouching(const btCollisionObject& o);

    // --- Sync and write-back (world_step.cpp). ---
    void syncWritten();
    void markBelow(const SceneObject& o);
    void markCollider(ColliderCore& c);
    void markBody(BodyCore& b);
    void syncAll();
    void syncStatics(std::span<ColliderCore* const> colliders, std::uint64_t sync);
    void syncBody(BodyCore& b);
    bool syncStatic(ColliderCore& c);  // true when it moved
    void checkTerrains();
    void writeBack();
    // Sets the material callback flag on the objects whose colliders' materials need it.
    void updateMaterialFlags(BodyCore& b);
    static void setMaterialCallback(btCollisionObject& o, bool needed);

    // --- Joints (world_joints.cpp). ---
    void linkJoint(JointCore& j);
    void unlinkJoint(JointCore& j);
    void unlinkJointsOf(BodyCore& b);
    void linkWaitingJoints();
    bool linkable(const JointCore& j, BodyCore*& a, BodyCore*& b) const;

    struct PairRecord {
        std::uint64_t lo = 0, hi = 0;  // creation orders, lo < hi
        ColliderCore* a = nullptr;     // the collider created first
        ColliderCore* b = nullptr;
        bool trigger = false;
        bool dead = false;  // ended since it was recorded (disable, ignore)
        int event = -1;     // its enter or stay in the running dispatch
        int contact = -1;   // its points, in the matching contact list
    };
    // Kept apart from the records so that sorting them moves little.
    struct ContactSet {
        int pointCount = 0;
        std::array<ContactPoint, kMaxPointsPerContact> points{};  // as seen from the record's `a`
        glm::vec3 relativeVelocity{0.0f};                         // b's velocity − a's
    };
    enum class EventKind : std::uint8_t { Enter, Stay, Exit };
    struct Event {
        EventKind kind;
        bool trigger;
        bool cancelled;
        int record;  // into committed_ for enters and stays, -1 for exits
        ColliderCore* a;
        ColliderCore* b;
        SceneObject* aBody;  // the object of a's body when that is another object; hears a's events too
        SceneObject* bBody;
    };
    static bool recordLess(const PairRecord& x, const PairRecord& y);
    void collectManifold(const btPersistentManifold& m);
    // Sorts pending_ by recordLess.
    void sortPending();
    // The touching points of a manifold between two single colliders, as at most one record.
    void collectSolePair(const btPersistentManifold& m, ColliderCore& x, ColliderCore& y);
    // A new record for `a` (created first) and `b`; null when the step's pairs are full (counted).
    PairRecord* addPending(ColliderCore& a, ColliderCore& b, bool trigger);
    static void addPoint(ContactSet& contact, const btManifoldPoint& p, bool body0First);
    void appendEvent(const Event& e);
    void deliver(const Event& e, ColliderCore& self, ColliderCore& other, bool selfIsA);

    struct IgnoredPair {
        std::uint64_t lo, hi;  // creation orders, lo < hi; the table is sorted by them
        ColliderCore* loCore;
        ColliderCore* hiCore;
    };
    std::array<std::uint32_t, 32> layerBits_;
    std::vector<IgnoredPair> ignored_;

    std::vector<ColliderCore*> colliders_;  // registered, any placement
    std::vector<ColliderCore*> terrains_;   // registered terrain colliders, checked for new heights
    std::vector<BodyCore*> bodies_;
    std::vector<ColliderCore*> statics_;  // placed Static, in no particular order
    std::vector<JointCore*> joints_;
    int nestedBodies_ = 0;
    std::uint64_t writeCursor_ = 0;   // how far this world has read Transform's write log
    std::uint64_t syncedSerial_ = 0;  // Transform::writeSerial() at that read
    std::uint64_t syncEpoch_ = 0;     // counts syncs; marks what a sync has already taken
    std::uint64_t layerSerial_ = 0;   // SceneObject::layerSerial() when the colliders' layers were copied
    std::vector<SceneObject*> writtenScratch_;
    std::vector<BodyCore*> dirtyBodies_;
    std::vector<ColliderCore*> dirtyColliders_;
    float dampingStep_ = 0.0f;  // the step length the bodies' damping was converted for

    std::vector<PairRecord> pending_;    // this step's touching pairs while collecting
    std::vector<PairRecord> committed_;  // the pairs reported touching after the last step
    std::vector<ContactSet> pendingContacts_;
    struct FoundPair {
        std::uint64_t lo, hi;
        bool trigger;
    };
    std::vector<FoundPair> foundOrder_;  // last step's pairs in the order they were found
    std::vector<int> sortOrder_;         // those found positions in sorted order
    std::vector<PairRecord> sorted_;     // scratch for sorting pending_
    btManifoldArray manifoldScratch_;
    bool collecting_ = false;  // inside the step's Bullet step: the near callback records pairs
    std::vector<ContactSet> committedContacts_;
    std::vector<Event> events_;
    std::size_t eventCursor_ = 0;
    bool dispatching_ = false;
    std::size_t eventCapacity_;

    std::vector<Hit> hitBuffer_;
    std::vector<Collider*> overlapBuffer_;
    std::vector<Hit> hitScratch_;
    std::vector<ColliderCore*> orderScratch_;
    std::vector<Collider*> colliderScratch_;
    std::vector<RigidBody*> bodyScratch_;
    std::vector<glm::vec3> triangleScratch_;
    btAlignedObjectArray<const btDbvtNode*> overlapStack_;
    btSphereShape querySphere_{1.0f};
    ResizableCapsule queryCapsule_{1.0f, 1.0f};
    btCollisionObject queryObject_;
};

}  // namespace precinct::physics_detail
