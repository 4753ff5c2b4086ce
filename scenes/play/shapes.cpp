/*
 * Creates the objects the city is assembled from. addGroup makes a bare parent, addShape adds a
 * coloured mesh, and addSolid calls addShape and then adds a collider, so a change to addShape
 * reaches both kinds.
 */
#include "scenes/play/shapes.h"

#include "platform/physics/box_collider.h"
#include "platform/scene.h"

namespace precinct {

SceneObject& addGroup(Scene& scene, SceneObject& parent, std::string name, glm::vec3 position) {
    SceneObject& group = scene.create(std::move(name), &parent);
    group.transform.setLocalPosition(position);
    return group;
}

SceneObject& addShape(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, glm::vec3 size,
                      const ShapeLook& look) {
    SceneObject& shape = scene.create(std::move(name), &parent);
    // The mesh is centred on its object, so it is raised by half its height to rest on the base: a
    // post 5 m high on base 0 gets its centre at 2.5.
    shape.transform.setLocalPosition(base + glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    shape.transform.setLocalScale(size);
    if (!look.surface.empty()) shape.tag = std::string(look.surface);
    MeshRenderer& renderer = shape.add<MeshRenderer>();
    renderer.mesh = look.mesh;
    renderer.material().color = look.colour;
    return shape;
}

SceneObject& addSolid(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, glm::vec3 size,
                      const ShapeLook& look) {
    SceneObject& shape = addShape(scene, parent, std::move(name), base, size, look);
    // A unit box scaled with the object: the shape's own extent, or the box around a round one.
    shape.add<BoxCollider>();
    return shape;
}

}  // namespace precinct
