#pragma once
// The player hub, on the player's root object. It owns the vitals (hit points, hunger, thirst), takes
// every hit the player receives, heals, plays the pain, death and bullet-time effects and runs the
// death sequence into the mission-failed panel. Every frame it handles the menu and pause controls,
// bullet time, the zoom state, the crosshair and hit marker, and the use ray that picks up items,
// presses usable objects and gives orders to friendly characters.
//
// Fields are public and named as the rest of the game reads them; "scene-set" fields are wired by the
// play scene's builder, the others are found at start.
#include <string>

#include <glm/glm.hpp>

#include "common/damage.h"
#include "common/layers.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"
#include "platform/routine.h"

namespace precinct {

class AI;
class AudioSource;
class Camera;
class CameraControl;
class FPSRigidBodyWalker;
class HealthText;
class HungerText;
class Image;
class InputControl;
class Ironsights;
class LevelLoadFade;
class MainMenu;
class NPCRegistry;
class PainFade;
class ParticleSystem;
class PlayerWeapons;
class SmoothMouseLook;
class Text;
class ThirstText;
class UiRect;
class WeaponBehavior;
class WeaponEffects;
class WeaponPivot;
class WorldRecenter;

class FPSPlayer : public Component, public DamageReceiver {
public:
    // --- Scene objects and collaborators ---
    ObjectHandle fail_penal;  // scene-set: shown by the death sequence
    ObjectHandle touch_canvas;
    ObjectHandle touch_Penal;

    Handle<Ironsights> IronsightsComponent;
    Handle<InputControl> InputComponent;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<WorldRecenter> WorldRecenterComponent;
    // The weapon in hand, kept current by the inventory.
    Handle<WeaponBehavior> WeaponBehaviorComponent;
    Handle<SmoothMouseLook> MouseLookComponent;
    Handle<WeaponEffects> WeaponEffectsComponent;
    Handle<WeaponPivot> WeaponPivotComponent;  // scene-set
    Handle<CameraControl> CameraControlComponent;
    Handle<NPCRegistry> NPCRegistryComponent;
    ObjectHandle NPCMgrObj;
    Handle<AI> AIComponent;  // the character the use ray last rested on

    ObjectHandle weaponCameraObj;  // scene-set
    ObjectHandle weaponObj;        // the view camera's weapon root, taken at start
    ObjectHandle canvasObj;        // scene-set: the HUD canvas

    ObjectHandle painFadeObj;  // scene-set
    Handle<PainFade> painFadeComponent;
    Handle<Image> painFadeImage;
    ObjectHandle levelLoadFadeObj;  // scene-set
    Handle<LevelLoadFade> levelLoadFadeRef;

    // HUD readouts, each drawn twice: the text and its drop shadow. Scene-set.
    ObjectHandle healthUiObj, healthUiObjShadow;
    ObjectHandle ammoUiObj, ammoUiObjShadow;
    ObjectHandle hungerUiObj, hungerUiObjShadow;
    ObjectHandle thirstUiObj, thirstUiObjShadow;
    ObjectHandle helpGuiObj, helpGuiObjShadow;
    ObjectHandle waveUiObj, waveUiObjShadow;
    ObjectHandle warmupUiObj, warmupUiObjShadow;

    ObjectHandle crosshairUiObj;  // scene-set; image and rectangle found at start
    Handle<Image> crosshairUiImage;
    Handle<UiRect> crosshairUiRect;
    ObjectHandle hitmarkerUiObj;
    Handle<Image> hitmarkerUiImage;
    Handle<UiRect> hitmarkerUiRect;

    // Qualified: these fields share their names with the readout classes.
    Handle<precinct::HealthText> HealthText;
    Handle<precinct::HealthText> HealthText2;
    Handle<Text> healthUiText;
    Handle<precinct::HungerText> HungerText;
    Handle<precinct::HungerText> HungerText2;
    Handle<Text> HungerUIText;
    Handle<precinct::ThirstText> ThirstText;
    Handle<precinct::ThirstText> ThirstText2;
    Handle<Text> ThirstUIText;

    // --- Hit marker ---
    float hitTime = -10.0f;  // last registered hit on a target
    bool hitMarkerState = false;

    ObjectHandle mainCamTransform;  // the view camera's object
    // At start, move the player out of its template root and destroy that root.
    bool removeTemplateRoot = true;

