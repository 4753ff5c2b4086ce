#pragma once
// A sphere centred on `center` in the object's local frame; its radius scales by the largest axis of
// the object's scale.
#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace precinct {

class SphereCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }

    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    // Local units, > 0.
    float radius() const { return radius_; }
    void setRadius(float r);

private:
    Bounds worldBounds() const override;
    bool hasValidShape() const override;

    glm::vec3 center_{0.0f};
    float radius_ = 0.5f;
};

}  // namespace precinct
