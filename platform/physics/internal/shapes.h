#pragma once
// Bullet shapes whose dimensions can change in place, so that resizing a collider (a crouching
// capsule, a grown arrow box) neither allocates nor invalidates the contact algorithms that use it.
#include <algorithm>

#include "platform/physics/internal/bullet.h"

namespace precinct::physics_detail {

// Bullet's default margin, kept inside the box so its faces stay where the game put them.
inline constexpr btScalar kBoxMargin = 0.04f;

class ResizableBox final : public btBoxShape {
public:
    explicit ResizableBox(const btVector3& halfExtents) : btBoxShape(halfExtents) {
        setHalfExtents(halfExtents);
    }
    void setHalfExtents(const btVector3& half) {
        const btScalar smallest = std::min({half.x(), half.y(), half.z()});
        // The margin must stay well inside thin boxes.
        m_collisionMargin = std::min(kBoxMargin, smallest * btScalar(0.1));
        m_implicitShapeDimensions = half - btVector3(m_collisionMargin, m_collisionMargin, m_collisionMargin);
    }
};

// A capsule along its local Y axis.
class ResizableCapsule final : public btCapsuleShape {
public:
    ResizableCapsule(btScalar radius, btScalar halfHeight) : btCapsuleShape(radius, 2 * halfHeight) {}
    // `halfHeight` is half the length of the straight part, caps excluded; 0 makes a sphere.
    void setSize(btScalar radius, btScalar halfHeight) {
        m_implicitShapeDimensions.setValue(radius, halfHeight, radius);
        m_collisionMargin = radius;
    }
};

}  // namespace precinct::physics_detail
