#pragma once
// Gives the engine the game's physics world and navigation service, and registers the game's scenes
// in build order: 0 the menu, 1 the play scene.
namespace precinct {

class Engine;

inline constexpr const char* kMenuSceneName = "Main_Menu";
inline constexpr const char* kPlaySceneName = "Game_Play";

void registerGameScenes(Engine& engine);

}  // namespace precinct
