#pragma once
// Street furniture and clutter, each a small group of shapes standing on `base` (local to `parent`)
// and turned `yaw` degrees about the vertical.
#include <string>

#include <glm/glm.hpp>

namespace precinct {

class Scene;
class SceneObject;

SceneObject& addLampPost(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base);
SceneObject& addCar(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                    glm::vec4 paint);
SceneObject& addTree(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float height);
SceneObject& addBench(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw);
SceneObject& addContainer(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                          glm::vec4 paint);
SceneObject& addCrate(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float size);
// A shop's window and door, on the facade plane at `base`, facing along the group's +z once turned.
SceneObject& addShopFront(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float yaw,
                          float width);
// A square of grass `size` metres across on the ground.
SceneObject& addLawn(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, float size);
SceneObject& addBarrel(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base);

}  // namespace precinct
