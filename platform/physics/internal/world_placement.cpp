// Where each collider lives in Bullet (its own static object, a trigger riding a body, or part of a
// body's shape), how its shape is built and sized, and how bodies are set up.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

using P = ColliderCore::Placement;

// Hull margin: small, because Bullet grows convex hulls by it.
constexpr btScalar kHullMargin = 0.01f;

const char* kindName(ColliderShape s) {
    switch (s) {
        case ColliderShape::Box:
            return "BoxCollider";
        case ColliderShape::Sphere:
            return "SphereCollider";
        case ColliderShape::Capsule:
            return "CapsuleCollider";
        case ColliderShape::Mesh:
            return "MeshCollider";
        case ColliderShape::Terrain:
            return "TerrainCollider";
    }
    // Reached only by a value outside the listed kinds, so a log message still gets a usable name.
    return "Collider";
}

HandleId parentIdOf(const SceneObject& o) {
    return o.parent() ? o.parent()->handleId() : HandleId{};
}

// Each quarter turn carries +Y onto the positive asked axis: -90° about Z takes (0, 1, 0) to (1,
// 0, 0), and +90° about X takes it to (0, 0, 1). Y needs no turn and falls through to the
// identity.
btQuaternion axisRotation(CapsuleCollider::Axis axis) {
    // Bullet's capsule lies along Y; turn Y onto the asked axis.
    switch (axis) {
        case CapsuleCollider::Axis::X:
            return btQuaternion(btVector3(0, 0, 1), -SIMD_HALF_PI);
        case CapsuleCollider::Axis::Z:
            return btQuaternion(btVector3(1, 0, 0), SIMD_HALF_PI);
        case CapsuleCollider::Axis::Y:
            break;
    }
    return btQuaternion::getIdentity();
}

}  // namespace

// Walks from the collider's own object up through its parents, so the nearest RigidBody wins. One
// that belongs to another world or is about to be destroyed is passed over and the search goes on
// above it. Null means the collider stands on its own; terrain gets that answer at once and never
// joins a body.
BodyCore* WorldImpl::findBodyFor(const ColliderCore& c) const {
    if (c.owner->shape() == ColliderShape::Terrain) return nullptr;
    for (const SceneObject* o = &c.owner->object(); o; o = o->parent())
        for (const auto& component : o->components())
            if (auto* r = dynamic_cast<RigidBody*>(component.get()))
                if (r->core_->world == this && !r->pendingDestroy()) return r->core_.get();
    return nullptr;
}

// Copies the transform into the core. updateDimensions and updateInBody work from these copies and
// not from the live transform, so they must be refreshed before either is called.
void WorldImpl::readObjectPose(ColliderCore& c) {
    const SceneObject& o = c.owner->object();
    c.objPos = o.transform.position();
    c.objRot = o.transform.rotation();
    c.objScale = o.transform.lossyScale();
    c.parentId = parentIdOf(o);
}

