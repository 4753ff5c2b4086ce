#pragma once
// A triangle mesh. Static meshes collide triangle by triangle; a mesh on a rigid body (or marked
// convex) collides as the convex hull of its vertices, which is what a simulated body can use.
#include <memory>

#include "platform/physics/collider.h"
#include "platform/physics/triangle_mesh.h"

namespace precinct {

class MeshCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Mesh; }

    const std::shared_ptr<const TriangleMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const TriangleMesh> mesh);
    bool convex() const { return convex_; }
    void setConvex(bool convex);

private:
    Bounds worldBounds() const override;
    bool hasValidShape() const override;
    bool awaitingData() const override { return !mesh_; }

    std::shared_ptr<const TriangleMesh> mesh_;
    bool convex_ = false;
};

}  // namespace precinct
