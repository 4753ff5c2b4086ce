/*
 * Sets up the player's hub when the scene starts and then drives its vitals, clock, bullet time,
 * zoom and use control frame by frame. Start-up resolves handles to the camera, weapons and HUD
 * first, because the later set-up steps work through them; a handle that resolves to nothing makes
 * its step do less instead of failing. Each frame runs its steps in a fixed order: menu and pause
 * may freeze the engine clock, bullet time then adjusts whatever scale they left, and the vitals,
 * zoom, crosshair and use ray follow. The steps meet in shared state, chiefly the time scale,
 * hitPoints, timeLastDamaged and the zoom flags.
 */
#include "player/fps_player.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/smoothing.h"
#include "flow/level_manager.h"
#include "flow/progress_keys.h"
#include "npc/npc_registry.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "player/health_text.h"
#include "player/hunger_text.h"
#include "player/input_control.h"
#include "player/level_load_fade.h"
#include "player/main_menu.h"
#include "player/pain_fade.h"
#include "player/smooth_mouse_look.h"
#include "player/thirst_text.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"
#include "world/world_recenter.h"

namespace precinct {
namespace {

constexpr float kLevelStartFadeLength = 1.5f;
// Becomes the alpha of pickupReticleColor in setUpCrosshair; the colour's other channels keep the
// values they already have.
constexpr float kPickupReticleAlpha = 0.95f;
constexpr int kWaveGameType = 2;  // "Game Type" of the wave mode

// Layer pairs that never touch: the player's body and ejected shells (so shells never push the player),
// shells among themselves, and layer 8 with layers 2, 10, 11, 12 and 13.
constexpr int kNonCollidingLayers[][2] = {{11, 12}, {12, 12}, {8, 2}, {8, 13}, {8, 12}, {8, 11}, {8, 10}};

// Time scale change per second of game time while bullet time eases in or out.
constexpr float kBulletTimeEaseRate = 3.0f;
// Closer to 1 than this and the time scale snaps back to exactly 1.
constexpr float kTimeScaleSnap = 0.05f;

// Hold time separating a tap from a hold, by the aim component's zoom mode.
constexpr float kZoomDelayHold = 0.0f;
// Large enough that the release test in zoomControl is not met in ordinary play: at time scale 1
// the control would have to stay down for more than 999 seconds.
constexpr float kZoomDelayToggle = 999.0f;
constexpr float kZoomDelayBoth = 0.4f;

}  // namespace

// May be null, so callers have to test the result before using it.
WeaponBehavior* FPSPlayer::weapon() const {
    return WeaponBehaviorComponent.get();
}

// The fallback to the hub's own reference applies only when there is no inventory at all. An
// inventory whose current weapon is unset gives null, which zoomControl treats as being unable to
// aim.
WeaponBehavior* FPSPlayer::inventoryWeapon() const {
    if (const PlayerWeapons* weapons = PlayerWeaponsComponent.get())
        return weapons->CurrentWeaponBehaviorComponent.get();
    return weapon();
}

// Without a camera control the answer is false, so the view counts as first person.
bool FPSPlayer::thirdPersonView() const {
    const CameraControl* view = CameraControlComponent.get();
    return view && view->thirdPersonActive;
}

// An unset or expired handle is ignored, which lets callers pass optional HUD objects without
// testing each one.
void FPSPlayer::setShown(const ObjectHandle& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

void FPSPlayer::assignSprite(std::string& sprite, const std::string& name) {
    if (sprite != name) sprite = name;
}

// ---------------------------------------------------------------------------------------------------
// Start-up

void FPSPlayer::onStart() {
    // The player is itself a child of the template root, so its siblings and it must be detached
    // before the root is destroyed, or they would go with it. Without a parent there is nothing to
    // unpack and the block does nothing.
    if (removeTemplateRoot) {
        if (SceneObject* templateRoot = object().parent()) {
            // Copied first: re-parenting edits the list being walked.
            const std::vector<SceneObject*> children(templateRoot->children().begin(),
                                                     templateRoot->children().end());
            for (SceneObject* child : children) child->setParent(nullptr);
            scene().destroy(*templateRoot);
        }
    }
    // Has to come before the menu lookup below, which starts from mainCamTransform, and before any
    // step that uses the walker, aim or weapon handles.
    findCollaborators();
    setUpPainFade();

    // The menu component sits on the camera's parent, the same rig object that carries the mouse
    // look. If either object is absent the handle stays as it was, and menuControl ignores the
    // menu key when it resolves to nothing.
    if (SceneObject* camera = mainCamTransform.get())
        if (SceneObject* rig = camera->parent()) MainMenuComponent = rig->get<MainMenu>();
    menuDisplayed = false;
    setShown(canvasObj, true);

    NPCMgrObj = scene().findByName(kNpcManagerName);
    if (SceneObject* manager = NPCMgrObj.get()) NPCRegistryComponent = manager->get<NPCRegistry>();

    // The roles depend on the order of the audio sources on this object: the first plays the
    // general effects, the second the hit marker. With a single source hitmarkfx is left
    // untouched, so adding or reordering sources changes which one plays what.
    std::vector<AudioSource*> sources;
    object().getAll<AudioSource>(sources);
    if (!sources.empty()) otherfx = sources[0];
    if (sources.size() > 1) hitmarkfx = sources[1];
    for (AudioSource* source : sources) source->spatialBlend = 0.0f;

    Time& clock = engine().time();
    // Pause, the menu and bullet time all change this engine-wide scale, so a new scene sets it
    // explicitly instead of taking over a frozen or slowed clock.
    clock.setTimeScale(1.0f);
    // The base, not the current step: a step shortened by bullet time in the previous scene must not become
    // this scene's normal one.
    initialFixedTime = clock.baseFixedStep();
    usePressTime = 0.0f;
    useReleaseTime = -8.0f;

    if (PhysicsWorld* physics = PhysicsWorld::of(engine()))
        for (const auto& pair : kNonCollidingLayers) physics->setLayerCollision(pair[0], pair[1], false);

    if (SceneObject* fade = levelLoadFadeObj.get()) {
        levelLoadFadeRef = fade->get<LevelLoadFade>();
        // The fade receives its object and image before the call that starts it. A missing fade
        // object or component skips the opening fade and start-up goes on.
        if (LevelLoadFade* f = levelLoadFadeRef.get()) {
            f->LevelLoadFadeobj = fade;
            f->fadeImage = fade->get<Image>();
            f->FadeAndLoadLevel(kFadeBlack, kLevelStartFadeLength, true);
        }
    }

    setShown(helpGuiObj, showHelpText);
    setShown(helpGuiObjShadow, showHelpText);
    setUpCrosshair();
    setUpReadouts();

    // The wave and warm-up readouts are switched explicitly in both cases, so their state in the
    // scene does not matter: a stored value of 2 shows all four, any other value hides them.
    const bool waveMode = engine().store().getInt(progress::kGameType) == kWaveGameType;
    for (const ObjectHandle* o : {&waveUiObj, &waveUiObjShadow, &warmupUiObj, &warmupUiObjShadow})
        setShown(*o, waveMode);
}

// Works outwards from two points: components on the player's own object, then those reached
// through the view camera, its parent rig and its weapon root. When no main camera is found, a
// mainCamTransform that is already set is still used.
void FPSPlayer::findCollaborators() {
    myTransform = object();
    if (Camera* camera = mainCamera(scene())) {
        mainCamera_ = camera;
        mainCamTransform = camera->object();
    }
    IronsightsComponent = object().get<Ironsights>();
    InputComponent = object().get<InputControl>();
    FPSWalkerComponent = object().get<FPSRigidBodyWalker>();
    WorldRecenterComponent = object().get<WorldRecenter>();
    SceneObject* camera = mainCamTransform.get();
    // Without a camera the mouse look, camera control, weapon effects and inventory handles are
    // not looked up, and the rest of the class has to cope with them being null.
    if (!camera) return;
    if (SceneObject* rig = camera->parent()) MouseLookComponent = rig->get<SmoothMouseLook>();
    CameraControlComponent = camera->get<CameraControl>();
    // The weapon root must be known before the lookups below, which search that object for the
    // effects and the inventory. Without a camera control, weaponObj keeps any value it already
    // had.
    if (const CameraControl* view = CameraControlComponent.get()) weaponObj = view->weaponObj;
    if (SceneObject* weapons = weaponObj.get()) {
        WeaponEffectsComponent = weapons->get<WeaponEffects>();
        PlayerWeaponsComponent = weapons->get<PlayerWeapons>();
    }
}

// Switches the pain overlay on while its parts are collected and connected, then off again so that
// play does not begin with it on screen. Without an image PainColor keeps its default of all
// zeros, which is fully transparent.
void FPSPlayer::setUpPainFade() {
    SceneObject* fade = painFadeObj.get();
    if (!fade) return;
    fade->setActive(true);
    painFadeComponent = fade->get<PainFade>();
    painFadeImage = fade->get<Image>();
    if (PainFade* p = painFadeComponent.get()) p->painImageComponent = painFadeImage;
    if (const Image* image = painFadeImage.get()) PainColor = image->color;
    fade->setActive(false);
}

void FPSPlayer::setUpCrosshair() {
    if (SceneObject* crosshair = crosshairUiObj.get()) {
        crosshairUiImage = crosshair->get<Image>();
        crosshairUiRect = crosshair->get<UiRect>();
    }
    if (SceneObject* marker = hitmarkerUiObj.get()) {
        hitmarkerUiImage = marker->get<Image>();
        hitmarkerUiRect = marker->get<UiRect>();
    }
    Image* crosshairImage = crosshairUiImage.get();
    Image* markerImage = hitmarkerUiImage.get();
    if (crosshairImage) crosshairImage->sprite = aimingReticle;
    if (markerImage) {
        markerImage->sprite = hitmarkerReticle;
        // The marker starts disabled, since no hit has been registered yet; its sprite and colour
        // are still prepared here.
        markerImage->setEnabled(false);
    }
    pickupReticleColor.w = kPickupReticleAlpha;
    // Must be read before the disabled branch below overwrites the image's colour, or the scene's
    // original colour would be lost. Without an image the default, opaque white, stands in.
    if (crosshairImage) initialReticleColor = crosshairImage->color;
    if (crosshairEnabled) {
        // Only the alpha is taken from the scene's colour; red, green and blue of reticleColor
        // stay as they are.
        reticleColor.w = initialReticleColor.w;
        if (markerImage) markerImage->color = hitmarkerColor;
    } else {
        // A disabled crosshair is made invisible through zero alpha, for the hit marker as well,
        // while the objects and images themselves stay in place.
        reticleColor.w = 0.0f;
        if (crosshairImage) crosshairImage->color = reticleColor;
        if (markerImage) markerImage->color = reticleColor;
    }
}

// Connects the three vitals to their readouts. Each starting value is written to both the text and
// its shadow so that the pair shows the same number from the first frame, and readouts of a vital
// that is not in use are hidden.
void FPSPlayer::setUpReadouts() {
    if (SceneObject* health = healthUiObj.get()) {
        HealthText = health->get<precinct::HealthText>();
        healthUiText = health->get<Text>();
    }
    if (SceneObject* shadow = healthUiObjShadow.get()) HealthText2 = shadow->get<precinct::HealthText>();
    // The list holds copies of the handles, but each copy resolves to the same component, so the
    // assignment reaches the real readout.
    for (const auto& readout : {HealthText, HealthText2})
        if (precinct::HealthText* r = readout.get()) r->healthGui = hitPoints;
    if (Text* text = healthUiText.get()) text->color = glm::vec4(1.0f);
    if (!showHealth) setShown(healthUiObj, false);

    if (SceneObject* hunger = hungerUiObj.get()) {
        HungerText = hunger->get<precinct::HungerText>();
        HungerUIText = hunger->get<Text>();
    }
    if (SceneObject* shadow = hungerUiObjShadow.get()) HungerText2 = shadow->get<precinct::HungerText>();
    for (const auto& readout : {HungerText, HungerText2})
        if (precinct::HungerText* r = readout.get()) r->hungerGui = hungerPoints;
    if (!usePlayerHunger) {
        setShown(hungerUiObj, false);
        setShown(hungerUiObjShadow, false);
    }

    if (SceneObject* thirst = thirstUiObj.get()) {
        ThirstText = thirst->get<precinct::ThirstText>();
        ThirstUIText = thirst->get<Text>();
    }
    if (SceneObject* shadow = thirstUiObjShadow.get()) ThirstText2 = shadow->get<precinct::ThirstText>();
    for (const auto& readout : {ThirstText, ThirstText2})
        if (precinct::ThirstText* r = readout.get()) r->thirstGui = thirstPoints;
    if (!usePlayerThirst) {
        setShown(thirstUiObj, false);
        setShown(thirstUiObjShadow, false);
    }
}

// ---------------------------------------------------------------------------------------------------
// Every frame

void FPSPlayer::onFrame() {
    // One time stamp serves the whole frame, so every step compares its timers with the same
    // moment.
    const double now = time().now();
    const InputControl* input = InputComponent.get();
    // Menu and pause run before bullet time: a freeze made in this frame is then seen by
    // bulletTimeStep, which returns at scale 0 instead of easing the clock back into motion.
    if (input) {
        menuControl(*input);
        pauseControl(*input);
    }
    // Called even without an input component, so a running ease still finishes; only the key press
    // is skipped.
    if (allowBulletTime) bulletTimeStep(input);
    // Read again each frame so that a change of zoom mode takes effect at once. It has to precede
    // zoomControl, which uses the delay; without an aim component the last delay stays.
    if (const Ironsights* aim = IronsightsComponent.get()) {
        switch (aim->zoomMode) {
            case Ironsights::zoomType::hold:
                zoomDelay = kZoomDelayHold;
                break;
            case Ironsights::zoomType::toggle:
                zoomDelay = kZoomDelayToggle;
                break;
            case Ironsights::zoomType::both:
                zoomDelay = kZoomDelayBoth;
                break;
        }
    }
    regenerationStep(now);
    hungerStep(now);
    thirstStep(now);
    if (input) zoomControl(*input, now);
    UpdateHitmarker();
    crosshairVisibility(now);
    crosshairAlpha();
    if (input) {
        useControlEdges(*input, now);
        useRay(*input, now);
        // Written after the use steps, so that while they run it still describes the previous
        // frame. That difference is what lets a held control be told from a fresh press.
        pickUpBtnState = !input->useHold;
    }
}

// One key both opens and closes the menu. Opening over a running clock stores the scale and
// freezes it; closing puts the stored scale back, so a menu opened at 0.35 in bullet time returns
// to 0.35 and not to 1.
void FPSPlayer::menuControl(const InputControl& input) {
    MainMenu* menu = MainMenuComponent.get();
    if (!input.menuPress || !menu || !menu->useMainMenu) return;
    menu->setEnabled(!menu->enabled());
    menuDisplayed = !menuDisplayed;
    // Cleared before the clock is handled, because the branch that restarts time below is taken
    // only when paused is false.
    if (!menuDisplayed) paused = false;
    Time& clock = engine().time();
    if (clock.timeScale() > 0.0f) {
        if (!paused) menuTime = clock.timeScale();
        clock.setTimeScale(0.0f);
    } else if (!paused) {
        clock.setTimeScale(menuTime);
    }
}

// The pause control never starts the clock behind a panel: once the mission has an outcome (or the
// player is dead) the end panel owns the frozen clock, and while the pause panel is open only its
// RESUME button resumes play.
void FPSPlayer::pauseControl(const InputControl& input) {
    if (!input.pausePress || !pauseHidesCursor) return;
    const Level_Manager* manager = Level_Manager::levelmanager.get();
    if (hitPoints < 1.0f || (manager && manager->outcome != MissionOutcome::None)) return;
    Time& clock = engine().time();
    if (clock.timeScale() > 0.0f) {
        paused = true;
        // The scale is saved before it is zeroed, so resuming at 0.35 carries on in slow motion
        // and bulletTimeStep continues from there.
        pauseTime = clock.timeScale();
        clock.setTimeScale(0.0f);
    } else {
        const SceneObject* panel = manager ? manager->pause_Penal.get() : nullptr;
        // The panel counts as open only if it and all its parents are active. Returning here keeps
        // paused true and the clock at 0.
        if (panel && panel->activeInHierarchy()) return;
        paused = false;
        clock.setTimeScale(pauseTime);
    }
}

// The key only flips bulletTimeActive; the time scale then moves towards its target over several
// frames. The flag is the wish and bullettimefxstate records which sound has been played, so each
// change of direction is announced once however long the ease takes.
void FPSPlayer::bulletTimeStep(const InputControl* input) {
    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (input && input->bulletTimePress) {
        if (!bulletTimeActive) {
            // Bullet time never slows the player down.
            if (walker) walker->moveSpeedMult = std::max(1.0f, sloMoMoveSpeed);
            bulletTimeActive = true;
        } else {
            if (walker) walker->moveSpeedMult = 1.0f;
            bulletTimeActive = false;
        }
    }
    Time& clock = engine().time();
    const float scale = clock.timeScale();
    // Pitch follows the scale so that effects sound slowed along with the game. This comes before
    // the early return, so at scale 0 the pitch is set to 0 as well.
    for (const auto& source : {otherfx, hitmarkfx})
        if (AudioSource* s = source.get()) s->pitch = scale;
    // A zero scale belongs to a pause, menu or end panel, and easing from here would set the game
    // moving behind it. It also keeps the physics step from being set to zero.
    if (scale <= 0.0f || restarting) return;

    // Shrinking the physics step with the scale keeps the number of steps per real second steady:
    // a base step of 0.02 at scale 0.35 becomes 0.007. It uses the scale read above, so it trails
    // the change made below by one frame.
    clock.setFixedStep(initialFixedTime * scale);
    const float ease = kBulletTimeEaseRate * time().frameTime();
    if (bulletTimeActive) {
        if (!bullettimefxstate) {
            playOnce(enterBulletTimeFx);
            bullettimefxstate = true;
        }
        // With a frame time of 0.02 the ease is 0.06, so the scale goes from 1 to 0.94 in that
        // frame and stops at bulletTimeSpeed without passing it.
        clock.setTimeScale(moveTowards(scale, bulletTimeSpeed, ease));
    } else {
        if (bullettimefxstate) {
            playOnce(exitBulletTimeFx);
            // The key press already resets this factor; doing it here too covers bullet time that
            // ended because bulletTimeActive was cleared in some other way.
            if (walker) walker->moveSpeedMult = 1.0f;
            bullettimefxstate = false;
        }
        // At 0.90 the gap of 0.10 is still eased, while at 0.96 the gap of 0.04 is under the
        // threshold and the scale becomes exactly 1.
        clock.setTimeScale(1.0f - std::fabs(scale) > kTimeScaleSnap ? moveTowards(scale, 1.0f, ease) : 1.0f);
    }
}

// Heals in small portions scaled by frame time, so the rate does not depend on the frame rate: 25
// points per second at a frame time of 0.02 gives 0.5. Damage stamped at 10 s with a delay of 7
// holds healing back until after 17 s, and each new stamp starts the wait again.
void FPSPlayer::regenerationStep(double now) {
    if (regenerateHealth && hitPoints < maxRegenHealth && now > timeLastDamaged + healthRegenDelay)
        HealPlayer(healthRegenRate * time().frameTime(), false);
}

void FPSPlayer::hungerStep(double now) {
    // Checked every frame, so turning hunger off during play hides its readouts and stops both the
    // growth and the damage.
    if (!usePlayerHunger) {
        if (hungerUiObj.get()) {
            setShown(hungerUiObj, false);
            setShown(hungerUiObjShadow, false);
        }
        return;
    }
    setShown(hungerUiObj, true);
    setShown(hungerUiObjShadow, true);
    if (now > lastHungerTime + hungerInterval) UpdateHunger(1.0f);
    // Starvation needs hunger to equal the maximum exactly, so whatever changes hungerPoints has
    // to stop at that value and not overshoot it. The hit point test ends the damage once health
    // has reached zero.
    if (hungerPoints == maxHungerPoints && now > lastStarveTime + starveInterval && hitPoints > 0.0f) {
        // The amount is negative, and the flag marks it as coming from hunger so that it is not
        // handled as an ordinary hit. The flash, the death check and the damage stamp therefore
        // follow here.
        HealPlayer(starveDmgAmt, true);
        showPainFlash(PainColor);
        if (hitPoints < 1.0f) object().send(Message::Die);
        // Counts as damage for regenerationStep. With the default values a starvation hit comes
        // every 3 s and healing waits 7 s, so health does not regenerate while starvation lasts.
        timeLastDamaged = static_cast<float>(now);
        lastStarveTime = static_cast<float>(now);
    }
}

// Follows the same scheme as hungerStep with its own points and timers, so the two drain health
// independently and a player who is both starving and parched loses health to each.
void FPSPlayer::thirstStep(double now) {
    if (!usePlayerThirst) {
        if (thirstUiObj.get()) {
            setShown(thirstUiObj, false);
            setShown(thirstUiObjShadow, false);
        }
        return;
    }
    setShown(thirstUiObj, true);
    setShown(thirstUiObjShadow, true);
    if (now > lastThirstTime + thirstInterval) UpdateThirst(1.0f);
    if (thirstPoints == maxThirstPoints && now > lastThirstDmgTime + thirstDmgInterval && hitPoints > 0.0f) {
        HealPlayer(thirstDmgAmt, true);
        showPainFlash(PainColor);
        if (hitPoints < 1.0f) Die();
        // Shares timeLastDamaged with hunger, so either kind of loss delays regeneration.
        timeLastDamaged = static_cast<float>(now);
        lastThirstDmgTime = static_cast<float>(now);
    }
}

// With `hold` (delay 0) a release always ends the zoom, with `toggle` (999) only a new press does, and with
// `both` a press shorter than the delay toggles while a longer one ends on release. The delay is scaled like
// the clock, so bullet time keeps the feel of a tap.
void FPSPlayer::zoomControl(const InputControl& input, double now) {
    const WeaponBehavior* current = inventoryWeapon();
    const Ironsights* aim = IronsightsComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float scale = time().timeScale();
    // Losing any of these conditions while the control is held, for example by starting to reload,
    // is handled below exactly like letting go of it.
    const bool canAim = current && current->canZoom && !blockState && !(aim && aim->reloading) &&
                        !(walker && (walker->proneMove || walker->hideWeapon));
    if (input.zoomHold && canAim) {
        // Marks the start of a press: the code inside runs once, and the flag stays set until the
        // release branch clears it, so holding the control does not flip the zoom every frame.
        if (!zoomStartState) {
            zoomStart = static_cast<float>(now);
            zoomStartState = true;
            zoomEndState = false;
            if (!(zoomEnd - now >= zoomDelay * scale)) zoomed = !zoomed;
        }
    } else {
        // After a blocked hit the control must really be let go before aiming is possible again;
        // being unable to aim for another reason does not clear the block.
        if (!input.zoomHold) blockState = false;
        if (!zoomEndState) {
            zoomEnd = static_cast<float>(now);
            zoomEndState = true;
            zoomStartState = false;
            // With a delay of 0.4 at scale 1, a press of 0.25 s leaves the zoom on and one of 0.6
            // s ends it. At scale 0.35 the limit shrinks to 0.14 s of game time.
            if (now - zoomStart > zoomDelay * scale) zoomed = false;
        }
    }
    // Crawling ends the zoom in every mode, whatever the delay. The flags are left as after a
    // release, so a control still held when the crawl stops counts as a new press and zooms in
    // again.
    if (walker && walker->proneMove) {
        zoomStartState = false;
        zoomed = false;
        zoomEndState = true;
    }
    if (zoomed) {
        zoomBtnState = false;
    } else if (!zoomBtnState) {
        // Stamped once, in the first frame without zoom, because zoomBtnState is set right after
        // it; the time therefore marks when the zoom ended and does not creep forward.
        zoomStopTime = static_cast<float>(now);
        zoomBtnState = true;
    }
}

// The sender is ignored. The message that hungerStep sends to this object arrives here and starts
// the death sequence.
void FPSPlayer::onMessage(Message message, SceneObject*) {
    if (message == Message::Die) Die();
}

// A missing clip or audio source means silence, not an error. The sound goes through otherfx,
// whose pitch bulletTimeStep ties to the time scale.
void FPSPlayer::playOnce(const ClipRef& clip) {
    if (!clip) return;
    if (AudioSource* source = otherfx.get()) source->playOneShot(clip, 1.0f);
}

// Pairs each listed field with its name for the visitor. The list is kept by hand, so a new field
// stays unknown to visitors until it is added here; the colours, sound clips, ray mask and ray
// hits, for instance, are not part of it.
void FPSPlayer::listFields(FieldVisitor& f) const {
    f.field("fail_penal", fail_penal);
    f.field("touch_canvas", touch_canvas);
    f.field("touch_Penal", touch_Penal);
    f.field("IronsightsComponent", IronsightsComponent);
    f.field("InputComponent", InputComponent);
    f.field("FPSWalkerComponent", FPSWalkerComponent);
    f.field("PlayerWeaponsComponent", PlayerWeaponsComponent);
    f.field("WorldRecenterComponent", WorldRecenterComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("MouseLookComponent", MouseLookComponent);
    f.field("WeaponEffectsComponent", WeaponEffectsComponent);
    f.field("WeaponPivotComponent", WeaponPivotComponent);
    f.field("CameraControlComponent", CameraControlComponent);
    f.field("NPCRegistryComponent", NPCRegistryComponent);
    f.field("NPCMgrObj", NPCMgrObj);
    f.field("AIComponent", AIComponent);
    f.field("weaponCameraObj", weaponCameraObj);
    f.field("weaponObj", weaponObj);
    f.field("canvasObj", canvasObj);
    f.field("painFadeObj", painFadeObj);
    f.field("painFadeComponent", painFadeComponent);
    f.field("painFadeImage", painFadeImage);
    f.field("levelLoadFadeObj", levelLoadFadeObj);
    f.field("levelLoadFadeRef", levelLoadFadeRef);
    f.field("healthUiObj", healthUiObj);
    f.field("healthUiObjShadow", healthUiObjShadow);
    f.field("ammoUiObj", ammoUiObj);
    f.field("ammoUiObjShadow", ammoUiObjShadow);
    f.field("hungerUiObj", hungerUiObj);
    f.field("hungerUiObjShadow", hungerUiObjShadow);
    f.field("thirstUiObj", thirstUiObj);
    f.field("thirstUiObjShadow", thirstUiObjShadow);
    f.field("helpGuiObj", helpGuiObj);
    f.field("helpGuiObjShadow", helpGuiObjShadow);
    f.field("waveUiObj", waveUiObj);
    f.field("waveUiObjShadow", waveUiObjShadow);
    f.field("warmupUiObj", warmupUiObj);
    f.field("warmupUiObjShadow", warmupUiObjShadow);
    f.field("crosshairUiObj", crosshairUiObj);
    f.field("crosshairUiImage", crosshairUiImage);
    f.field("crosshairUiRect", crosshairUiRect);
    f.field("hitmarkerUiObj", hitmarkerUiObj);
    f.field("hitmarkerUiImage", hitmarkerUiImage);
    f.field("hitmarkerUiRect", hitmarkerUiRect);
    f.field("HealthText", HealthText);
    f.field("HealthText2", HealthText2);
    f.field("healthUiText", healthUiText);
    f.field("HungerText", HungerText);
    f.field("HungerText2", HungerText2);
    f.field("HungerUIText", HungerUIText);
    f.field("ThirstText", ThirstText);
    f.field("ThirstText2", ThirstText2);
    f.field("ThirstUIText", ThirstUIText);
    f.field("hitTime", hitTime);
    f.field("hitMarkerState", hitMarkerState);
    f.field("mainCamTransform", mainCamTransform);
    f.field("removeTemplateRoot", removeTemplateRoot);
    f.field("hitPoints", hitPoints);
    f.field("maximumHitPoints", maximumHitPoints);
    f.field("showHealth", showHealth);
    f.field("showAmmo", showAmmo);
    f.field("showHpUnderZero", showHpUnderZero);
    f.field("invulnerable", invulnerable);
    f.field("regenerateHealth", regenerateHealth);
    f.field("maxRegenHealth", maxRegenHealth);
    f.field("healthRegenDelay", healthRegenDelay);
    f.field("healthRegenRate", healthRegenRate);
    f.field("timeLastDamaged", timeLastDamaged);
    f.field("usePlayerHunger", usePlayerHunger);
    f.field("maxHungerPoints", maxHungerPoints);
    f.field("hungerInterval", hungerInterval);
    f.field("hungerPoints", hungerPoints);
    f.field("lastHungerTime", lastHungerTime);
    f.field("lastStarveTime", lastStarveTime);
    f.field("starveInterval", starveInterval);
    f.field("starveDmgAmt", starveDmgAmt);
    f.field("usePlayerThirst", usePlayerThirst);
    f.field("maxThirstPoints", maxThirstPoints);
    f.field("thirstInterval", thirstInterval);
    f.field("thirstPoints", thirstPoints);
    f.field("lastThirstTime", lastThirstTime);
    f.field("lastThirstDmgTime", lastThirstDmgTime);
    f.field("thirstDmgInterval", thirstDmgInterval);
    f.field("thirstDmgAmt", thirstDmgAmt);
    f.field("allowBulletTime", allowBulletTime);
    f.field("showHelpText", showHelpText);
    f.field("pauseHidesCursor", pauseHidesCursor);
    f.field("gotHitTimer", gotHitTimer);
    f.field("painScreenKickAmt", painScreenKickAmt);
    f.field("bulletTimeSpeed", bulletTimeSpeed);
    f.field("sloMoMoveSpeed", sloMoMoveSpeed);
    f.field("bulletTimeActive", bulletTimeActive);
    f.field("initialFixedTime", initialFixedTime);
    f.field("usePressTime", usePressTime);
    f.field("useReleaseTime", useReleaseTime);
    f.field("useState", useState);
    f.field("pressButtonUpState", pressButtonUpState);
    f.field("objToPickup", objToPickup);
    f.field("zoomBtnState", zoomBtnState);
    f.field("zoomStopTime", zoomStopTime);
    f.field("zoomed", zoomed);
    f.field("zoomStart", zoomStart);
    f.field("zoomStartState", zoomStartState);
    f.field("zoomEnd", zoomEnd);
    f.field("zoomEndState", zoomEndState);
    f.field("zoomDelay", zoomDelay);
    f.field("dzAiming", dzAiming);
    f.field("crosshairEnabled", crosshairEnabled);
    f.field("crosshairVisibleState", crosshairVisibleState);
    f.field("crosshairTextureState", crosshairTextureState);
    f.field("useSwapReticle", useSwapReticle);
    f.field("aimingReticle", aimingReticle);
    f.field("hitmarkerReticle", hitmarkerReticle);
    f.field("pickupReticle", pickupReticle);
    f.field("swapReticle", swapReticle);
    f.field("noPickupReticle", noPickupReticle);
    f.field("pickupTex", pickupTex);
    f.field("reachDistance", reachDistance);
    f.field("camCrosshairPos", camCrosshairPos);
    f.field("raycastCrosshair", raycastCrosshair);
    f.field("pickUpBtnState", pickUpBtnState);
    f.field("restarting", restarting);
    f.field("blockParticles", blockParticles);
    f.field("blockParticlesPos", blockParticlesPos);
    f.field("blockParticleSys", blockParticleSys);
    f.field("otherfx", otherfx);
    f.field("hitmarkfx", hitmarkfx);
    f.field("bullettimefxstate", bullettimefxstate);
    f.field("blockState", blockState);
    f.field("blockAngle", blockAngle);
    f.field("canBackstab", canBackstab);
    f.field("moveCommandedTime", moveCommandedTime);
    f.field("menuDisplayed", menuDisplayed);
    f.field("menuTime", menuTime);
    f.field("pauseTime", pauseTime);
    f.field("paused", paused);
    f.field("MainMenuComponent", MainMenuComponent);
    f.field("myTransform", myTransform);
    f.field("True", True);
}

}  // namespace precinct
