#pragma once
// The player's arsenal as data: one row per weapon slot, in slot order, read by the play scene's
// builder (arsenal.h). A row holds what sets one weapon apart: its inventory flags, damage and reach,
// magazine and reload, fire mode, kick and view climb, melee strike, projectile, sounds and the shapes
// its first-person model is made of. Anything a row leaves out keeps WeaponBehavior's own default.
#include <cstdint>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/render/mesh_renderer.h"

namespace precinct {

// The slots by number. The shop sells kMp5Slot, kShotgunSlot, kSniperSlot and kM4Slot (its
// `weaponOrder`); the level manager hands the frag grenades bought there to kGrenadeSlot.
inline constexpr int kEmptyHandsSlot = 0;
inline constexpr int kPistolSlot = 1;  // PlayerWeapons::backupWeapon
inline constexpr int kGrenadeSlot = 2;
inline constexpr int kShotgunSlot = 3;
inline constexpr int kMp5Slot = 4;
inline constexpr int kKnifeSlot = 5;
inline constexpr int kSniperSlot = 6;
inline constexpr int kM4Slot = 7;
inline constexpr int kArsenalSlotCount = 8;

// Shots hit everything but the player's own colliders, ejected shells and query-blind objects; water
// stays in so a shot can carry on below its surface.
inline constexpr LayerMask kPlayerShotMask = kAllLayers & ~layerBit(layer::kPlayer) &
                                             ~layerBit(layer::kPlayerExtra) & ~layerBit(layer::kShells) &
                                             ~layerBit(layer::kIgnoreQueries);

enum class FireMode : std::uint8_t {
    Semi,          // one shot per press
    Auto,          // shots while the trigger is held
    BurstAndAuto,  // the fire-mode control switches between bursts and automatic; starts automatic
};

// Every clip a weapon plays, synthesised once (arsenal_sounds.h).
enum class WeaponSound : std::uint8_t {
    None,
    PistolShot,
    SmgShot,
    RifleShot,
    ShotgunShot,
    SniperShot,
    MagazineChange,  // out and in, one clip per reload
    ShellIn,         // one shell into the tube
    Pump,            // a pump or bolt worked, closing a shell-by-shell reload
    DryFire,
    Swing,  // a blade, a stock or a throwing arm through the air
    GrenadePin,
    Ready,
    Change,      // the arsenal's weapon-change sound
    SightsUp,    // the aim component's, raising a gun to the eye
    SightsDown,  // and lowering it
};
inline constexpr int kWeaponSoundCount = 16;

// One shape of a first-person model, in the model's space: metres, +Z out of the muzzle, +Y up.
// Primitive meshes fill a unit cube, so `size` is the shape's extent; `pitch` turns it about X
// (90 lays a cylinder, which stands along Y, along the barrel).
struct WeaponShape {
    MeshKind mesh = MeshKind::Box;
    glm::vec3 centre{0.0f};
    glm::vec3 size{0.1f};
    glm::vec4 colour{1.0f};
    float pitch = 0.0f;
};

struct ArsenalRow {
    int slot = 0;
    std::string_view name{};  // the weapon object's name

    // Inventory.
    bool owned = false;  // carried from the start of every mission
    bool cycleSelect = true;
    bool droppable = true;  // also: it has a drop template
    bool counted = true;    // addsToTotalWeaps
    bool unarmed = false;
    bool grenade = false;  // listed in PlayerWeapons::grenadeOrder

    // Damage and reach.
    int damage = 10;  // per pellet, hit points
    int force = 200;
    float range = 100.0f;   // metres; a melee weapon's reach
    float fireRate = 0.1f;  // seconds between shots
    float spread = 0.0f;    // shotSpread
    int pellets = 1;        // projectileCount
    FireMode mode = FireMode::Semi;

    // Ammunition: a magazine of `magazine` rounds that starts full, `reserve` more in `ammo`.
    int magazine = 0;
    int reserve = 0;
    int maxReserve = 0;
    int reloadRounds = 0;         // bulletsToReload: the magazine size, or 1 for shell by shell
    float reloadTime = 1.75f;     // the whole reload, or one shell
    float reloadLastTime = 1.2f;  // closing a shell-by-shell reload
    bool doReload = true;

    // Kick and view climb.
    bool kick = true;  // useWeaponKick
    float kickUp = 7.0f, kickSide = 2.0f, kickRoll = 15.0f;
    bool viewClimb = false;
    float viewClimbUp = 1.0f, viewClimbSide = 1.0f, viewClimbRight = 0.75f;
    bool recoilIncrease = false;

    // Aim. A row with `sights` is aimed along `sightPoint` (model space: the top of the front sight,
    // or the scope's axis), which the sights pose puts on the view's centre line (arsenal.h); without,
    // the weapon keeps WeaponBehavior's own sights position. A `scope` shows the scope overlay in place
    // of the model once the view has narrowed.
    bool sights = false;
    glm::vec3 sightPoint{0.0f};
    float zoomFOV = 55.0f;  // degrees
    float zoomSensitivity = 0.3f;
    bool scope = false;
    bool pistolSprint = false;  // PistolSprintAnim

    // Melee.
    float meleeSwingDelay = 0.0f;  // above 0: a melee weapon
    bool offhandMelee = false;
    int offhandMeleeDamage = 100;

    // Thrown.
    int projectilePoolIndex = 0;
    bool fireOnRelease = false;
    float projectileForce = 0.0f;
    float projectileSpin = 0.0f;  // projRotUp and projRotSide
    float fuseTime = 2.0f;

    // Sounds.
    WeaponSound fireSnd = WeaponSound::None;
    WeaponSound reloadSnd = WeaponSound::None;
    WeaponSound reloadLastSnd = WeaponSound::None;
    WeaponSound readySnd = WeaponSound::None;
    WeaponSound pullSnd = WeaponSound::None;
    WeaponSound meleeSnd = WeaponSound::None;
    WeaponSound noammoSnd = WeaponSound::None;

    // Model.
    std::span<const WeaponShape> model{};
    bool muzzle = false;  // a gun: a muzzle flash and a shot origin at `muzzlePoint`
    glm::vec3 muzzlePoint{0.0f};
};

// The rows, one per slot, row i for slot i.
std::span<const ArsenalRow> arsenalTable();

}  // namespace precinct
