/*
 * Setters store the value and report a shape change, while bounds are worked out afresh from the
 * transform.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/physics/internal/frame.h"
#include "platform/scene_object.h"

namespace precinct {

void BoxCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void BoxCollider::setSize(glm::vec3 s) {
    size_ = s;
    shapeChanged();
}

bool BoxCollider::hasValidShape() const {
    return physics_detail::finite(center_) && physics_detail::finite(size_) && size_.x > 0 && size_.y > 0 &&
           size_.z > 0;
}

Bounds BoxCollider::worldBounds() const {
    const Transform& t = transform();
    if (!hasValidShape()) return {t.position(), t.position()};
    const glm::vec3 c = t.transformPoint(center_);
    const glm::vec3 half = glm::abs(size_ * 0.5f * t.lossyScale());
    const glm::mat3 m = glm::mat3_cast(t.rotation());
    // The matrix columns are the box's axes in world space, and their absolute shares add up to
    // the enclosing half size: (2, 1, 1) turned 90 degrees about z gives (1, 2, 1).
    const glm::vec3 extent = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    return {c - extent, c + extent};
}

}  // namespace precinct
