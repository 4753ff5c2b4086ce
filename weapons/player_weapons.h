#pragma once
// The player's arsenal, on the weapon root that follows the main camera: the weapon slots, which
// ones the player owns and which one is in hand. For now the start-up selection, the weapon count and
// keeping the root on the camera; switching, the grenade throw and dropping come later.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/scene_object.h"

namespace precinct {

class FPSPlayer;
class Ironsights;
class WeaponBehavior;

class PlayerWeapons : public Component {
public:
    // Found at start: the player tagged "Player" with its hub and aim component, and the main camera
    // (the first enabled camera tagged "MainCamera" or marked `isMain`) and its parent, the rig.
    ObjectHandle playerObj;
    ObjectHandle cameraObj;
    Handle<FPSPlayer> FPSPlayerComponent;
    Handle<WeaponBehavior> CurrentWeaponBehaviorComponent;  // the weapon in hand
    Handle<Ironsights> IronsightsComponent;

    // Slot selected at start; written by Level_Manager from the saved shop choice.
    int firstWeapon = 0;
    int maxWeapons = 10;    // carry limit used by weapon pickups
    int backupWeapon = 1;   // slot that is never dropped by the player and never counted
    int totalWeapons = 0;   // owned, counted weapons in slots 1 and up
    int currentWeapon = 0;  // slot in hand
    // The weapon objects by slot number; slot 0 is empty hands. Each carries a WeaponBehavior.
    std::vector<ObjectHandle> weaponOrder;
    ObjectHandle mainCamTransform;  // the main camera's object

    glm::vec4 waterMuzzleFlashColor{0.0f};  // muzzle-flash colour under water; a water volume sets its RGB
    float switchTime = 0.0f;                // game time the last switch began
    bool switching = false;                 // a switch is in its lock window
    float sprintSwitchTime = 0.0f;          // game time the last sprint-pose change began
    bool sprintSwitching = false;           // a sprint-pose change is in its lock window
    bool displayingGrenade = false;         // a grenade type is shown after a grenade-select press
    float grenDisplayTime = 0.0f;
    int grenadeWeapon = 0;                  // slot of the grenade type chosen
    int currentGrenade = 0;                 // index into grenadeOrder
    std::vector<ObjectHandle> grenadeOrder;  // the grenade-type weapon objects, each also in weaponOrder
    Handle<WeaponBehavior> GrenadeWeaponBehaviorComponent;
    int prevWepToGrenIndex = 0;             // slot to return to after a grenade display or throw
    bool pullGrenadeState = false;          // the off-hand grenade is held (grenade control still down)
    bool grenadeThrownState = false;        // the off-hand grenade has left the hand: switch back
    bool offhandThrowActive = false;        // an off-hand throw is under way

    ClipRef changesnd;  // scene-set: the weapon-change sound

    void listFields(FieldVisitor& f) const override;
    // After the level manager has armed `firstWeapon`: numbers the slots, selects `firstWeapon`
    // (clamped into the slots) if the player owns it, else empty hands, protects the backup weapon
    // and counts the weapons. Selecting activates that slot's object, parks and deactivates every
    // other slot, and makes it the current weapon here, in the hub and in the aim component.
    void onStart() override;
    // Keeps the root at the main camera's position; the root's orientation belongs to the gun sway.
    void onAfterFrame() override;

    // totalWeapons := slots 1 and up whose weapon is owned and counts (addsToTotalWeaps).
    void UpdateTotalWeapons();

private:
    WeaponBehavior* weaponAt(int slot) const;
    void selectAtStart(int slot);
};

}  // namespace precinct
