/*
 * Builds the play scene's interface in code, on three canvases for the touch controls, the HUD and
 * the panels. Buttons reach Level_Manager through handles, and the builders store what they made
 * in the manager's fields so that it can be shown and hidden later. buildPlayUi runs the steps in
 * order and ends by copying some of those fields into the PlayerHud it returns, so the builders
 * that set them have to run first. The touch canvas, kill icons, fades and the pause, fail and end
 * panels start inactive; the instruction panel is not switched off here.
 */
#include "scenes/play/hud.h"

#include "flow/complete_condition.h"
#include "flow/death_animation.h"
#include "flow/kill_animation_cue.h"
#include "flow/level_manager.h"
#include "flow/objective_script.h"
#include "flow/points_popup.h"
#include "flow/progress_keys.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/touch_controls_view.h"
#include "player/ammo_text.h"
#include "player/health_text.h"
#include "player/hunger_text.h"
#include "player/level_load_fade.h"
#include "player/pain_fade.h"
#include "player/thirst_text.h"
#include "scenes/play/briefings.h"
#include "scenes/ui_parts.h"

namespace precinct {
namespace {

// The higher order is drawn on top: panels cover the HUD, and the HUD covers the touch controls.
constexpr int kTouchCanvasOrder = 0;
constexpr int kHudCanvasOrder = 1;
constexpr int kPanelCanvasOrder = 2;
constexpr int kReadoutSize = 32;
constexpr glm::vec4 kCrossHairColour{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kHitMarkColour{1.0f, 0.2f, 0.2f, 0.9f};
constexpr glm::vec4 kIconColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kMapColour{0.1f, 0.15f, 0.1f, 0.6f};
constexpr glm::vec4 kReadoutColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kShadowColour{0.0f, 0.0f, 0.0f, 0.7f};
// Offsets count upwards, so this shifts the shadow 2 to the right and 2 down.
constexpr glm::vec2 kShadowOffset{2.0f, -2.0f};
constexpr glm::vec4 kPainColour{0.75f, 0.0f, 0.0f, 0.45f};
constexpr glm::vec4 kFadeColour{0.0f, 0.0f, 0.0f, 1.0f};
constexpr float kAmbienceLength = 60;
constexpr float kTypingLength = 0.5f;
// Enough for any reward, grouped: the texts never reallocate when the win writes them.
constexpr std::size_t kRewardCapacity = 32;

// Three slots 90 apart for buttons 70 high, which leaves gaps of 20. Panels pick slots by index,
// so a panel with fewer buttons keeps them where the others have theirs.
constexpr UiPlace kPanelButtons[] = {
    {{0.5f, 0.5f}, {260, 70}, {0, 40}},
    {{0.5f, 0.5f}, {260, 70}, {0, -50}},
    {{0.5f, 0.5f}, {260, 70}, {0, -140}},
};
// The end panels' buttons sit lower, under the reward breakdown.
constexpr UiPlace kEndPanelButtons[] = {
    {{0.5f, 0.5f}, {260, 70}, {0, -10}},
    {{0.5f, 0.5f}, {260, 70}, {0, -100}},
    {{0.5f, 0.5f}, {260, 70}, {0, -190}},
};

using Operation = void (Level_Manager::*)();

// A handler must not keep a pointer into the scene: it reaches the manager through a handle.
void bind(Button& button, Level_Manager& manager, Operation op) {
    // The handle and the member pointer are captured by value. Once the manager is gone, get()
    // gives null and a press does nothing.
    Handle<Level_Manager> target(&manager);
    button.addListener([target, op] {
        if (Level_Manager* m = target.get()) (m->*op)();
    });
}

// A HUD icon with its pop-up count on the child "points"; the pop-up hides the icon again.
template <class Popup>
SceneObject& killIcon(Scene& scene, SceneObject& canvas, std::string name, glm::vec2 offset) {
    // Popup is the component that runs the count; it needs a `points` field to take the text. The
    // icon is switched off last, when its child and component are in place.
    SceneObject& icon = uiElement(scene, canvas, std::move(name), {{0.5f, 0.5f}, {96, 96}, offset});
    uiImage(icon, kIconColour, false).sprite = "skull";
    Text& points = uiText(scene, icon, "points", {{0.5f, 0.0f}, {120, 40}, {0, -20}}, "+1", kReadoutSize);
    icon.add<Popup>().points = points;
    icon.setActive(false);
    return icon;
}

// Plays "Kill" at every kill; the clip's event shows the kill icon.
void buildKillAnimation(Scene& scene, SceneObject& canvas) {
    SceneObject& object = scene.create("Kill Animation", &canvas);
    // The relay is created before the animator because the clip's event captures a handle to it.
    // The handle lets the event do nothing if the relay is gone.
    DeathAnimation& relay = object.add<DeathAnimation>();
    Handle<DeathAnimation> target(&relay);
    Animator& animator = object.add<Animator>();
    animator.addState({.name = "Idle", .loop = true});
    animator.addState({.name = "Kill", .length = 0.5f, .events = {{0.2f, "Skullanimation", [target] {
                                                                       if (DeathAnimation* d = target.get())
                                                                           d->Skullanimation();
                                                                   }}}});
    // The trigger and the transition use the cue's own constant, so the name cannot drift apart
    // from the one KillAnimationCue declares.
    animator.addTrigger(KillAnimationCue::kTrigger);
    animator.addTransition("Idle", "Kill", {{AnimatorConditionMode::If, KillAnimationCue::kTrigger}});
    object.add<KillAnimationCue>();
    // This transition has no conditions, so no trigger is needed to get back to Idle, where the
    // next kill can start the animation again.
    animator.addTransition("Kill", "Idle", {}, 1.0f);
}

}  // namespace

void buildTouchControls(Scene& scene, Level_Manager& manager) {
    SceneObject& canvas = uiCanvas(scene, "_touchCanvas", kTouchCanvasOrder);
    SceneObject& panel = uiStretched(scene, canvas, "Touch_penal");
    // The kit's own layout is drawn here, under the HUD: the panel holds no rectangles of its own, so
    // what is shown is what the fingers are tested against.
    panel.add<TouchControlsView>();
    // Panel and canvas are switched off separately, so both have to be activated before the
    // controls show. The manager gets a reference to each for that.
    panel.setActive(false);
    canvas.setActive(false);
    manager._touchCanvas = canvas;
    manager.Touch_penal = panel;
}

// Creates the in-game elements, hides them and stores them in the manager. The skull and head shot
// icons share one position, so if both were shown at once they would overlap.
void buildHud(Scene& scene, SceneObject& canvas, Level_Manager& manager) {
    SceneObject& crossHair = uiElement(scene, canvas, "_crossHair", {{0.5f, 0.5f}, {12, 12}, {}});
    uiImage(crossHair, kCrossHairColour, false);
    SceneObject& hitMark = uiElement(scene, canvas, "_hitMark", {{0.5f, 0.5f}, {32, 32}, {}});
    uiImage(hitMark, kHitMarkColour, false).sprite = "hitmark";
    SceneObject& grenades = uiElement(scene, canvas, "_grenadeAmmo", {{1.0f, 0.0f}, {120, 50}, {-600, 40}});
    uiImage(grenades, kIconColour, false).sprite = "grenade";
    // The count is a child of the grenade icon, so it is hidden and shown with it.
    uiText(scene, grenades, "Count", {{1.0f, 0.5f}, {60, 50}, {40, 0}}, "0", kReadoutSize);
    SceneObject& miniMap = uiElement(scene, canvas, "_miniMap", {{0.0f, 1.0f}, {220, 220}, {130, -130}});
    uiImage(miniMap, kMapColour, false);
    Button& pause = uiButton(scene, canvas, "_pauseButton", "PAUSE", {{1.0f, 1.0f}, {130, 60}, {-85, -45}});
    bind(pause, manager, &Level_Manager::Pause);

    // Shown when the instructions are dismissed.
    SceneObject& enemyCount = uiElement(scene, canvas, "_enemyCount", {{0.5f, 1.0f}, {160, 50}, {-110, -40}});
    uiText(scene, enemyCount, "Count", {{0.5f, 0.5f}, {160, 50}, {}}, "", kReadoutSize);
    Text& timer = uiText(scene, canvas, "Timertext", {{0.5f, 1.0f}, {160, 50}, {110, -40}}, "", kReadoutSize);
    Button& healthKit =
        uiButton(scene, canvas, "Health Kit Button", "HEALTH KIT", {{1.0f, 0.0f}, {170, 60}, {-110, 440}});
    bind(healthKit, manager, &Level_Manager::useHealthKit);

    SceneObject& skull = killIcon<PointsCount>(scene, canvas, "skull", {0, 160});
    SceneObject& headShot =
        killIcon<HeadShootPointsCountAnimation>(scene, canvas, "headShotSkullAnimationImage", {0, 160});
    buildKillAnimation(scene, canvas);

    // The two kill icons are absent from this list because killIcon has already hidden them.
    for (SceneObject* hidden : {&crossHair, &hitMark, &grenades, &miniMap, &pause.object(), &enemyCount,
                                &timer.object(), &healthKit.object()})
        hidden->setActive(false);
    manager._crossHair = crossHair;
    manager._hitMark = hitMark;
    manager._grenadeAmmo = grenades;
    manager._miniMap = miniMap;
    manager._pauseButton = pause.object();
    manager._enemyCount = enemyCount;
    manager.Timertext = timer;
    manager.skull = skull;
    manager.headShotSkullAnimationImage = headShot;
    // These three were hidden just above; this list is how the manager finds them again when the
    // instructions close.
    manager.instructionfalse = {enemyCount, timer.object(), healthKit.object()};
}

void buildInstructionPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager) {
    SceneObject& panel = uiPanel(scene, canvas, "instructionPanel", "INSTRUCTIONS");
    // The scene's briefing for the mission about to start; the briefing types it out.
    const int mission = scene.engine().store().getInt(progress::kLevels);
    // The text component starts with the whole briefing. The script set up below gets this same
    // component to type from, so the mission number must be in the store before this runs.
    Text& body = uiText(scene, panel, "Body", {{0.5f, 0.6f}, {1000, 200}, {}},
                        std::string(sceneBriefing(mission)), 28);
    uiText(scene, panel, "Controls", {{0.5f, 0.42f}, {1000, 60}, {}},
           "Move with the left stick, look by dragging on the right, fire with the red button.", 24);
    Button& ok = uiButton(scene, panel, "OK Button", "OK", kPanelButtons[2]);
    // OK cannot be pressed yet. The briefing script receives the button below.
    ok.interactable = false;
    // OK ends up with three listeners: two on the manager here, and the briefing's own at the end,
    // which can only be added once that component exists.
    bind(ok, manager, &Level_Manager::instruction_ok);
    bind(ok, manager, &Level_Manager::hideplayer);
    manager.instructionPanel = panel;

    // Beside the panel, not on it: OK hides the panel while the last letter may still be typing.
    SceneObject& holder = scene.create("Briefing");
    AudioSource& street = holder.add<AudioSource>();
    street.setClip(AudioClip::make("Street Ambience", kAmbienceLength));
    street.loop = true;
    // The ambience loops from volume 0, so it is not heard until something raises it.
    street.volume = 0;
    SceneObject& typing = scene.create("Typing Sound", &holder);
    AudioSource& keys = typing.add<AudioSource>();
    keys.setClip(AudioClip::make("Typing", kTypingLength));
    keys.loop = true;
    // The typing loop has an object of its own so that it can be switched by activating that
    // object. The briefing is therefore given the object and not the audio source.
    typing.setActive(false);
    objectiveScript& briefing = holder.add<objectiveScript>();
    briefing.textComp = body;
    briefing.ok = ok;
    briefing.objectivePanel = panel;
    briefing.typingSound = typing;
    Handle<objectiveScript> target(&briefing);
    // Like the manager's buttons, this goes through a handle and does nothing once the briefing is
    // gone.
    ok.addListener([target] {
        if (objectiveScript* b = target.get()) b->okButton();
    });
}

// Uses all three slots, in the order Resume, Restart, Home.
void buildPausePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager) {
    SceneObject& panel = uiPanel(scene, canvas, "pause_Penal", "PAUSED");
    bind(uiButton(scene, panel, "Resume Button", "RESUME", kPanelButtons[0]), manager,
         &Level_Manager::Resume);
    bind(uiButton(scene, panel, "Restart Button", "RESTART", kPanelButtons[1]), manager,
         &Level_Manager::restart);
    bind(uiButton(scene, panel, "Home Button", "HOME", kPanelButtons[2]), manager, &Level_Manager::Home);
    panel.setActive(false);
    manager.pause_Penal = panel;
}

void buildFailPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager) {
    SceneObject& panel = uiPanel(scene, canvas, "Fail_Penal", "MISSION FAILED");
    // Slot 0 stays empty, as there is nothing to resume, so Restart and Home sit exactly where
    // they do on the pause panel.
    bind(uiButton(scene, panel, "Restart Button", "RESTART", kPanelButtons[1]), manager,
         &Level_Manager::restart);
    bind(uiButton(scene, panel, "Home Button", "HOME", kPanelButtons[2]), manager, &Level_Manager::Home);
    panel.setActive(false);
    manager.Fail_Penal = panel;
}

// Shared by the completion panel below and the goal's panel. It returns the panel inactive and
// stores it nowhere, so the caller must hand it to whatever will show it.
SceneObject& buildEndPanel(Scene& scene, SceneObject& canvas, Level_Manager& manager, std::string name,
                           std::string title) {
    SceneObject& panel = uiPanel(scene, canvas, std::move(name), std::move(title));
    bind(uiButton(scene, panel, "Next Button", "NEXT", kEndPanelButtons[0]), manager, &Level_Manager::next);
    bind(uiButton(scene, panel, "Restart Button", "RESTART", kEndPanelButtons[1]), manager,
         &Level_Manager::restart);
    bind(uiButton(scene, panel, "Home Button", "HOME", kEndPanelButtons[2]), manager, &Level_Manager::Home);
    panel.setActive(false);
    return panel;
}

