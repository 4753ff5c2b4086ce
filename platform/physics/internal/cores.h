#pragma once
// The physics state behind each component: Bullet objects and what the world remembers about them.
// Built when a component first joins a world and kept until the component is freed, so pooled objects
// that are switched off and on again reuse them.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/handle.h"
#include "platform/physics/internal/bullet.h"
#include "platform/physics/internal/slab.h"
#include "platform/physics/triangle_mesh.h"

namespace precinct {
class Collider;
class SceneObject;
class Joint;
class RigidBody;
}  // namespace precinct

namespace precinct::physics_detail {

class WorldImpl;
struct BodyCore;
struct ColliderCore;

// What a Bullet collision object's user pointer names: one collider's own object, or a body whose
// shape is made of `BodyCore::children`.
// What the pair rules read of one collider.
struct PairView {
    const BodyCore* body = nullptr;
    int layer = 0;
    bool usable = false;  // placed, and its component not being destroyed
    bool trigger = false;
    bool ignores = false;  // named in a collider-pair ignore
    bool dynamicBody = false;
};

struct Carrier {
    ColliderCore* collider = nullptr;
    BodyCore* body = nullptr;
    ColliderCore* sole = nullptr;  // the one collider it holds; null for a body of none or several
    // For a body's carrier with a sole collider: that collider's view, taken at the start of each step
    // (nothing that changes it runs inside Bullet's step), so the near callback reads it from here.
    PairView view;
};

inline Carrier* carrierOf(const btCollisionObject* o) {
    return static_cast<Carrier*>(o->getUserPointer());
}

struct ColliderCore {
    enum class Placement {
        Out,     // not simulated: not in a world, or no valid shape
        Static,  // its own static object
        Rider,   // a trigger with its own object moving with `body`
        Child,   // part of `body`'s shape
    };

    explicit ColliderCore(Collider& c) : owner(&c) {
        carrier.collider = this;
        carrier.sole = this;
    }
    // Cores come from a slab, so those a step reads lie together.
    static void* operator new(std::size_t) { return Slab<sizeof(ColliderCore)>::shared().take(); }
    static void operator delete(void* p) { Slab<sizeof(ColliderCore)>::shared().give(p); }

    // What every touching pair reads comes first, to share one cache line; some of it copied from the
    // scene, so a step need not reach into the scene objects for it.
    Collider* owner;
    WorldImpl* world = nullptr;  // the world it is registered with, or null
    BodyCore* body = nullptr;    // for Rider and Child
    std::uint64_t order = 0;     // the owner's creation order, from registration on
    Placement placement = Placement::Out;
    int layer = 0;         // its object's layer, as of the step's start
    int ignoreCount = 0;   // collider-pair ignores naming this collider
    bool trigger = false;  // the trigger flag the placement was made with
    // Whether a component besides the physics ones is on its object or bodyObject, so could hear its
    // callbacks; worked out again after any component is added anywhere.
    bool listens = true;
    SceneObject* bodyObject = nullptr;  // the body's object while placed with a body on another object
    std::uint64_t listenersSeen = 0;    // SceneObject::componentSerial() when `listens` was worked out

    int registryIndex = -1;  // position in the world's collider list
    int slot = -1;  // index in body->children (Child), body->riders (Rider) or the world's statics (Static)
    WorldImpl* ignoreWorld = nullptr;  // the world holding those ignores

    ShapePtr shape;  // user pointer: this core
    std::unique_ptr<btBvhTriangleMeshShape> meshTree;
    std::unique_ptr<btTriangleIndexVertexArray> meshArrays;
    std::shared_ptr<const TriangleMesh> builtMesh;  // keeps the arrays' data alive
    bool builtConvex = false;
    std::vector<float> terrainHeights;  // Bullet reads the heights from here
    std::uint64_t terrainVersion = 0;
    std::unique_ptr<btCollisionObject> object;  // own object for Static and Rider; user pointer: carrier
    Carrier carrier;

    // The collider's object as last read: world pose and scale, and its parent (to notice re-parenting).
    glm::vec3 objPos{0.0f};
    glm::quat objRot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 objScale{1.0f};
    HandleId parentId;
    btTransform local = btTransform::getIdentity();   // shape frame in its object's frame, scale applied
    btTransform inBody = btTransform::getIdentity();  // shape frame in the body object's frame
    bool reportedInvalid = false;
    bool reportedBadTransform = false;
    bool removing = false;           // inside its own removal, which may deliver exits
    bool readd = false;              // enabled again by one of those exits
    std::uint64_t movedInSync = 0;   // the sync that last moved this static collider
    std::uint64_t markedInSync = 0;  // the sync that last listed it as written
};

struct BodyCore {
    explicit BodyCore(RigidBody& b) : owner(&b) { carrier.body = this; }
    static void* operator new(std::size_t) { return Slab<sizeof(BodyCore)>::shared().take(); }
    static void operator delete(void* p) { Slab<sizeof(BodyCore)>::shared().give(p); }

    // What every touching pair reads comes first, to share one cache line; then what every step reads
    // and writes of each body, so a step touches few lines of each.
    Carrier carrier;
    RigidBody* owner;
    WorldImpl* world = nullptr;
    BodyPtr body;            // user pointer: carrier
    bool kinematic = false;  // as simulated: asked for, or forced by an invalid mass
    bool inWorld = false;
    bool activeBeforeStep = false;
    bool nested = false;  // an ancestor carries a body in the world
    glm::vec3 preStepVelocity{0.0f};
    float maxAngularVelocity = 0.0f;  // the owner's, copied when set
    SceneObject* object = nullptr;    // the owner's object, from its joining a world on
    glm::vec3 objPos{0.0f};
    glm::quat objRot{1.0f, 0.0f, 0.0f, 0.0f};
    btTransform frame = btTransform::getIdentity();  // the Bullet body's frame in its object's frame
    std::vector<ColliderCore*> children;             // solid colliders, in the compound's child order
    std::vector<ColliderCore*> riders;               // triggers moving with the body

    int registryIndex = -1;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    glm::vec3 objScale{1.0f};
    HandleId parentId;
    bool reportedBadMass = false;
    bool reportedBadTransform = false;
    std::uint64_t markedInSync = 0;  // the sync that last listed it as written
    std::uint64_t targetStep = 0;    // the step (stats.steps + 1 when set) its kinematic target is for
    bool reportedDynamicTarget = false;

    bool dynamic() const { return !kinematic; }
};

struct JointCore {
    explicit JointCore(Joint& j) : owner(&j) {}
    Joint* owner;
    WorldImpl* world = nullptr;
    int registryIndex = -1;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyCore* a = nullptr;
    BodyCore* b = nullptr;
};

}  // namespace precinct::physics_detail
