#pragma once
// The play scene's UI: the touch-control canvas, the HUD and the instruction, pause, failed and
// complete panels, with their buttons bound to the level manager. Each builder stores what it makes
// in the manager's fields; objects are named after those fields.
namespace precinct {

class Level_Manager;
class Scene;
class SceneObject;

void buildTouchControls(Scene& scene, Level_Manager& manager);  // _touchCanvas, Touch_penal
void buildHud(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildInstructionPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildPausePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildFailPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
// Complete_penal, shown by the win side, with its reward texts HeadShot, Deathcount, grand_totaltext.
void buildCompletePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);

// All of the above: the touch canvas below, the HUD canvas above it, the panels' canvas on top.
void buildPlayUi(Scene& scene, Level_Manager& manager);

}  // namespace precinct
