/*
 * Stores a local sphere and derives its world box; setters accept any value and report the change,
 * leaving validity to hasValidShape.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/frame.h"
#include "platform/scene_object.h"

namespace precinct {

void SphereCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

bool SphereCollider::hasValidShape() const {
    return physics_detail::finite(center_) && std::isfinite(radius_) && radius_ > 0;
}

Bounds SphereCollider::worldBounds() const {
    const Transform& t = transform();
    if (!hasValidShape()) return {t.position(), t.position()};
    const glm::vec3 s = glm::abs(t.lossyScale());
    // Scale (1, -3, 2) with radius 0.5 gives 1.5: the sign is dropped and the largest axis wins.
    const float r = radius_ * std::max({s.x, s.y, s.z});
    const glm::vec3 c = t.transformPoint(center_);
    return {c - glm::vec3(r), c + glm::vec3(r)};
}

}  // namespace precinct
