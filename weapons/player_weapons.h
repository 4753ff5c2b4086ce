#pragma once
// The player's arsenal, on the weapon root that follows the main camera: the weapon slots, which
// ones the player owns and which one is in hand. It turns the weapon controls into switches (next,
// previous, direct slot, holster, grenade type, off-hand grenade throw, drop), runs the timed switch
// that lowers one weapon and raises the next, throws dropped weapons into the world and keeps the
// root on the camera.
//
// It is the one writer of "the weapon in hand": a switch points its own
// `CurrentWeaponBehaviorComponent`, the hub's `WeaponBehaviorComponent`, the aim component's `gun`,
// `gunObj` and `WeaponBehaviorComponent` and the view camera's `gun` at the new weapon.
//
// Frame order: the root's component is created before the weapon objects below it, so its frame
// call runs before the weapon in hand's (frame calls run in creation order). A switch decided here
// therefore never waits for the weapon's own frame.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class Animator;
class AudioSource;
class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Ironsights;
class WeaponBehavior;

class PlayerWeapons : public Component {
public:
    // Switch lock after a switch begins, seconds; a return from an off-hand throw ends it
    // kOffhandReturnLead seconds earlier.
    static constexpr float kSwitchLock = 0.87f;
    static constexpr float kOffhandReturnLead = 0.5f;
    // Drop, cycling and direct selection wait this long after a sprint-pose change, seconds.
    static constexpr float kSprintSwitchLock = 0.44f;
    // The outgoing weapon is lowered for this long before the next one is raised, seconds; within
    // the level's first kQuietStart seconds nothing is lowered and no input is read, and within its
    // first kSilentStart seconds no change sound plays.
    static constexpr float kLowerTime = 0.2f;
    static constexpr float kQuietStart = 2.0f;
    static constexpr float kSilentStart = 1.0f;
    // A chosen grenade type is shown this long before the previous weapon comes back; the display
    // flag is cleared at the latest kGrenadeDisplayLimit seconds after it began.
    static constexpr float kGrenadeDisplayTime = 1.0f;
    static constexpr float kGrenadeDisplayLimit = 2.0f;

    // Collaborators, found at start: the view camera on the main camera, the player body it names
    // and the body's input, walker, hub and aim component.
    ObjectHandle playerObj;
    ObjectHandle cameraObj;  // the main camera's parent, the rig
    Handle<InputControl> InputComponent;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;  // the weapon in hand
    Handle<Ironsights> IronsightsComponent;
    Handle<CameraControl> CameraControlComponent;
    Handle<Animator> WeaponObjAnimatorComponent;     // the weapon being put away
    Handle<Animator> CurWeaponObjAnimatorComponent;  // the weapon being raised
    Handle<Animator> CameraAnimatorComponent;        // the main camera's

    // Slot selected at start; written by Level_Manager from the saved shop choice.
    int firstWeapon = 0;
    int maxWeapons = 10;     // carry limit used by weapon pickups
    int backupWeapon = 1;    // slot that is never dropped by the player and never counted
    int grenadeWeapon = 0;   // slot of the grenade type chosen
    int totalWeapons = 0;    // owned, counted weapons in slots 1 and up
    int currentWeapon = 0;   // slot in hand
    int currentGrenade = 0;  // index into grenadeOrder
    // The weapon objects by slot number; slot 0 is empty hands. Each carries a WeaponBehavior.
    std::vector<ObjectHandle> weaponOrder;
    // Every WeaponBehavior under the root, inactive ones included, found at start.
    std::vector<Handle<WeaponBehavior>> weaponBehaviors;
    std::vector<ObjectHandle> grenadeOrder;  // the grenade-type weapon objects, each also in weaponOrder
    ObjectHandle myTransform;
    ObjectHandle mainCamTransform;  // the main camera's object