    // --- Vitals ---
    float hitPoints = 100.0f;  // below 1 the player is dead
    float maximumHitPoints = 200.0f;
    bool showHealth = true;
    bool showAmmo = true;         // read by the ammunition readout's writer
    bool showHpUnderZero = true;  // a dead player keeps a negative value instead of 0
    bool invulnerable = false;    // hits are processed but nothing is subtracted
    bool regenerateHealth = false;
    float maxRegenHealth = 100.0f;
    float healthRegenDelay = 7.0f;
    float healthRegenRate = 25.0f;  // hit points per second
    float timeLastDamaged = 0.0f;

    bool usePlayerHunger = false;
    float maxHungerPoints = 100.0f;  // higher is hungrier; starvation starts here
    float hungerInterval = 7.0f;     // seconds per +1 hunger
    float hungerPoints = 0.0f;
    float lastHungerTime = 0.0f;
    float lastStarveTime = 0.0f;
    float starveInterval = 3.0f;
    float starveDmgAmt = -5.0f;  // health change per starvation hit

    bool usePlayerThirst = false;
    float maxThirstPoints = 100.0f;
    float thirstInterval = 7.0f;
    float thirstPoints = 0.0f;
    float lastThirstTime = 0.0f;
    float lastThirstDmgTime = 0.0f;
    float thirstDmgInterval = 3.0f;
    float thirstDmgAmt = -5.0f;

    bool allowBulletTime = true;
    bool showHelpText = true;
    bool pauseHidesCursor = true;  // enables the pause control

    // --- Pain ---
    float gotHitTimer = -1.0f;  // earliest time of the next pain sound
    glm::vec4 PainColor{0.0f};  // taken from the pain image at start
    glm::vec4 painFadeColor{0.0f};
    float painScreenKickAmt = 0.016f;

    // --- Bullet time ---
    float bulletTimeSpeed = 0.35f;  // time scale while it runs
    float sloMoMoveSpeed = 2.0f;    // movement speed factor while it runs
    bool bulletTimeActive = false;
    float initialFixedTime = 0.02f;  // the scene's base physics step, read at start

    // --- Use control ---
    float usePressTime = 0.0f;
    float useReleaseTime = -8.0f;
    bool useState = false;
    bool pressButtonUpState = false;
    Handle<Collider> objToPickup;  // what the use ray hit when the press began

    // --- Zoom ---
    bool zoomBtnState = true;  // false while zoomed; stamps zoomStopTime when zoom ends
    float zoomStopTime = 0.0f;
    bool zoomed = false;  // aiming down the sights, or blocking
    float zoomStart = -2.0f;
    bool zoomStartState = false;
    float zoomEnd = 0.0f;
    bool zoomEndState = false;
    float zoomDelay = 0.4f;  // tap/hold threshold, set every frame from the zoom mode
    bool dzAiming = false;

    // --- Crosshair ---
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;
    bool crosshairTextureState = false;  // showing the pickup sprite
    bool useSwapReticle = true;
    std::string aimingReticle;  // scene-set sprite names
    std::string hitmarkerReticle;
    std::string pickupReticle;
    std::string swapReticle;
    std::string noPickupReticle;
    std::string pickupTex;  // sprite chosen for the usable object in view
    glm::vec4 pickupReticleColor{1.0f};
    glm::vec4 reticleColor{1.0f};
    glm::vec4 initialReticleColor{1.0f};
    glm::vec4 hitmarkerColor{1.0f};

    LayerMask rayMask = kDefaultQueryMask;  // scene-set: what the use and crosshair rays see
    float reachDistance = 2.1f;
    Hit hit;   // last use-ray hit; the crosshair placement ray writes it too when it runs
    Hit hit2;  // last order-ray hit
    glm::vec3 camCrosshairPos{0.5f, 0.5f, 0.0f};  // viewport coordinates, 0..1
    bool raycastCrosshair = false;
    bool pickUpBtnState = true;  // the use control was up in the previous frame
    // Set while the mission restarts: input mapping then stops firing and freezes every other control.
    bool restarting = false;

    // --- Sounds and effects (scene-set) ---
    ClipRef painLittle, painBig, painDrown, gasp, catchBreath, die, dieDrown, jumpfx;
    ClipRef enterBulletTimeFx, exitBulletTimeFx, hitMarker;
    ObjectHandle blockParticles;
    float blockParticlesPos = 0.0f;  // distance in front of the view
    Handle<ParticleSystem> blockParticleSys;
    Handle<AudioSource> otherfx;    // the player's first audio source
    Handle<AudioSource> hitmarkfx;  // and its second

    bool bullettimefxstate = false;
    bool blockState = false;  // the last hit was blocked
    float blockAngle = 0.0f;  // cosine between the facing and the attacker
    bool canBackstab = false;
    float moveCommandedTime = 0.0f;

