#pragma once
// The play scene (scene 1, "Game_Play"): the city with the twenty missions' districts, the player and the
// HUD.
namespace precinct {

class Scene;

void buildPlayScene(Scene& scene);

}  // namespace precinct