// Makes the kind of shape the collider needs but not its final size: box, sphere and capsule start
// with placeholder dimensions, are created once and are then resized by updateDimensions. Mesh and
// terrain shapes are kept until their source data, or the choice of convex or not, changes.
bool WorldImpl::buildShape(ColliderCore& c, bool convex) {
    Collider& col = *c.owner;
    switch (col.shape()) {
        case ColliderShape::Box:
            if (!c.shape) c.shape = makeSmallShape<ResizableBox>(btVector3(0.5f, 0.5f, 0.5f));
            break;
        case ColliderShape::Sphere:
            if (!c.shape) c.shape = makeSmallShape<btSphereShape>(0.5f);
            break;
        case ColliderShape::Capsule:
            if (!c.shape) c.shape = makeSmallShape<ResizableCapsule>(0.5f, 0.5f);
            break;
        case ColliderShape::Mesh: {
            const auto& mesh = static_cast<MeshCollider&>(col).mesh();
            if (c.shape && c.builtMesh == mesh && c.builtConvex == convex) break;
            // Dropped from the outside in: the scaled shape refers to the tree, and the tree
            // refers to the arrays.
            c.shape.reset();
            c.meshTree.reset();
            c.meshArrays.reset();
            if (convex) {
                auto hull = std::make_unique<btConvexHullShape>();
                // Passing false puts off the bounding box until all points are in; the single
                // recalcLocalAabb below then computes it once instead of once per vertex.
                for (glm::vec3 v : mesh->vertices) hull->addPoint(toBullet(v), false);
                hull->recalcLocalAabb();
                hull->setMargin(kHullMargin);
                c.shape = std::move(hull);
            } else {
                static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar), "vertices are read in place");
                // Bullet keeps these pointers and does not copy the data, so the mesh's index and
                // vertex storage must neither move nor be freed while the shape is in use.
                c.meshArrays = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(mesh->triangleCount()),
                    reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
                    static_cast<int>(3 * sizeof(std::uint32_t)), static_cast<int>(mesh->vertices.size()),
                    const_cast<btScalar*>(&mesh->vertices[0].x), static_cast<int>(sizeof(glm::vec3)));
                c.meshTree = std::make_unique<btBvhTriangleMeshShape>(c.meshArrays.get(), true);
                // The wrapper carries the scale, so a change of object scale only needs
                // setLocalScaling in updateDimensions and leaves the triangle tree as it was
                // built.
                c.shape =
                    std::make_unique<btScaledBvhTriangleMeshShape>(c.meshTree.get(), btVector3(1, 1, 1));
            }
            c.builtMesh = mesh;
            c.builtConvex = convex;
            break;
        }
        case ColliderShape::Terrain: {
            const Terrain* terrain = static_cast<TerrainCollider&>(col).terrain();
            if (c.shape && terrain && c.terrainVersion == terrain->heightsVersion()) break;
            // The old shape reads c.terrainHeights in place, so it has to go before the assign
            // below may reallocate that buffer.
            c.shape.reset();
            const std::span<const float> heights = terrain->heights();
            // The height field does not copy its samples; this copy must live, unchanged, as long
            // as the shape. It must hold at least one sample, since lo and hi are dereferenced.
            c.terrainHeights.assign(heights.begin(), heights.end());
            const auto [lo, hi] = std::minmax_element(c.terrainHeights.begin(), c.terrainHeights.end());
            auto field = std::make_unique<btHeightfieldTerrainShape>(terrain->samplesX(), terrain->samplesZ(),
                                                                     c.terrainHeights.data(), 1.0f, *lo, *hi,
                                                                     1, PHY_FLOAT, false);
            // Bullet spaces samples one unit apart. There is one gap fewer than there are samples,
            // so 101 samples over a size of 200 give a spacing of 2. Heights are already in world
            // units and keep a scale of 1.
            field->setLocalScaling(
                btVector3(terrain->size().x / static_cast<float>(terrain->samplesX() - 1), 1.0f,
                          terrain->size().y / static_cast<float>(terrain->samplesZ() - 1)));
            field->buildAccelerator();
            c.shape = std::move(field);
            c.terrainVersion = terrain->heightsVersion();
            break;
        }
    }
    // Set on the outermost shape on every call, since a rebuilt mesh or terrain shape starts
    // without it.
    c.shape->setUserPointer(&c);
    // An object kept from an earlier placement may still point at the shape that was just
    // replaced.
    if (c.object) c.object->setCollisionShape(c.shape.get());
    return true;
}

