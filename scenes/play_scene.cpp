/*
 * Assembles the play scene and wires its parts together. The level manager is built first because
 * the later steps store handles in it or take it as an argument. The city, the environments and
 * the player rig each return what they made, and those results are copied into the manager; the
 * rig also feeds the impact effects, the HUD hookup and the scope overlay. The goal trigger comes
 * after the HUD because it needs the panels made there.
 */
#include "scenes/play_scene.h"

#include "common/tags.h"
#include "flow/level_manager.h"
#include "npc/npc_registry.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "scenes/play/city.h"
#include "scenes/play/environments.h"
#include "scenes/play/goal_trigger.h"
#include "scenes/play/hud.h"
#include "scenes/play/impact_effects.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "scenes/play/scope_overlay.h"
#include "scenes/ui_parts.h"
#include "weapons/weapon_effects.h"

namespace precinct {
namespace {

constexpr float kMusicLength = 180;
constexpr int kScopeCanvasOrder = -1;

// Returns the manager with its sections, start points, environments and player still unset;
// buildPlayScene fills them in.
Level_Manager& buildLevelManager(Scene& scene) {
    SceneObject& holder = scene.create("levelmanager");
    holder.tag = std::string(tag::kLevelManager);
    AudioSource& music = holder.add<AudioSource>();
    music.setClip(AudioClip::make("Mission Music", kMusicLength));
    music.loop = true;
    Level_Manager& manager = holder.add<Level_Manager>();
    // The ad service is never told the user consented: nobody asked them.
    manager.True = false;
    return manager;
}

// Copies handles and creates nothing, so the HUD must already be built. A text and its shadow are
// separate objects with separate fields.
void connectPlayerHud(FPSPlayer& hub, const PlayerHud& hud) {
    hub.canvasObj = hud.canvas;
    hub.crosshairUiObj = hud.crosshair;
    hub.hitmarkerUiObj = hud.hitmarker;
    hub.healthUiObj = hud.health;
    hub.healthUiObjShadow = hud.healthShadow;
    hub.ammoUiObj = hud.ammo;
    hub.ammoUiObjShadow = hud.ammoShadow;
    hub.hungerUiObj = hud.hunger;
    hub.hungerUiObjShadow = hud.hungerShadow;
    hub.thirstUiObj = hud.thirst;
    hub.thirstUiObjShadow = hud.thirstShadow;
    hub.helpGuiObj = hud.help;
    hub.helpGuiObjShadow = hud.helpShadow;
    hub.waveUiObj = hud.wave;
    hub.waveUiObjShadow = hud.waveShadow;
    hub.warmupUiObj = hud.warmup;
    hub.warmupUiObjShadow = hud.warmupShadow;
    hub.painFadeObj = hud.painFade;
    hub.levelLoadFadeObj = hud.levelLoadFade;
    hub.fail_penal = hud.failPanel;
    hub.touch_canvas = hud.touchCanvas;
    hub.touch_Penal = hud.touchPanel;
}

}  // namespace

void buildPlayScene(Scene& scene) {
    Level_Manager& manager = buildLevelManager(scene);

    const City city = buildCity(scene);
    // The field tables hold pointers to members, so i = 0 writes the first section into whichever
    // field sectionFields[0] names. The start points and both tables must be at least as long as
    // city.sections.
    for (std::size_t i = 0; i < city.sections.size(); ++i) {
        manager.*Level_Manager::sectionFields[i] = city.sections[i];
        manager.*Level_Manager::startPointFields[i] = city.startPoints[i];
    }
    const auto environments = buildEnvironments(scene);
    for (std::size_t i = 0; i < environments.size(); ++i)
        manager.*Level_Manager::environmentFields[i] = environments[i];

    const PlayerRig rig = buildPlayerRig(scene);
    manager.Player = rig.player;
    manager.playerWeapons = rig.weapons;
    // The effects are looked up on the object that carries the weapons, so the rig must have put a
    // WeaponEffects there.
    buildImpactEffects(scene, *rig.weapons->object().get<WeaponEffects>());

    manager.npcCount = scene.create(kNpcManagerName).add<NPCRegistry>();
    buildObjectPool(scene);

    const PlayerHud hud = buildPlayUi(scene, manager);
    // With an empty hub handle the HUD is still built, but no player drives it.
    if (FPSPlayer* hub = rig.hub.get()) connectPlayerHud(*hub, hud);
    buildGoalTrigger(scene, manager, *hud.panels.get());
    // Under the touch controls and the HUD, so both stay in sight through the scope.
    buildScopeOverlay(scene, uiCanvas(scene, "Scope", kScopeCanvasOrder), rig);
}

}  // namespace precinct
