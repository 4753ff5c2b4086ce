/*
 * Looks up the terrain on the collider's own object at each call and derives from it a world box
 * and whether there is a shape to collide with.
 */
#include "platform/physics/terrain_collider.h"

#include "platform/physics/terrain.h"
#include "platform/scene_object.h"

namespace precinct {

Terrain* TerrainCollider::terrain() const {
    return object().get<Terrain>();
}

bool TerrainCollider::hasValidShape() const {
    const Terrain* t = terrain();
    return t && !t->heights().empty();
}

Bounds TerrainCollider::worldBounds() const {
    const glm::vec3 p = transform().position();
    const Terrain* t = terrain();
    if (!t || t->heights().empty()) return {p, p};
    // The y of size() is the extent along world z.
    return {p + glm::vec3(0, t->minHeight(), 0), p + glm::vec3(t->size().x, t->maxHeight(), t->size().y)};
}

}  // namespace precinct
