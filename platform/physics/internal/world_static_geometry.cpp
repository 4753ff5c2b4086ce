// The world's static solid geometry, in world space, for baking navigation meshes.
#include <algorithm>

#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/internal/frame.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/terrain.h"
#include "platform/physics/terrain_collider.h"
#include "platform/scene_object.h"

namespace precinct::physics_detail {

namespace {

using P = ColliderCore::Placement;

// Triangles handed over per visit of a mesh.
constexpr std::size_t kTrianglesPerPiece = 1024;

// Declared ahead of the class because flush() calls it.
Bounds boundsOf(std::span<const glm::vec3> points);

// Hands over Bullet's own triangulation of a height field, turned to face up, a piece at a time.
class TerrainTriangles final : public btTriangleCallback {
public:
    TerrainTriangles(const btTransform& pose, std::vector<glm::vec3>& buffer, StaticShape& shape,
                     const std::function<void(const StaticShape&)>& visit)
        : pose_(pose), buffer_(buffer), shape_(shape), visit_(visit) {}
    // Bullet passes the corners in the shape's own space, so the pose takes them to world space
    // before the facing test. Triangles gather in the buffer and go out when it holds 1024 of
    // them, that is 3072 points. A smaller remainder stays there until the caller's final flush().
    void processTriangle(btVector3* v, int, int) override {
        btVector3 a = pose_ * v[0], b = pose_ * v[1], c = pose_ * v[2];
        // The y of this cross product is negative when the triangle faces down, and swapping two
        // corners reverses it. With a = (0,0,0), b = (1,0,0), c = (0,0,1) the product is (0,-1,0),
        // so b and c change places.
        if ((b - a).cross(c - a).y() < 0) std::swap(b, c);
        buffer_.push_back(toGame(a));
        buffer_.push_back(toGame(b));
        buffer_.push_back(toGame(c));
        if (buffer_.size() >= 3 * kTrianglesPerPiece) flush();
    }
    void flush() {
        // The final flush() finds nothing left when the count is a multiple of 1024, and
        // boundsOf() cannot take an empty list.
        if (buffer_.empty()) return;
        shape_.triangles = buffer_;
        shape_.bounds = boundsOf(buffer_);
        visit_(shape_);
        buffer_.clear();
    }

private:
    // These are references: the pose, buffer, shape and visitor must outlive this object, as the
    // caller's locals do.
    const btTransform& pose_;
    std::vector<glm::vec3>& buffer_;
    StaticShape& shape_;
    const std::function<void(const StaticShape&)>& visit_;
};

// Needs at least one point. The box starts at the first point, not at zero, so the origin is not
// drawn into it.
Bounds boundsOf(std::span<const glm::vec3> points) {
    Bounds b{points[0], points[0]};
    for (glm::vec3 p : points) b.encapsulate(p);
    return b;
}

}  // namespace

// Brings pending transform changes in first, so the poses match the scene. A box, sphere or
// capsule is visited once; meshes and terrains come in pieces of up to 1024 triangles, each with
// its own bounds.
void WorldImpl::forEachStaticCollider(const std::function<void(const StaticShape&)>& visit,
                                      LayerMask layers) {
    syncIfNeeded();
    // A private list: the visitor may enable or disable colliders while it runs.
    std::vector<ColliderCore*> order;
    // The layer is read from the object, because the copy in c->layer is refreshed only in step().
    for (ColliderCore* c : colliders_)
        if (c->placement == P::Static && !c->trigger && !c->owner->pendingDestroy() &&
            maskHas(layers, c->owner->object().layer()))
            order.push_back(c);
    // Creation order keeps the visiting order independent of how colliders_ happens to be
    // arranged.
    std::sort(order.begin(), order.end(), [](const ColliderCore* a, const ColliderCore* b) {
        return a->owner->creationOrder() < b->owner->creationOrder();
    });
    std::vector<glm::vec3> triangles;
    for (ColliderCore* c : order) {
        const Collider& col = *c->owner;
        const SceneObject& o = col.object();
        // Made anew for each collider, so fields set for one kind do not linger in the next.
        StaticShape s;
        s.collider = &col;
        s.object = &o;
        s.layer = o.layer();
        s.bounds = col.bounds();
        const btTransform pose = c->object->getWorldTransform();
        switch (col.shape()) {
            case ColliderShape::Box:
                s.kind = StaticShape::Kind::Box;
                s.center = toGame(pose.getOrigin());
                s.rotation = toGame(pose.getRotation());
                // Bullet keeps a box's extents less its collision margin; this call adds the
                // margin back.
                s.halfExtents = toGame(static_cast<const btBoxShape&>(*c->shape).getHalfExtentsWithMargin());
                visit(s);
                break;
            case ColliderShape::Sphere:
                s.kind = StaticShape::Kind::Sphere;
                s.center = toGame(pose.getOrigin());
                s.radius = static_cast<const btSphereShape&>(*c->shape).getRadius();
                visit(s);
                break;
            case ColliderShape::Capsule: {
                const auto& capsule = static_cast<const btCapsuleShape&>(*c->shape);
                s.kind = StaticShape::Kind::Capsule;
                s.center = toGame(pose.getOrigin());
                s.rotation = toGame(pose.getRotation());
                s.radius = capsule.getRadius();
                // Bullet's capsule runs along its local y axis and its half height leaves out the
                // caps, so p0 and p1 are the centres of the end spheres. With radius 0.5 and half
                // height 0.5 they lie at y = -0.5 and 0.5, and the tips at -1 and 1.
                s.p0 = toGame(pose * btVector3(0, -capsule.getHalfHeight(), 0));
                s.p1 = toGame(pose * btVector3(0, capsule.getHalfHeight(), 0));
                visit(s);
                break;
            }
            case ColliderShape::Mesh: {
                // Reads the source mesh and not the Bullet shape, so a mesh marked convex is still
                // handed over as its own triangles, not as its hull.
                const TriangleMesh& mesh = *static_cast<const MeshCollider&>(col).mesh();
                s.kind = StaticShape::Kind::Triangles;
                const Transform& t = o.transform;
                const std::size_t count = mesh.triangleCount();
                // For 2500 triangles the pieces start at 0, 1024 and 2048, and the last holds 452.
                // A mesh without triangles is not visited.
                for (std::size_t first = 0; first < count; first += kTrianglesPerPiece) {
                    triangles.clear();
                    const std::size_t last = std::min(count, first + kTrianglesPerPiece);
                    for (std::size_t i = 3 * first; i < 3 * last; ++i)
                        triangles.push_back(t.transformPoint(mesh.vertices[mesh.indices[i]]));
                    s.triangles = triangles;
                    s.bounds = boundsOf(triangles);
                    visit(s);
                }
                break;
            }
            case ColliderShape::Terrain: {
                const Terrain* terrain = static_cast<const TerrainCollider&>(col).terrain();
                if (!terrain) break;
                s.kind = StaticShape::Kind::Triangles;
                const auto& field = static_cast<const btHeightfieldTerrainShape&>(*c->shape);
                btVector3 lo, hi;
                // The identity transform gives the box in the shape's own space, which is where
                // processAllTriangles() expects it. The padding of 1 below keeps triangles on the
                // border, or a flat field, from being missed through rounding.
                field.getAabb(btTransform::getIdentity(), lo, hi);
                triangles.clear();
                TerrainTriangles pieces(pose, triangles, s, visit);
                field.processAllTriangles(&pieces, lo - btVector3(1, 1, 1), hi + btVector3(1, 1, 1));
                pieces.flush();
                break;
            }
        }
    }
}

}  // namespace precinct::physics_detail
