#pragma once
// Turns the play scene into the chosen mission and runs it: mission start (section, environment,
// start point, starting weapon, counters), the mission clock, the kill readout and kill icon, the
// health kit, and the pause, instruction, restart, next and home buttons. One per play scene, on the
// object tagged "levelManager".
#include <array>
#include <vector>

#include "flow/mission_table.h"
#include "npc/npc_registry.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {

// How the running mission ended. The first outcome recorded stands; later ones are refused.
enum class MissionOutcome { None, Failed, Won };

class Level_Manager : public Component {
public:
    // Class-wide values: one set for the program, surviving scene loads. The handles read empty once
    // the play scene that held their targets is gone.
    static bool IsHeadshot;                     // the next kill icon is the head-shot one
    static int deathCount;                      // kills in the running mission; the NPC registry raises it
    static int next1;                           // 1 once Next was pressed; never cleared; the menu reads it
    static int totalEnemy;                      // the readout's total
    static int headSots;                        // head-shot kills in the running mission
    static Handle<Level_Manager> levelmanager;  // the running mission's manager
    static Handle<Text> _enemyCountTxt;         // the kill readout's text
    static int LevelNumber;                     // the running mission, from "Levels"

    // Set in the scene.
    ObjectHandle skull;                          // the kill icon
    ObjectHandle headShotSkullAnimationImage;    // the head-shot kill icon
    std::vector<ObjectHandle> instructionfalse;  // shown when the instructions are dismissed
    Handle<NPCRegistry> npcCount;
    ObjectHandle instructionPanel;
    ObjectHandle Fail_Penal;
    ObjectHandle _pauseButton;
    ObjectHandle pause_Penal;
    ObjectHandle _enemyCount;  // the kill readout; its first child carries the Text
    ObjectHandle _crossHair;
    ObjectHandle _hitMark;
    ObjectHandle _grenadeAmmo;
    ObjectHandle _miniMap;
    ObjectHandle _touchCanvas;
    ObjectHandle Touch_penal;
    Handle<PlayerWeapons> playerWeapons;
    bool True = false;                                     // the consent passed to the ad mediation service
    ObjectHandle Player;                                   // carries FPSPlayer
    ObjectHandle L1, L2, L3, L4, L5, L6, L7, L8, L9, L10;  // one map section per mission
    ObjectHandle L11, L12, L13, L14, L15, L16, L17, L18, L19, L20;
    ObjectHandle envirnment1, envirnment2, envirnment3;              // day, dusk, night
    ObjectHandle RL1, RL2, RL3, RL4, RL5, RL6, RL7, RL8, RL9, RL10;  // start points: pose only
    ObjectHandle RL11, RL12, RL13, RL14, RL15, RL16, RL17, RL18, RL19, RL20;
    Handle<Text> Timertext;

    // The grenade count on the HUD (the Text on `_grenadeAmmo`'s first child) and the grenade type it
    // counts (the first of the arsenal's `grenadeOrder`), found at mission start; rewritten in any frame
    // the count differs from the one shown.
    Handle<Text> _grenadeAmmoTxt;
    Handle<WeaponBehavior> grenadeWeapon;
    int shownGrenades = -1;

    // Remaining mission time in seconds of game time; 0 until a mission row is applied.
    float time = 0;
    // Written only through settleOutcome.
    MissionOutcome outcome = MissionOutcome::None;

    // Before the arsenal starts, so the starting weapon is written before it is read.
    int startPriority() const override { return -100; }
    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;

    // Records how the mission ended unless an outcome is already recorded, and then hides the pause
    // button for good. True when this call settled it: only then may the caller show its end panel.
    bool settleOutcome(MissionOutcome result);

    // Writes the kill readout ("3/10"). Called by the NPC registry after it raised deathCount.
    static void OnDeath();

    // Bound to buttons and scene events.
    void hideplayer();
    void useHealthKit();
    void Pause();
    void Resume();
    void instruction_ok();
    void instruction_Complete();
    void next();
    void restart();
    void Home();
    void animateSkull();

    // The fields Ln, RLn and envirnmentN, index n - 1, for code that walks them by number.
    using SceneField = ObjectHandle Level_Manager::*;
    static const std::array<SceneField, kMissionCount> sectionFields;
    static const std::array<SceneField, kMissionCount> startPointFields;
    static const std::array<SceneField, kEnvironmentCount> environmentFields;

    // Ln, envirnmentN and RLn by number; an empty handle outside the ranges.
    ObjectHandle section(int n) const;
    ObjectHandle environment(int n) const;
    ObjectHandle startPoint(int n) const;

private:
    void armStartingWeapon();
    // Moves the grenades bought in the shop ("Grenade") into the grenade weapon's `ammo`, up to its
    // `maxAmmo`; what does not fit stays saved.
    void handOutGrenades();
    void writeGrenadeCount();
    void applyMissionRow();
    void failMission();
    void writeClock();
    Routine enemyTotal();
    Routine killIcon();
};

}  // namespace precinct
