/*
 * Copies the physics world's static shapes into navigation geometry. The world walks its colliders
 * and hands each to a callback, which picks the add call on the output by shape kind. The scene
 * variant finds the world first, then takes the same path.
 */
#include "platform/navigation/static_collider_geometry.h"

#include "platform/engine.h"
#include "platform/navigation/nav_geometry.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/static_shape.h"

namespace precinct {

void gatherStaticColliders(PhysicsWorld& physics, LayerMask layers, NavGeometry& out) {
    physics.forEachStaticCollider(
        [&out](const StaticShape& s) {
            switch (s.kind) {
                case StaticShape::Kind::Box:
                    out.addBox(s.center, s.halfExtents, s.rotation, s.layer);
                    break;
                case StaticShape::Kind::Sphere:
                    out.addSphere(s.center, s.radius, s.layer);
                    break;
                case StaticShape::Kind::Capsule:
                    out.addCapsule(s.p0, s.p1, s.radius, s.layer);
                    break;
                case StaticShape::Kind::Triangles:
                    // Each run of three vertices makes one triangle. The i + 2 bound drops an
                    // incomplete tail: 7 vertices give two triangles, starting at 0 and 3.
                    for (std::size_t i = 0; i + 2 < s.triangles.size(); i += 3)
                        out.addTriangle(s.triangles[i], s.triangles[i + 1], s.triangles[i + 2], s.layer);
                    break;
            }
        },
        layers);
}

void gatherSceneStaticColliders(Scene& scene, LayerMask layers, NavGeometry& out) {
    if (PhysicsWorld* physics = PhysicsWorld::of(scene.engine()))
        gatherStaticColliders(*physics, layers, out);
}

}  // namespace precinct
