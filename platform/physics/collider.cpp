/*
 * Ties a collider component to the world that simulates it. Enabling registers its core and
 * disabling removes it. A changed dimension or trigger flag is passed on only while the core is
 * registered.
 */
#include "platform/physics/collider.h"

#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene_object.h"

namespace precinct {

namespace {
std::uint64_t nextCreationOrder = 1;
}

Collider::Collider()
    : core_(std::make_unique<physics_detail::ColliderCore>(*this)), creationOrder_(nextCreationOrder++) {}

Collider::~Collider() {
    if (core_->world) core_->world->removeCollider(*core_, false);
    // The world holding the ignores is tracked apart from the current one and may be gone already,
    // so it is checked before use.
    if (core_->ignoreCount > 0 && physics_detail::WorldImpl::exists(core_->ignoreWorld))
        core_->ignoreWorld->colliderDestroyed(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    shapeChanged();
}

RigidBody* Collider::attachedRigidbody() const {
    if (core_->body) return core_->body->owner;
    // A collider placed without a body is static, and terrain joins none, so the parent search is
    // only for colliders not placed.
    if (core_->placement != physics_detail::ColliderCore::Placement::Out || shape() == ColliderShape::Terrain)
        return nullptr;
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (RigidBody* r = o->get<RigidBody>()) return r->isActiveAndEnabled() ? r : nullptr;
    return nullptr;
}

void Collider::onEnable() {
    if (auto* world = physics_detail::WorldImpl::of(engine())) world->addCollider(*core_);
}

void Collider::onDisable() {
    if (core_->world) core_->world->removeCollider(*core_);
}

void Collider::shapeChanged() {
    if (core_->world) core_->world->colliderChanged(*core_);
}

}  // namespace precinct
