/*
 * Reduces the capsule to a world-space segment and a radius, from which its bounds follow. Setters
 * store the value and report a shape change.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/frame.h"
#include "platform/scene_object.h"

namespace precinct {

void CapsuleCollider::setCenter(glm::vec3 c) {
    center_ = c;
    shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis a) {
    direction_ = a;
    shapeChanged();
}

bool CapsuleCollider::hasValidShape() const {
    return physics_detail::finite(center_) && std::isfinite(radius_) && std::isfinite(height_) &&
           radius_ > 0 && height_ > 0;
}

void CapsuleCollider::worldSegment(glm::vec3& bottom, glm::vec3& top, float& worldRadius) const {
    const Transform& t = transform();
    const glm::vec3 s = glm::abs(t.lossyScale());
    const int axis = static_cast<int>(direction_);
    // The modulo picks the two axes across the capsule: for Y (1) they are Z (2) and X (0).
    worldRadius = radius_ * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // The caps are part of the height, so the radius comes off each half. Radius 0.5 and height 2
    // at scale 1 leave 0.5; at x scale 2 the radius is 1 and the segment shrinks to a point.
    const float half = std::max(0.0f, height_ * s[axis] * 0.5f - worldRadius);
    glm::vec3 local(0.0f);
    local[axis] = 1.0f;
    // Rotated but not scaled, so it stays unit length and `half` remains in metres.
    const glm::vec3 dir = t.rotation() * local;
    const glm::vec3 c = t.transformPoint(center_);
    bottom = c - dir * half;
    top = c + dir * half;
}

Bounds CapsuleCollider::worldBounds() const {
    const Transform& t = transform();
    if (!hasValidShape()) return {t.position(), t.position()};
    glm::vec3 a, b;
    float r;
    worldSegment(a, b, r);
    return {glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r)};
}

}  // namespace precinct
