#pragma once
// Registers the game's scenes with the engine in build order: 0 the menu, 1 the play scene.
namespace precinct {

class Engine;

inline constexpr const char* kMenuSceneName = "Main_Menu";
inline constexpr const char* kPlaySceneName = "Game_Play";

void registerGameScenes(Engine& engine);

}  // namespace precinct
