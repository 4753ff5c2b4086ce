#include "scenes/menu_scene.h"

#include "platform/scene.h"

namespace precinct {

void buildMenuScene(Scene& scene) {
    scene.create("Main Camera");
}

}  // namespace precinct
