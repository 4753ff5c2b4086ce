#pragma once
// Building blocks of the play scene's city: simple shapes with a colour and a surface tag. Every
// primitive mesh fills a unit cube centred on its object, so an object's scale is its size in metres.
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/mesh_renderer.h"

namespace precinct {

class Scene;
class SceneObject;

// An empty object that groups others; placed at `position` in its parent's space.
SceneObject& addGroup(Scene& scene, SceneObject& parent, std::string name,
                      glm::vec3 position = glm::vec3(0.0f));

struct ShapeLook {
    glm::vec4 colour{1.0f};
    std::string_view surface;  // a surface tag (footsteps, impacts); empty leaves "Untagged"
    MeshKind mesh = MeshKind::Box;
};

// A drawn shape whose base sits on `base` (its lowest point), in its parent's space. Scale is never
// inherited: `parent` must be an unscaled group.
SceneObject& addShape(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, glm::vec3 size,
                      const ShapeLook& look);

// The same with a static box collider: something the player, the characters and the shots cannot pass
// through, and which the navigation mesh treats as ground or obstacle.
SceneObject& addSolid(Scene& scene, SceneObject& parent, std::string name, glm::vec3 base, glm::vec3 size,
                      const ShapeLook& look);

}  // namespace precinct