void buildCompletePanel(Scene& scene, SceneObject& canvas, Level_Manager& manager) {
    SceneObject& panel = buildEndPanel(scene, canvas, manager, "Complete_penal", "MISSION COMPLETE");
    // Each row is a label and a value, both 300 wide and centred 160 to either side of the middle,
    // which leaves 20 between them. The rows are anchored at 0.70, 0.64 and 0.58 of the panel's
    // height, above the buttons.
    uiText(scene, panel, "Kills Label", {{0.5f, 0.70f}, {300, 40}, {-160, 0}}, "KILLS", kReadoutSize);
    Text& kills = uiText(scene, panel, "Deathcount", {{0.5f, 0.70f}, {300, 40}, {160, 0}}, "0", kReadoutSize);
    uiText(scene, panel, "Head Shots Label", {{0.5f, 0.64f}, {300, 40}, {-160, 0}}, "HEAD SHOTS",
           kReadoutSize);
    Text& headShots =
        uiText(scene, panel, "HeadShot", {{0.5f, 0.64f}, {300, 40}, {160, 0}}, "0", kReadoutSize);
    uiText(scene, panel, "Total Label", {{0.5f, 0.58f}, {300, 40}, {-160, 0}}, "TOTAL", kReadoutSize);
    Text& total =
        uiText(scene, panel, "grand_totaltext", {{0.5f, 0.58f}, {300, 40}, {160, 0}}, "0", kReadoutSize);
    for (Text* t : {&kills, &headShots, &total}) t->text.reserve(kRewardCapacity);

    // The win check has an object of its own outside the panel. On the panel it would be inactive
    // along with it, from the moment the panel is built.
    Complete_Condition& win = scene.create("Complete_Condition").add<Complete_Condition>();
    win.Complete_penal = panel;
    win.HeadShot = headShots;
    win.Deathcount = kills;
    win.grand_totaltext = total;
    // The manager's field is read once, here, so it must be filled before the interface is built;
    // a later change to it is not passed on.
    win.True = manager.True;
}

