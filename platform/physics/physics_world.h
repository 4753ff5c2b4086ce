#pragma once
// The physics service: rigid bodies and colliders simulated by Bullet, layer rules, queries, trigger
// and contact callbacks.
//
// The world is an engine system. Each engine physics step runs one simulation step of exactly the
// engine's current step length (no sub-steps), after the components' onPhysicsStep calls:
//   1. bodies and static colliders whose transform, or an ancestor's, was written or re-parented since
//      the last look are moved there (teleported, velocity kept). Only those are read: the world follows
//      Transform's write log, so a write to an object with no collider below it costs a step or a
//      query nothing but one log entry; when more objects were written than the log holds, everything
//      is read (counted). A kinematic body given a target for the step (RigidBody::moveKinematic) is
//      placed by its target instead and not read;
//   2. one Bullet step;
//   3. dynamic bodies write their poses back to their objects;
//   4. trigger and contact enter/stay/exit callbacks for this step, in collider creation order (the
//      pair ordered by its earlier-created collider, then the later; the earlier side hears first).
// Callbacks go to every component on each collider's object, and on the body's object when that is
// another object, as long as the object is active and not being destroyed, whatever the component's
// enabled flag. Trigger pairs need a body on at least one side (kinematic counts); contact pairs need
// a dynamic body on at least one side.
//
// The world outlives scenes: the layer switches and the gravity persist across scene loads.
// It must be destroyed before its engine. Single-threaded, like the game loop.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/engine_system.h"
#include "platform/physics/hit.h"
#include "platform/physics/static_shape.h"

namespace precinct {

class Collider;
class Engine;
namespace physics_detail {
class WorldImpl;
}

// Whether a query reports trigger colliders. Default: casts do, overlap tests don't.
enum class QueryTriggers { Default, Include, Ignore };

// Counters of decided overflows and other events worth watching; they only grow.
struct PhysicsStats {
    std::uint64_t steps = 0;
    std::uint64_t droppedPairs = 0;        // touching pairs beyond kMaxTouchingPairs in a step: unreported
    std::uint64_t droppedEvents = 0;       // callbacks beyond the event queue's capacity: not delivered
    std::uint64_t truncatedQueries = 0;    // multi-hit queries that had more results than room
    std::uint64_t ignoreTableGrowths = 0;  // collider-pair ignores beyond kIgnoredPairsReserve: table grew
    std::uint64_t transformSyncs = 0;      // steps or queries that found written transforms to read
    std::uint64_t fullTransformSyncs = 0;  // of those, re-reads of everything: the write log overflowed
    std::uint64_t transformReads = 0;      // bodies and static colliders read by those syncs
    std::uint64_t kinematicTargets = 0;    // RigidBody::moveKinematic writes taken
};

class PhysicsWorld final : public EngineSystem {
public:
    // Touching collider pairs tracked per step; more are simulated but not reported (counted).
    static constexpr int kMaxTouchingPairs = 8192;
    // Results a world-owned multi-hit buffer holds; the rest are dropped (counted).
    static constexpr int kMaxQueryResults = 256;
    // Collider-pair ignores held without growing the table.
    static constexpr int kIgnoredPairsReserve = 1024;
    // Casts with no length go this far, in metres.
    static constexpr float kMaxCastDistance = 100000.0f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Adds itself to `engine` as a system and takes in the colliders and bodies already active there.
    explicit PhysicsWorld(Engine& engine);
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;
    ~PhysicsWorld() override;

    // The world serving `engine`, or null when none has been made for it.
    static PhysicsWorld* of(const Engine& engine);

    // m/s²; default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void setGravity(glm::vec3 g);

    // --- Layer rules. Both apply to contacts and trigger events, not to queries. ---
    // Whether colliders on layers `a` and `b` (0..31) touch; all pairs do until switched off.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    // Makes two colliders pass through each other and hear nothing of each other, until either is
    // destroyed or the ignore is lifted. Survives deactivation. A touching pair ends without an exit.
    void ignoreCollision(const Collider& a, const Collider& b, bool ignore = true);
    bool collisionIgnored(const Collider& a, const Collider& b) const;

    // --- Queries. Directions need not be unit length; a zero or non-finite direction, a negative
    // distance or a non-finite origin finds nothing. A collider the cast starts inside (or, for sphere
    // and capsule casts, starts overlapping) is not reported; mesh back faces are not hit. Colliders
    // on objects being destroyed are not found. Queries see every transform written before them. ---
    bool raycast(glm::vec3 origin, glm::vec3 direction, Hit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Default);
    bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Default);
    // Every collider the ray hits (its nearest hit each), nearest first. The first form fills `out`
    // and returns the count; the second returns a world-owned buffer valid until the next call.
    int raycastAll(glm::vec3 origin, glm::vec3 direction, std::span<Hit> out, float maxDistance = kInfinity,
                   LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Default);
    std::span<const Hit> raycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance = kInfinity,
                                    LayerMask mask = kDefaultQueryMask,
                                    QueryTriggers triggers = QueryTriggers::Default);
    // From `start` to `end`; a hit's distance is measured from `start`.
    bool linecast(glm::vec3 start, glm::vec3 end, Hit& hit, LayerMask mask = kDefaultQueryMask,
                  QueryTriggers triggers = QueryTriggers::Default);
    bool linecast(glm::vec3 start, glm::vec3 end, LayerMask mask = kDefaultQueryMask,
                  QueryTriggers triggers = QueryTriggers::Default);
    // Sweeps a sphere of `radius` (> 0) from `origin`; the hit point lies on the surface struck.
    bool sphereCast(glm::vec3 origin, float radius, glm::vec3 direction, Hit& hit,
                    float maxDistance = kInfinity, LayerMask mask = kDefaultQueryMask,
                    QueryTriggers triggers = QueryTriggers::Default);
    // Sweeps the capsule whose cap spheres are centred on `p1` and `p2`.
    bool capsuleCast(glm::vec3 p1, glm::vec3 p2, float radius, glm::vec3 direction, Hit& hit,
                     float maxDistance = kInfinity, LayerMask mask = kDefaultQueryMask,
                     QueryTriggers triggers = QueryTriggers::Default);
    // Colliders whose shape overlaps the sphere, in creation order. Same two forms as raycastAll.
    int overlapSphere(glm::vec3 center, float radius, std::span<Collider*> out,
                      LayerMask mask = kDefaultQueryMask, QueryTriggers triggers = QueryTriggers::Default);
    std::span<Collider* const> overlapSphere(glm::vec3 center, float radius,
                                             LayerMask mask = kDefaultQueryMask,
                                             QueryTriggers triggers = QueryTriggers::Default);
    // Whether any collider overlaps the capsule whose cap spheres are centred on `p1` and `p2`.
    bool checkCapsule(glm::vec3 p1, glm::vec3 p2, float radius, LayerMask mask = kDefaultQueryMask,
                      QueryTriggers triggers = QueryTriggers::Default);
    bool checkSphere(glm::vec3 center, float radius, LayerMask mask = kDefaultQueryMask,
                     QueryTriggers triggers = QueryTriggers::Default);

    // Calls `visit` for every enabled, non-trigger static collider (no body) on an active object in
    // `layers`, in creation order, with its world-space shape as of now. Meshes and terrains come as
    // triangles, possibly in several calls per collider.
    void forEachStaticCollider(const std::function<void(const StaticShape&)>& visit,
                               LayerMask layers = kAllLayers);

    const PhysicsStats& stats() const;

    // EngineSystem
    void physicsStep(Engine& engine, float step) override;

private:
    Engine& engine_;
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace precinct
