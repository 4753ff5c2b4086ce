#include "scenes/play_scene.h"

#include "platform/scene.h"

namespace precinct {

void buildPlayScene(Scene& scene) {
    scene.create("Main Camera");
}

}  // namespace precinct
