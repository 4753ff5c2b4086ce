#pragma once
// A box centred on `center` in the object's local frame, scaled by the object's scale.
#include <glm/glm.hpp>

#include "platform/physics/collider.h"

namespace precinct {

class BoxCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }

    glm::vec3 center() const { return center_; }
    void setCenter(glm::vec3 c);
    // Full edge lengths in local units; every axis must be > 0.
    glm::vec3 size() const { return size_; }
    void setSize(glm::vec3 s);

private:
    Bounds worldBounds() const override;
    bool hasValidShape() const override;

    glm::vec3 center_{0.0f};
    glm::vec3 size_{1.0f};
};

}  // namespace precinct