// Applies the component's settings and the object's scale to the shape, and sets c.local, the
// shape's pose relative to the object. Needs the shape from buildShape and the scale from
// readObjectPose. Sizes use the absolute scale while centres use the signed one: a box of size 2
// and centre 1 on an axis scaled by -3 gets half extent 3 and centre -3.
void WorldImpl::updateDimensions(ColliderCore& c) {
    const Collider& col = *c.owner;
    const glm::vec3 s = glm::abs(c.objScale);
    switch (col.shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(col);
            static_cast<ResizableBox&>(*c.shape).setHalfExtents(toBullet(box.size() * 0.5f * s));
            c.local = btTransform(btQuaternion::getIdentity(), toBullet(box.center() * c.objScale));
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(col);
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale
            // (1, 2, 3) becomes 1.5.
            static_cast<btSphereShape&>(*c.shape).setUnscaledRadius(sphere.radius() *
                                                                    std::max({s.x, s.y, s.z}));
            c.local = btTransform(btQuaternion::getIdentity(), toBullet(sphere.center() * c.objScale));
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(col);
            const int axis = static_cast<int>(capsule.direction());
            // The radius follows the larger scale of the two axes across the capsule. The
            // direction's integer value doubles as an index into the scale, so the enum has to
            // number its axes in x, y, z order.
            const float radius = capsule.radius() * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
            // Height includes both round caps, whereas the shape wants half of the straight part:
            // height 2 and radius 0.5 give 0.5. A height of 0.8 with the same radius would give
            // -0.1, which is clamped to 0 and leaves a sphere.
            const float half = std::max(0.0f, capsule.height() * s[axis] * 0.5f - radius);
            static_cast<ResizableCapsule&>(*c.shape).setSize(radius, half);
            c.local = btTransform(axisRotation(capsule.direction()), toBullet(capsule.center() * c.objScale));
            break;
        }
        case ColliderShape::Mesh:
            c.shape->setLocalScaling(toBullet(s));
            c.local = btTransform::getIdentity();
            break;
        // The object's scale is not applied to terrain. With heights from 2 to 10 the field is
        // raised by 6, so that its samples end up at their true heights above the object's origin.
        case ColliderShape::Terrain: {
            const Terrain* terrain = static_cast<const TerrainCollider&>(col).terrain();
            const auto [lo, hi] = std::minmax_element(c.terrainHeights.begin(), c.terrainHeights.end());
            // Bullet centres a height field on the middle of its box.
            c.local = btTransform(
                btQuaternion::getIdentity(),
                btVector3(terrain->size().x * 0.5f, (*lo + *hi) * 0.5f, terrain->size().y * 0.5f));
            break;
        }
    }
}

// Computes the shape's pose relative to the body object, without scale, which c.local already
// includes. For a body object at (10, 0, 0) and a collider object at (12, 0, 0), both unrotated, a
// local offset of (0, 1, 0) gives (2, 1, 0).
void WorldImpl::updateInBody(ColliderCore& c) {
    const BodyCore& b = *c.body;
    // On the same object the two poses cancel out, so using c.local directly also avoids rounding
    // error from the inverse.
    if (&c.owner->object() == &b.owner->object()) {
        c.inBody = c.local;
        return;
    }
    c.inBody = toBullet(b.objPos, b.objRot).inverse() * toBullet(c.objPos, c.objRot) * c.local;
}

