#pragma once
// The player's hierarchy, as the play scene and the player tests build it:
//
//   Player Template                     removed by the hub at start; its children become roots
//     Player      tag "Player", layer 11: body, capsule + sphere colliders, InputControl, FPSPlayer,
//                 FPSRigidBodyWalker, Ironsights, WorldRecenter, audio sources otherfx and hitmarkfx
//     CameraObj   the camera rig: SmoothMouseLook, Footsteps, CamAndWeapAnims, MainMenu (off)
//       leanObj   the capsule that follows a lean
//       Main Camera   Camera (main), CameraControl, AudioListener, Animator ("CamJump", "CamLand")
//         Weapon Camera
//     playerWeapons   PlayerWeapons, WeaponEffects, GunSway; the weapon slots (arsenal.h)
#include "platform/handle.h"
#include "platform/scene_object.h"
#include "weapons/player_weapons.h"

namespace precinct {

class CameraControl;
class FPSPlayer;
class FPSRigidBodyWalker;
class InputControl;
class Scene;
class SmoothMouseLook;

// Names of the hierarchy's objects.
inline constexpr const char* kPlayerTemplateName = "Player Template";
inline constexpr const char* kCameraRigName = "CameraObj";
inline constexpr const char* kLeanObjectName = "leanObj";
inline constexpr const char* kMainCameraName = "Main Camera";
inline constexpr const char* kWeaponCameraName = "Weapon Camera";
inline constexpr const char* kWeaponRootName = "playerWeapons";

struct PlayerRig {
    ObjectHandle templateRoot;
    ObjectHandle player;
    ObjectHandle cameraRig;
    ObjectHandle mainCamera;
    Handle<PlayerWeapons> weapons;
    Handle<FPSPlayer> hub;
    Handle<FPSRigidBodyWalker> walker;
    Handle<InputControl> input;
    Handle<SmoothMouseLook> look;
    Handle<CameraControl> view;
};

// Builds the hierarchy above at the origin, facing +Z, with the body's feet at y = 0.
PlayerRig buildPlayerRig(Scene& scene);

}  // namespace precinct
