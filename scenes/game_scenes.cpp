#include "scenes/game_scenes.h"

#include <memory>

#include "platform/engine.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics_world.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace precinct {

void registerGameScenes(Engine& engine) {
    // Physics first: the navigation mesh is gathered from its static colliders.
    engine.adopt(std::make_unique<PhysicsWorld>(engine));
    engine.adopt(std::make_unique<Navigation>(engine));
    engine.registerScene(kMenuSceneName, buildMenuScene);
    engine.registerScene(kPlaySceneName, buildPlayScene);
}

}  // namespace precinct