// Prepares the separate Bullet object used by static colliders and riders. The object is created
// once and reused by later placements, so everything that depends on the placement is set again
// here. c.shape and c.trigger must be up to date before the call.
void WorldImpl::ensureOwnObject(ColliderCore& c, bool rider) {
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.carrier);
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    int flags = rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Has to follow setCollisionFlags, which replaces the whole set of flags, including the one
    // for the material callback.
    setMaterialCallback(o, needsMaterialCallback(c.owner->material));
    o.setFriction(kPlainFriction);
    o.setRestitution(kPlainRestitution);
    // Static objects sleep so Bullet leaves their boxes alone; sync moves them when their transform does.
    o.forceActivationState(rider ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

// Puts a registered collider into Bullet in one of three ways: a solid one under a body becomes
// part of that body's shape, a trigger under a body becomes a rider, and anything else becomes a
// static object. If a check fails it stays Out, so a later call can try again. The reported flags
// keep repeated attempts from repeating the warning.
void WorldImpl::place(ColliderCore& c) {
    if (c.placement != P::Out || c.world != this) return;
    Collider& col = *c.owner;
    const SceneObject& o = col.object();
    if (!col.hasValidShape()) {
        if (!c.reportedInvalid && !col.awaitingData())
            logWarning(
                std::string(kindName(col.shape())) + " on '" + o.name +
                "' has no valid shape (zero or negative size, or no data); it is left out of the world");
        c.reportedInvalid = true;
        return;
    }
    readObjectPose(c);
    // Checked before anything reaches Bullet, because a NaN or infinite pose would spread into the
    // broadphase's boxes and the contact solver.
    if (!finite(c.objPos) || !finite(c.objRot) || !finite(c.objScale)) {
        if (!c.reportedBadTransform)
            logWarning(std::string(kindName(col.shape())) + " on '" + o.name +
                       "' has a non-finite transform; it is left out of the world until it is finite");
        c.reportedBadTransform = true;
        return;
    }
    if (c.objScale.x == 0.0f || c.objScale.y == 0.0f || c.objScale.z == 0.0f) {
        if (!c.reportedInvalid)
            logWarning(std::string(kindName(col.shape())) + " on '" + o.name +
                       "' is scaled to nothing; it is left out of the world");
        c.reportedInvalid = true;
        return;
    }
    // Cleared once the checks have passed, so a collider that turns bad again later is reported
    // again.
    c.reportedInvalid = false;
    c.reportedBadTransform = false;
    c.layer = o.layer();
    BodyCore* b = findBodyFor(c);
    // Null when the body sits on the collider's own object, so that this field names only a
    // separate object.
    c.bodyObject = b && &b->owner->object() != &o ? &b->owner->object() : nullptr;
    c.listenersSeen = 0;
    // Only a simulated body needs a convex mesh; static and kinematic ones keep every triangle.
    const bool convex = col.shape() == ColliderShape::Mesh &&
                        (static_cast<MeshCollider&>(col).convex() || (b && b->dynamic()));
    if (!buildShape(c, convex)) return;
    updateDimensions(c);
    c.trigger = col.isTrigger();
    // A child has no Bullet object in the world of its own; the body stands for it, which is why
    // this branch returns before ensureOwnObject.
    if (b && !c.trigger) {
        c.placement = P::Child;
        c.body = b;
        // The slot is the index in the body's children, and rebuildBodyShape adds compound
        // children in the same order, so it is also the compound child index.
        c.slot = static_cast<int>(b->children.size());
        b->children.push_back(&c);
        updateInBody(c);
        rebuildBodyShape(*b);
        return;
    }
    // Reads c.trigger, so it must come after that has been copied from the component.
    ensureOwnObject(c, b != nullptr);
    if (b) {
        c.placement = P::Rider;
        c.body = b;
        c.slot = static_cast<int>(b->riders.size());
        b->riders.push_back(&c);
        updateInBody(c);
        world.addCollisionObject(c.object.get(), kMovingGroup, kStaticGroup | kMovingGroup);
    } else {
        c.placement = P::Static;
        c.slot = static_cast<int>(statics_.size());
        statics_.push_back(&c);
        // The mask leaves out the static group, so two static colliders never form a pair, while
        // riders and bodies still meet this one.
        world.addCollisionObject(c.object.get(), kStaticGroup, kMovingGroup);
    }
    // The object was added with whatever pose it had before, so the box computed then may be
    // wrong; updateSingleAabb below corrects it once the pose is set.
    c.object->setWorldTransform(colliderWorldTransform(c));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    world.updateSingleAabb(c.object.get());
    if (c.placement == P::Static) wakeBodiesTouching(*c.object);
}

// Takes the collider out of Bullet but keeps its shape and object, so that place can reuse them.
// Calling it for a collider that is already Out does nothing.
void WorldImpl::unplace(ColliderCore& c) {
    switch (c.placement) {
        case P::Out:
            return;
        case P::Static:
            world.removeCollisionObject(c.object.get());
            // The last entry moves into the gap and takes over its slot, so removal costs the same
            // at any list length. When c is itself the last entry it is copied onto itself and
            // then popped.
            statics_[static_cast<std::size_t>(c.slot)] = statics_.back();
            statics_[static_cast<std::size_t>(c.slot)]->slot = c.slot;
            statics_.pop_back();
            break;
        case P::Rider: {
            world.removeCollisionObject(c.object.get());
            auto& riders = c.body->riders;
            riders[static_cast<std::size_t>(c.slot)] = riders.back();
            riders[static_cast<std::size_t>(c.slot)]->slot = c.slot;
            riders.pop_back();
            break;
        }
        case P::Child: {
            auto& children = c.body->children;
            // Unlike the other two lists this one keeps its order, because positions have to match
            // the compound's child indices; the colliders behind the gap each move down by one
            // slot.
            children.erase(children.begin() + c.slot);
            for (std::size_t i = static_cast<std::size_t>(c.slot); i < children.size(); ++i)
                children[i]->slot = static_cast<int>(i);
            c.placement = P::Out;
            // Still needs c.body, which is why that is cleared only after the switch. The collider
            // is already off the children list, so the body's new shape leaves it out.
            rebuildBodyShape(*c.body);
            break;
        }
    }
    c.placement = P::Out;
    c.body = nullptr;
    c.bodyObject = nullptr;
    c.listenersSeen = 0;
    c.slot = -1;
}

// Chooses the body's shape from its number of children: the empty shape for none, the child's own
// shape for one, a compound for more. b.frame records where Bullet's body origin lies relative to
// the body object. Mass, inertia and pose all depend on that choice, so they are redone afterwards
// in that order.
void WorldImpl::rebuildBodyShape(BodyCore& b) {
    btRigidBody& body = *b.body;
    const btCollisionShape* before = body.getCollisionShape();
    btCollisionShape* shape = &b.empty;
    b.carrier.sole = b.children.size() == 1 ? b.children[0] : nullptr;
    b.frame = btTransform::getIdentity();
    for (ColliderCore* c : b.children) updateInBody(*c);
    if (b.children.size() == 1) {
        // One collider: the body is that shape, with its centre of mass at the shape's centre.
        shape = b.children[0]->shape.get();
        b.frame = b.children[0]->inBody;
    } else if (b.children.size() > 1) {
        // Several: a compound about the body object's origin.
        if (!b.compound)
            b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
        btCompoundShape& compound = *b.compound;
        // Compares shape pointers index by index, so the same children in another order count as a
        // change.
        const bool sameChildren = compound.getNumChildShapes() == static_cast<int>(b.children.size()) &&
                                  std::equal(b.children.begin(), b.children.end(), compound.getChildList(),
                                             [](const ColliderCore* c, const btCompoundShapeChild& child) {
                                                 return c->shape.get() == child.m_childShape;
                                             });
        // Only poses or sizes can differ here. The children's transforms are written without
        // updating the bounds each time, and one recalculation follows, which also picks up
        // resized shapes.
        if (sameChildren) {
            for (std::size_t i = 0; i < b.children.size(); ++i)
                compound.updateChildTransform(static_cast<int>(i), b.children[i]->inBody, false);
            compound.recalculateLocalAabb();
        } else {
            // Removing from the end means no child has to be moved into a gap. Adding them again
            // in list order restores the match between slot and child index.
            while (compound.getNumChildShapes() > 0)
                compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
            for (ColliderCore* c : b.children) compound.addChildShape(c->inBody, c->shape.get());
        }
        shape = b.compound.get();
    }
    body.setCollisionShape(shape);
    // Must follow setCollisionShape, since the inertia is computed from the body's current shape.
    applyBodySettings(b);
    // A new frame moves the body's origin relative to its object, so the Bullet pose is recomputed
    // to keep the object where it is. For a lone box centred 1 above the object, Bullet's origin
    // is placed 1 higher.
    teleport(b);
    if (b.inWorld && before != shape && body.getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(body.getBroadphaseHandle(), &dispatcher);
}

// Brings the Bullet body in line with the component's settings. It can be called repeatedly:
// velocities are reset only on a change between kinematic and dynamic, or for the spin when
// rotation is frozen. A mass that is zero, negative or not finite makes the body kinematic, with
// one warning until the mass is valid again.
void WorldImpl::applyBodySettings(BodyCore& b) {
    RigidBody& owner = *b.owner;
    btRigidBody& body = *b.body;
    const bool massValid = std::isfinite(owner.mass_) && owner.mass_ > 0.0f;
    if (!massValid && !owner.kinematic_ && !b.reportedBadMass) {
        logWarning("RigidBody on '" + owner.object().name +
                   "' has a mass that is not positive; it is kept kinematic");
        b.reportedBadMass = true;
    }
    if (massValid) b.reportedBadMass = false;
    const bool kinematic = owner.kinematic_ || !massValid;
    // Compared before b.kinematic is overwritten, as the old value is needed to detect the change.
    const bool switched = kinematic != b.kinematic;
    b.kinematic = kinematic;
    int flags = body.getCollisionFlags();
    if (kinematic) {
        // Bullet marks a body static when its mass is set to zero, so the flags are written after
        // this call to clear that bit again.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet keeps moving it with its transform and derives its velocity.
        flags = (flags | btCollisionObject::CF_KINEMATIC_OBJECT) & ~btCollisionObject::CF_STATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        const btCollisionShape* shape = body.getCollisionShape();
        if (shape == &b.empty) {
            // No collider: spin like a small ball rather than not at all.
            inertia.setValue(0.1f * owner.mass_, 0.1f * owner.mass_, 0.1f * owner.mass_);
        } else {
            shape->calculateLocalInertia(owner.mass_, inertia);
        }
        body.setMassProps(owner.mass_, inertia);
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        body.setCollisionFlags(flags);
        // Bullet's ordinary state change does not leave DISABLE_DEACTIVATION, so a body that was
        // kinematic has to be forced out of it or it would never fall asleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION || switched)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    // setMassProps only stores the inertia in the body's own axes; this refreshes the world-space
    // tensor that the solver uses.
    body.updateInertiaTensor();
    body.setFriction(kPlainFriction);
    body.setRestitution(kPlainRestitution);
    updateMaterialFlags(b);
    // Velocity from the previous mode is not carried over, so a body released from kinematic
    // motion starts at rest.
    if (switched) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Keeps Bullet's world from overwriting the gravity set per body on the next line, which is
    // what lets useGravity_ differ between bodies.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force using the body's mass, so it must come after
    // setMassProps.
    body.setGravity(owner.useGravity_ && !kinematic ? toBullet(gravity) : btVector3(0, 0, 0));
    body.setAngularFactor(owner.freezeRotation_ ? 0.0f : 1.0f);
    // The zero factor only blocks new spin from torques and impulses; spin the body already has
    // must be removed separately.
    if (owner.freezeRotation_) body.setAngularVelocity(btVector3(0, 0, 0));
    applyDamping(b);
}

void WorldImpl::applyDamping(BodyCore& b) {
    // Bullet scales velocity by (1 - d)^step; the game's drag scales it by 1 / (1 + drag × step).
    const float step = dampingStep_ > 0.0f ? dampingStep_ : 0.02f;
    // Solves (1 - d)^step = 1 / (1 + drag × step) for d. With drag 1 and a step of 0.02 the factor
    // per step is 1 / 1.02, about 0.980, and d is 1 - 0.980^50, about 0.63. The result depends on
    // the step length, so it must be converted again when that changes.
    auto convert = [step](float drag) {
        // Written as a negated test so that NaN, like zero and negative drag, gives no damping.
        if (!(drag > 0.0f)) return 0.0f;
        return 1.0f - std::pow(1.0f / (1.0f + drag * step), 1.0f / step);
    };
    b.body->setDamping(convert(b.owner->drag_), convert(b.owner->angularDrag_));
}

// Moves the Bullet body to the stored object pose, shifted by b.frame to Bullet's origin, and
// takes the riders along. objPos and objRot must already hold the new pose.
void WorldImpl::teleport(BodyCore& b) {
    btRigidBody& body = *b.body;
    const btTransform t = toBullet(b.objPos, b.objRot) * b.frame;
    if (b.kinematic) {
        // The pose of the last step stays as the interpolation pose, so Bullet derives the kinematic
        // body's velocity from the whole move at the next step.
        body.setWorldTransform(t);
    } else {
        // Also moves the interpolation pose, so a dynamic body jumps without the move being taken
        // for motion; its velocity is kept.
        body.setCenterOfMassTransform(t);
        body.activate(true);
    }
    if (b.inWorld) world.updateSingleAabb(&body);
    placeRiders(b);
}

void WorldImpl::placeRiders(BodyCore& b) {
    if (b.riders.empty()) return;
    // Riders are placed from the object's pose and not from Bullet's body transform, because
    // inBody is measured from the object's origin and the body transform also contains b.frame.
    const btTransform objectPose = toBullet(b.objPos, b.objRot);
    for (ColliderCore* r : b.riders) {
        r->object->setWorldTransform(objectPose * r->inBody);
        world.updateSingleAabb(r->object.get());
    }
}

// Finds neighbours through the dispatcher's current manifolds, so it reaches only bodies that
// collision detection has already paired with this object. A manifold can exist without touching
// points, so a body that is merely close may be woken too.
void WorldImpl::wakeBodiesTouching(const btCollisionObject& o) {
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m->getBody0() == &o   ? m->getBody1()
                                         : m->getBody1() == &o ? m->getBody0()
                                                               : nullptr;
        // Static and kinematic objects are skipped, as they do not respond to contacts and have
        // nothing to wake for.
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace precinct::physics_detail