    glm::vec4 waterMuzzleFlashColor{0.0f};  // muzzle-flash colour under water; a water volume sets its RGB
    float switchTime = 0.0f;                // game time the last switch began
    float sprintSwitchTime = 0.0f;   // game time the last sprint-pose change began (the weapon writes it)
    bool switching = false;          // a switch is in its lock window
    bool displayingGrenade = false;  // a grenade type is shown after a grenade-select press
    float grenDisplayTime = 0.0f;
    bool sprintSwitching = false;  // a sprint-pose change is in its lock window
    bool dropWeapon = false;       // a weapon was just dropped: the next frame cycles forward
    bool deadDropped = false;      // the weapon in hand was dropped because the player died
    ClipRef changesnd;             // scene-set: the weapon-change sound
    bool audioPaused = false;      // the effects source was paused by a zero time scale
    // This object's audio sources, found at start; element 1 is the weapon effects source (reload,
    // ready and pull sounds).
    std::vector<Handle<AudioSource>> aSources;
    Handle<AudioSource> aSource;      // flat source added to the player body at start, for changesnd
    ObjectHandle sunLightObj;         // scene-set, or the first active directional light, found at start
    glm::vec4 shadeColor{0.0f};       // scene-set: weapon colour in shade, copied by each weapon
    int prevWepToGrenIndex = 0;       // slot to return to after a grenade display or throw
    bool pullGrenadeState = false;    // the off-hand grenade is held (grenade control still down)
    bool grenadeThrownState = false;  // the off-hand grenade has left the hand: switch back
    bool offhandThrowActive = false;  // an off-hand throw is under way
    Handle<WeaponBehavior> GrenadeWeaponBehaviorComponent;  // the chosen grenade type
    // Shell timing read by the shells.
    float shellParentTime = 0.5f;
    float shellDzParentTime = 0.1f;
    float shellBtParentTime = 0.2f;

    void listFields(FieldVisitor& f) const override;
    // After the level manager has armed `firstWeapon`: finds the collaborators, numbers the slots,
    // chooses the first grenade type, selects `firstWeapon` (clamped into the slots) if the player
    // owns it, else empty hands, protects the backup weapon and counts the weapons.
    void onStart() override;
    // The off-hand return, then (once the level is 2 s old, the game runs and no switch is locked)
    // grenade select, off-hand throw, drop, death drop, cycling and direct slots; the lock windows
    // and the effects source's pause every frame.
    void onFrame() override;
    // Keeps the root at the main camera's position; the root's orientation belongs to the gun sway.
    void onAfterFrame() override;

    // The switch to slot `index`, a timed routine the caller starts on this component. Refused (only
    // `dropWeapon` cleared) for a weapon not owned (other than slot 0), one without `cycleSelect`
    // outside an off-hand throw (`isOffhandThrow`, which also keeps the change sound quiet), while the
    // walker lowers the weapon (`hideWeapon`) or while an off-hand grenade is held. A spent throwable
    // (`WeaponBehavior::spentThrowable`) never refuses a switch away. `endOffhandThrow` marks the
    // return from an off-hand throw: a shorter lock and the weapon's off-hand ready delay.
    Routine SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow);
    // Takes slot `weapon` out of the inventory and throws its drop object forward from the view, by
    // the walker's forward input. Nothing for a slot not owned.
    void DropWeapon(int weapon);
    // totalWeapons := slots 1 and up whose weapon is owned and counts (addsToTotalWeaps).
    void UpdateTotalWeapons();
    // Every weapon owned, every reserve full.
    void GiveAllWeaponsAndAmmo();
    // Waits kGrenadeDisplayTime, then switches back to `prevWepToGrenIndex`.
    Routine DisplayGrenadeSwitch();

    // Whether SelectWeapon(index, isOffhandThrow, ...) would switch now.
    bool switchAccepted(int index, bool isOffhandThrow) const;
    WeaponBehavior* weaponAt(int slot) const;

private:
    Animator* animatorAt(int slot) const;
    WeaponBehavior* grenadeAt(int index) const;
    bool candidate(int slot) const;
    int searchPrevious() const;
    int searchNext() const;
    void readWeaponControls(const InputControl& input);
    void selectGrenadeType();
    void startOffhandThrow();
    void cycle(const InputControl& input);
    void selectDirectSlot(const InputControl& input);
    void updateLocks();
    void pauseEffectsSource();

    Handle<WeaponBehavior> backupWeaponBehavior_;
};

}  // namespace precinct