    bool menuDisplayed = false;
    float menuTime = 0.0f;
    float pauseTime = 0.0f;
    bool paused = false;
    Handle<MainMenu> MainMenuComponent;
    ObjectHandle myTransform;
    // The user-consent flag the death sequence hands to the ad mediation service. Nothing in the
    // game sets it, so no consent is passed that the user did not give.
    bool True = false;

    // --- Operations ---
    // A hit of `damage` hit points; `attacker` may be null. Blocks, pain flash and sound, view kick,
    // and the "Die" message when the hit points fall below 1.
    void ApplyDamage(float damage, SceneObject* attacker, bool isMeleeAttack);
    // The damage contract's form: the damage, the attacker and the melee flag of the hit.
    void ApplyDamage(const DamageInfo& hit) override;
    // For senders that pass one argument: damage, attacker (used only if it is an object), melee.
    struct DamagePacket {
        float damage = 0.0f;
        SceneObject* attacker = nullptr;
        bool melee = false;
    };
    void ApplyDamageEmerald(const DamagePacket& packet);
    // Heals up to `maximumHitPoints`; a negative amount is a hit unless it comes from hunger or thirst.
    void HealPlayer(float healAmt, bool isHungryThirsty);
    // The level manager's health kit: health becomes exactly `amount`, readouts refresh.
    void SetHealth(float amount);
    void UpdateHunger(float amount);  // positive is hungrier
    void UpdateThirst(float amount);
    // The death cry, the fade to black and, 0.5 s later, the failed panel, an interstitial, time scale
    // 0 and silence. The death is the mission's outcome through Level_Manager::settleOutcome; when the
    // mission already has one (won, or timed out), that outcome's panel stands and the failed panel,
    // the interstitial and the freeze are left to it.
    void Die();
    // Time back to normal, a fade to black and the controls frozen for the options menu's restart.
    void RestartMap();
    // A waiting routine for the caller to start (on this hub or any component): bullet time for
    // `duration` seconds of game time; nothing when bullet time is already on.
    Routine ActivateBulletTime(float duration);
    void UpdateHitTime();  // a shot of the player's struck a target
    void UpdateHitmarker();
    void UpdateReticle(bool reticleType);

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onFrame() override;
    void onAfterFrame() override;  // crosshair placement
    void onMessage(Message message, SceneObject* argument) override;

private:
    // The weapon in hand as the hub's own reference names it; null while the inventory has not
    // chosen one.
    WeaponBehavior* weapon() const;
    // The inventory's current weapon, which the zoom control reads; the hub's own when there is no
    // inventory.
    WeaponBehavior* inventoryWeapon() const;
    bool thirdPersonView() const;
    static void setShown(const ObjectHandle& object, bool shown);
    // Copies a sprite name only when it differs, so holding a sprite costs nothing per frame.
    static void assignSprite(std::string& sprite, const std::string& name);
    static constexpr glm::vec4 kFadeBlack{0.0f, 0.0f, 0.0f, 1.0f};  // the level fades' colour

    // Start-up steps.
    void findCollaborators();
    void setUpPainFade();
    void setUpCrosshair();
    void setUpReadouts();

    // Every-frame steps, in frame order.
    void menuControl(const InputControl& input);
    void pauseControl(const InputControl& input);
    void bulletTimeStep(const InputControl* input);
    void regenerationStep(double now);
    void hungerStep(double now);
    void thirstStep(double now);
    void zoomControl(const InputControl& input, double now);
    void crosshairVisibility(double now);
    void crosshairAlpha();
    void useControlEdges(const InputControl& input, double now);
    void useRay(const InputControl& input, double now);
    void onUseRayHit(const InputControl& input, SceneObject& target, double now);
    void orderRay(const InputControl& input, double now);
    void choosePickupTex(const SceneObject& target);

    // Damage pieces.
    bool tryBlock(float& damage, const SceneObject& attacker, bool isMeleeAttack);
    void showBlockParticles();
    void showPainFlash(glm::vec4 color);
    void painSound(float damage);
    void viewKick(float damage);
    void refreshHealthReadouts();
    void refreshHungerReadouts();
    void refreshThirstReadouts();
    void playOnce(const ClipRef& clip);
    Routine deathSequence();
    // Whether this death may end the mission: no outcome was recorded before it.
    bool settleDeath();

    Handle<Camera> mainCamera_;
    bool deathSettled_ = false;  // this death recorded the mission's outcome (or there is no manager)
};

}  // namespace precinct
