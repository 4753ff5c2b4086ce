/*
 * Holds a collider's mesh and convex flag, announces changes through shapeChanged(), and derives
 * world bounds from the mesh's local box.
 */
#include "platform/physics/mesh_collider.h"

#include "platform/scene_object.h"

namespace precinct {

void MeshCollider::setMesh(std::shared_ptr<const TriangleMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

bool MeshCollider::hasValidShape() const {
    return mesh_ && mesh_->valid();
}

Bounds MeshCollider::worldBounds() const {
    const Transform& t = transform();
    // Without a valid mesh the bounds shrink to the object's position.
    if (!hasValidShape()) return {t.position(), t.position()};
    // The box around the mesh's local box: cheap, and never smaller than the mesh.
    const Bounds local = mesh_->localBounds();
    Bounds world{t.transformPoint(local.min), t.transformPoint(local.min)};
    for (int i = 1; i < 8; ++i) {
        // The bits of i choose max or min per axis: i = 5 gives (max, min, max). Corner 0 already
        // started the box.
        const glm::vec3 corner((i & 1) ? local.max.x : local.min.x, (i & 2) ? local.max.y : local.min.y,
                               (i & 4) ? local.max.z : local.min.z);
        world.encapsulate(t.transformPoint(corner));
    }
    return world;
}

}  // namespace precinct