namespace {

// The two objects that make up one line on screen. Whoever writes the line has to write both, or
// text and shadow show different words.
struct Readout {
    ObjectHandle text;
    ObjectHandle shadow;
};

// The shadow first, so the text draws over it.
Readout readout(Scene& scene, SceneObject& canvas, const char* name, const UiPlace& place, int fontSize) {
    // Works on a copy of the place, so the caller's stays unshifted for the text itself. At (180,
    // -280) the shadow lands at (182, -282).
    UiPlace shadowPlace = place;
    shadowPlace.offset += kShadowOffset;
    Text& shadow = uiText(scene, canvas, std::string(name) + " Shadow", shadowPlace, "", fontSize,
                          TextAlignment::MiddleLeft);
    shadow.color = kShadowColour;
    Text& text = uiText(scene, canvas, name, place, "", fontSize, TextAlignment::MiddleLeft);
    text.color = kReadoutColour;
    return {text.object(), shadow.object()};
}

// Puts one updating component T on the text and one on its shadow. Each is told the colour its own
// text already has, so the shadow stays dark when the component writes a colour. The handles are
// used without a null check, so pass a Readout whose objects still exist.
template <class T>
void addReadout(const Readout& r) {
    for (const ObjectHandle& handle : {r.text, r.shadow}) {
        SceneObject& o = *handle.get();
        o.add<T>().textColor = o.get<Text>()->color;
    }
}

}  // namespace

