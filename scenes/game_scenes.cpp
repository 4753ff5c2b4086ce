#include "scenes/game_scenes.h"

#include "platform/engine.h"

namespace precinct {

void registerGameScenes(Engine& engine) {
    // Both scenes are empty stand-ins until the menu and the missions are built.
    engine.registerScene(kMenuSceneName, [](Scene& scene) { scene.create("Main Camera"); });
    engine.registerScene(kPlaySceneName, [](Scene& scene) { scene.create("Main Camera"); });
}

}  // namespace precinct
