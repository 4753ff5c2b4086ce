#pragma once
// The menu scene (scene 0): main menu, weapon shop and mission list on one screen.
namespace precinct {

class Scene;

void buildMenuScene(Scene& scene);

}  // namespace precinct
