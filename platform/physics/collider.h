#pragma once
// The base of every collider: a shape on a scene object that other colliders touch and queries hit.
//
// A collider takes its object's layer. It moves with the nearest enabled RigidBody on its object or an
// ancestor; without one it is static and follows its transform whenever that is written. It is part of
// the world while it is enabled on an active object; disabling it (or its object) ends its trigger and
// contact pairs with exits at once, and enabling it inside something gives an enter after the next step.
#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/physics/bounds.h"
#include "platform/physics/physics_material.h"

namespace precinct {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderCore;
class WorldImpl;
}  // namespace physics_detail

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Terrain };

class Collider : public Component {
public:
    ~Collider() override;

    // Read by the contact callback at every contact, so it may be changed at any time.
    PhysicsMaterial material;

    // A trigger reports enter/stay/exit with whatever overlaps it and pushes nothing.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    // World-space box around the shape, from the current transform; a point at the object's position
    // while the shape is invalid (a zero or negative size, or no terrain to read).
    Bounds bounds() const { return worldBounds(); }

    // The body this collider moves with, or null for a static collider. While the collider is in the
    // world this is the body it is simulated with; otherwise the body it would join.
    RigidBody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

    // Unique and increasing in construction order; the order trigger and contact callbacks follow.
    std::uint64_t creationOrder() const { return creationOrder_; }

    void onEnable() final;
    void onDisable() final;

protected:
    Collider();
    // Derived setters call this after changing a dimension, so the world rebuilds the shape at once.
    void shapeChanged();
    virtual Bounds worldBounds() const = 0;
    // True when the dimensions make a shape; false logs once and keeps the collider out of the world.
    virtual bool hasValidShape() const = 0;
    // True while there is nothing to collide with yet (no mesh or no heights): out of the world, no log.
    virtual bool awaitingData() const { return false; }

private:
    friend class PhysicsWorld;
    friend class physics_detail::WorldImpl;

    std::unique_ptr<physics_detail::ColliderCore> core_;
    std::uint64_t creationOrder_;
    bool isTrigger_ = false;
};

}  // namespace precinct