// Builds the player's text lines and the two full-screen fades, then passes their handles on
// through `hud`. Lines with a component of their own are health, hunger, thirst and ammo; the
// others are only reachable through the handles.
void buildPlayerReadouts(Scene& scene, SceneObject& canvas, PlayerHud& hud) {
    // The mini map ends 240 below the top edge, so this line, 40 high and centred at 280, starts
    // 20 beneath it. Hunger and thirst follow at steps of 40.
    const Readout health =
        readout(scene, canvas, "Health", {{0.0f, 1.0f}, {300, 40}, {180, -280}}, kReadoutSize);
    addReadout<HealthText>(health);
    const Readout hunger =
        readout(scene, canvas, "Hunger", {{0.0f, 1.0f}, {300, 40}, {180, -320}}, kReadoutSize);
    addReadout<HungerText>(hunger);
    const Readout thirst =
        readout(scene, canvas, "Thirst", {{0.0f, 1.0f}, {300, 40}, {180, -360}}, kReadoutSize);
    addReadout<ThirstText>(thirst);
    const Readout ammo = readout(scene, canvas, "Ammo", {{1.0f, 0.0f}, {260, 40}, {-150, 520}}, kReadoutSize);
    addReadout<AmmoText>(ammo);
    // Help, wave and warmup get no updating component and stay empty until text is written through
    // `hud`.
    const Readout help = readout(scene, canvas, "Help", {{0.5f, 1.0f}, {600, 40}, {0, -100}}, 24);
    const Readout wave = readout(scene, canvas, "Wave", {{0.5f, 1.0f}, {300, 40}, {0, -140}}, kReadoutSize);
    const Readout warmup =
        readout(scene, canvas, "Warmup", {{0.5f, 1.0f}, {300, 40}, {0, -180}}, kReadoutSize);

    // Both fades are created after the readouts and the rest of the HUD, so they draw over them.
    // The load fade comes last because it is opaque and has to cover the pain tint too.
    SceneObject& pain = uiStretched(scene, canvas, "Pain Fade");
    uiImage(pain, kPainColour, false);
    pain.add<PainFade>();
    pain.setActive(false);
    SceneObject& fade = uiStretched(scene, canvas, "Level Load Fade");
    uiImage(fade, kFadeColour, false);
    fade.add<LevelLoadFade>();
    fade.setActive(false);

    hud.health = health.text;
    hud.healthShadow = health.shadow;
    hud.hunger = hunger.text;
    hud.hungerShadow = hunger.shadow;
    hud.thirst = thirst.text;
    hud.thirstShadow = thirst.shadow;
    hud.ammo = ammo.text;
    hud.ammoShadow = ammo.shadow;
    hud.help = help.text;
    hud.helpShadow = help.shadow;
    hud.wave = wave.text;
    hud.waveShadow = wave.shadow;
    hud.warmup = warmup.text;
    hud.warmupShadow = warmup.shadow;
    hud.painFade = pain;
    hud.levelLoadFade = fade;
}

// Builds everything in drawing order and returns the handles the player's side needs. The manager
// must already exist, because every step either binds buttons to it or fills its fields.
PlayerHud buildPlayUi(Scene& scene, Level_Manager& manager) {
    buildTouchControls(scene, manager);
    SceneObject& canvas = uiCanvas(scene, "HUD", kHudCanvasOrder);
    // buildHud has to come before buildPlayerReadouts on this canvas; the other way round the
    // fades would lie beneath the cross hair, the map and the buttons.
    buildHud(scene, canvas, manager);
    PlayerHud hud;
    buildPlayerReadouts(scene, canvas, hud);
    SceneObject& panels = uiCanvas(scene, "Panels", kPanelCanvasOrder);
    buildInstructionPanel(scene, panels, manager);
    buildPausePanel(scene, panels, manager);
    buildFailPanel(scene, panels, manager);
    buildCompletePanel(scene, panels, manager);
    hud.canvas = canvas;
    hud.panels = panels;
    // These handles were stored in the manager by the steps above. Copied any earlier, they would
    // not yet point at the new objects.
    hud.crosshair = manager._crossHair;
    hud.hitmarker = manager._hitMark;
    hud.failPanel = manager.Fail_Penal;
    hud.touchCanvas = manager._touchCanvas;
    hud.touchPanel = manager.Touch_penal;
    return hud;
}

}  // namespace precinct
