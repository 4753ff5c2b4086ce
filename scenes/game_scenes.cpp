#include "scenes/game_scenes.h"

#include "platform/engine.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace precinct {

void registerGameScenes(Engine& engine) {
    engine.registerScene(kMenuSceneName, buildMenuScene);
    engine.registerScene(kPlaySceneName, buildPlayScene);
}

}  // namespace precinct
