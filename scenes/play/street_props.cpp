/*
 * Assembles street furniture from simple shapes. Props of several parts, and those that can be
 * turned, get an unscaled group whose parts are placed in its space, so one position and yaw move
 * the whole prop. Crates, lawns and barrels are a single solid, and the object returned is then
 * the scaled shape itself, which must not be used as a parent for further shapes.
 */
#include "scenes/play/street_props.h"

#include "common/tags.h"
#include "platform/scene.h"
#include "scenes/play/palette.h"
#include "scenes/play/shapes.h"

namespace precinct {
namespace {

constexpr float kShopFrontDepth = 0.1f;
constexpr float kLawnHeight = 0.03f;

SceneObject& turnedGroup(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw) {
    SceneObject& group = addGroup(scene, parent, std::move(name), base);
    group.transform.setLocalEulerAngles({0.0f, yaw, 0.0f});
    return group;
}

}  // namespace

SceneObject& addLampPost(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base) {
    SceneObject& lamp = addGroup(scene, parent, std::move(name), base);
    // The post is solid and 5 m high. The lamp starts at its top, reaches 5.4 m, and has no
    // collider.
    addSolid(scene, lamp, "Post", {}, {0.25f, 5.0f, 0.25f}, {palette::kDarkSteel, tag::kMetal});
    addShape(scene, lamp, "Lamp", {0.0f, 5.0f, 0.0f}, {0.6f, 0.4f, 0.6f},
             {palette::kLampGlow, tag::kGlass, MeshKind::Sphere});
    return lamp;
}

SceneObject& addCar(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                    glm::vec4 paint) {
    SceneObject& car = turnedGroup(scene, parent, std::move(name), base, yaw);
    // The body spans 0.3 to 1.2 m above the base and the cabin starts exactly there, so changing
    // the body's height means moving the cabin too.
    addSolid(scene, car, "Body", {0.0f, 0.3f, 0.0f}, {2.0f, 0.9f, 4.4f}, {paint, tag::kMetal});
    addSolid(scene, car, "Cabin", {0.0f, 1.2f, -0.2f}, {1.8f, 0.7f, 2.2f}, {palette::kGlass, tag::kGlass});
    return car;
}

SceneObject& addTree(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float height) {
    SceneObject& tree = addGroup(scene, parent, std::move(name), base);
    // The crown starts half a metre below the trunk's top so that no gap shows, and still ends at
    // the full height. For a height of 6 the trunk is 2.7 and the crown 3.8, from 2.2 up to 6.
    // Only the trunk blocks anything.
    const float trunk = height * 0.45f;
    addSolid(scene, tree, "Trunk", {}, {0.4f, trunk, 0.4f}, {palette::kBark, tag::kWood, MeshKind::Cylinder});
    const float crown = height - trunk + 0.5f;
    addShape(scene, tree, "Crown", {0.0f, trunk - 0.5f, 0.0f}, {crown * 0.8f, crown, crown * 0.8f},
             {palette::kLeaves, tag::kGrass, MeshKind::Sphere});
    return tree;
}

SceneObject& addBench(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw) {
    SceneObject& bench = turnedGroup(scene, parent, std::move(name), base, yaw);
    addSolid(scene, bench, "Seat", {0.0f, 0.4f, 0.0f}, {1.8f, 0.1f, 0.5f}, {palette::kWood, tag::kWood});
    // The back stands on the seat's top at 0.5 m, near its rear edge on the +z side, so yaw
    // decides which way the bench faces.
    addSolid(scene, bench, "Back", {0.0f, 0.5f, 0.22f}, {1.8f, 0.5f, 0.08f}, {palette::kWood, tag::kWood});
    return bench;
}

SceneObject& addContainer(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                          glm::vec4 paint) {
    SceneObject& container = turnedGroup(scene, parent, std::move(name), base, yaw);
    addSolid(scene, container, "Box", {}, {2.4f, 2.6f, 6.1f}, {paint, tag::kMetal});
    return container;
}

SceneObject& addCrate(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float size) {
    return addSolid(scene, parent, std::move(name), base, glm::vec3(size), {palette::kWood, tag::kWood});
}

SceneObject& addShopFront(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                          float width) {
    // Just proud of the facade, so a shot at the front strikes the pane or the door, not the wall.
    SceneObject& front = turnedGroup(scene, parent, std::move(name), base, yaw);
    // Pane and door scale their positions with the width, but the door stays 1.2 m wide. At a
    // width of 8 the pane runs from -0.6 to 3.8 and the door from -3 to -1.8. Below a width of 3
    // the door would reach past the front's end. Half the depth as z offset puts the back faces on
    // the group's own plane.
    const float pane = width * 0.55f;
    addSolid(scene, front, "Window", {width * 0.2f, 0.8f, kShopFrontDepth * 0.5f},
             {pane, 1.6f, kShopFrontDepth}, {palette::kGlass, tag::kGlass});
    addSolid(scene, front, "Door", {-width * 0.3f, 0.0f, kShopFrontDepth * 0.5f},
             {1.2f, 2.2f, kShopFrontDepth}, {palette::kWood, tag::kWood});
    return front;
}

SceneObject& addLawn(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float size) {
    // Earth under the grass: shots kick up dirt, and they strike the lawn rather than the street below.
    return addSolid(scene, parent, std::move(name), base, {size, kLawnHeight, size},
                    {palette::kGrass, tag::kDirt});
}

SceneObject& addBarrel(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base) {
    return addSolid(scene, parent, std::move(name), base, {0.6f, 0.9f, 0.6f},
                    {palette::kSteel, tag::kMetal, MeshKind::Cylinder});
}

}  // namespace precinct
