#pragma once
// A capsule centred on `center` in the object's local frame, lying along one local axis. `height` is
// the full length, caps included; a height below twice the radius makes it a sphere. The radius scales
// by the larger of the two other axes of the object's scale, the height by the capsule's own axis.
#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace precinct {

class CapsuleCollider final : public Collider {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };

    ColliderShape shape() const override { return ColliderShape::Capsule; }

    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    // Local units, > 0.
    float radius() const { return radius_; }
    void setRadius(float r);
    // Local units, > 0.
    float height() const { return height_; }
    void setHeight(float h);
    Axis direction() const { return direction_; }
    void setDirection(Axis a);

    // World-space centres of the two cap spheres and the world radius (scale applied).
    void worldSegment(glm::vec3& bottom, glm::vec3& top, float& worldRadius) const;

private:
    Bounds worldBounds() const override;
    bool hasValidShape() const override;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace precinct
