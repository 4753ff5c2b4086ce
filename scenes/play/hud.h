#pragma once
// The play scene's UI: the touch-control canvas, the HUD and the instruction, pause, failed and
// complete panels, with their buttons bound to the level manager. Each builder stores what it makes
// in the manager's fields; objects are named after those fields.
#include <string>

#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class Level_Manager;
class Scene;
class SceneObject;

void buildTouchControls(Scene& scene, Level_Manager& manager);  // _touchCanvas, Touch_penal
void buildHud(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildInstructionPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildPausePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
void buildFailPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
// Complete_penal, shown by the win evaluator (the object "Complete_Condition"), with its reward texts
// HeadShot, Deathcount, grand_totaltext.
void buildCompletePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager);
// A hidden end panel with the NEXT, RESTART and HOME buttons bound to the manager.
SceneObject& buildEndPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager, std::string name,
                           std::string title);

// The HUD objects the player hub drives.
struct PlayerHud {
    ObjectHandle canvas;
    ObjectHandle crosshair, hitmarker;
    ObjectHandle health, healthShadow;
    ObjectHandle ammo, ammoShadow;
    ObjectHandle hunger, hungerShadow;
    ObjectHandle thirst, thirstShadow;
    ObjectHandle help, helpShadow;
    ObjectHandle wave, waveShadow;
    ObjectHandle warmup, warmupShadow;
    ObjectHandle painFade;       // full-screen flash, off until a hit
    ObjectHandle levelLoadFade;  // full-screen black, over the HUD and under the panels
    ObjectHandle failPanel;
    ObjectHandle touchCanvas, touchPanel;
    ObjectHandle panels;  // the canvas of the panels, over everything
};

// The readouts, each a text over its drop shadow, and the two full-screen fades.
void buildPlayerReadouts(Scene& scene, SceneObject& canvas, PlayerHud& hud);

// All of the above: the touch canvas below, the HUD canvas above it, the panels' canvas on top.
PlayerHud buildPlayUi(Scene& scene, Level_Manager& manager);

}  // namespace precinct
