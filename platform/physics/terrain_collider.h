#pragma once
// Collides with the Terrain on the same object; always static. Until that terrain has heights the
// collider stays out of the world; it joins at the next step or query once they are there.
#include "platform/physics/collider.h"

namespace precinct {

class Terrain;

class TerrainCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Terrain; }
    Terrain* terrain() const;

private:
    Bounds worldBounds() const override;
    bool hasValidShape() const override;
    bool awaitingData() const override { return !hasValidShape(); }
};

}  // namespace precinct
