/*
 * Holds the arsenal as compile-time constants: a palette, one array of shapes for each weapon with
 * a model, and the rows that point at those arrays. Nothing here runs in play; arsenalTable()
 * hands out a view that the builder reads. A row's muzzle and sight points are typed in by hand
 * from the positions of its shapes, so moving a barrel or a sight means changing the row too. The
 * pistol shows the link: its front sight is centred at y 0.052 and 0.01 high, so its top is the
 * row's sight height, 0.057.
 */
#include "scenes/play/arsenal_table.h"

#include <array>

#include "scenes/play/object_pool.h"

namespace precinct {
namespace {

// The colours are RGBA with alpha 1 throughout, kGlass included. Several models share them, so an
// edit to kSteel changes the pistol, grenade, shotgun, MP5 and knife, both in the hand and, where
// the weapon can be dropped, in the world.
constexpr glm::vec4 kGunMetal{0.2f, 0.21f, 0.23f, 1.0f};
constexpr glm::vec4 kSteel{0.55f, 0.57f, 0.6f, 1.0f};
constexpr glm::vec4 kPolymer{0.1f, 0.1f, 0.11f, 1.0f};
constexpr glm::vec4 kWood{0.5f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 kOlive{0.33f, 0.37f, 0.2f, 1.0f};
constexpr glm::vec4 kTan{0.62f, 0.53f, 0.38f, 1.0f};
constexpr glm::vec4 kGlass{0.15f, 0.25f, 0.35f, 1.0f};

constexpr MeshKind kBox = MeshKind::Box;
constexpr MeshKind kCylinder = MeshKind::Cylinder;
constexpr MeshKind kSphere = MeshKind::Sphere;

// The models sit with the hand at the origin, the barrel along +Z.
constexpr WeaponShape kPistolModel[] = {
    {kBox, {0.0f, 0.03f, 0.04f}, {0.032f, 0.035f, 0.19f}, kGunMetal},    // slide
    {kBox, {0.0f, 0.005f, 0.03f}, {0.03f, 0.02f, 0.15f}, kPolymer},      // frame
    {kBox, {0.0f, -0.045f, -0.03f}, {0.028f, 0.09f, 0.042f}, kPolymer},  // grip
    {kBox, {0.0f, 0.052f, 0.12f}, {0.006f, 0.01f, 0.008f}, kSteel},      // front sight
};
// The body's top is at y 0.04 and the fuse head starts at 0.038, so the two overlap and show no
// gap. The pin ring is a cylinder only 0.004 high; its 90 degree pitch turns it into a thin disc
// facing along Z, on the opposite side from the spoon.
constexpr WeaponShape kGrenadeModel[] = {
    {kSphere, {0.0f, 0.0f, 0.0f}, {0.065f, 0.08f, 0.065f}, kOlive},
    {kCylinder, {0.0f, 0.048f, 0.0f}, {0.025f, 0.02f, 0.025f}, kSteel},         // fuse head
    {kBox, {0.018f, 0.03f, 0.0f}, {0.008f, 0.06f, 0.016f}, kSteel},             // spoon
    {kCylinder, {-0.02f, 0.055f, 0.0f}, {0.022f, 0.004f, 0.022f}, kSteel, 90},  // pin ring
};
// The barrel's 0.56 length runs along Z after the turn, from -0.03 to 0.53, and the row's muzzle
// point lies just ahead at 0.54. With no separate sight shape, the aim runs along the top of the
// barrel: 0.03 plus half of 0.035 gives the row's sight height of 0.0475.
constexpr WeaponShape kShotgunModel[] = {
    {kCylinder, {0.0f, 0.03f, 0.25f}, {0.035f, 0.56f, 0.035f}, kSteel, 90},  // barrel
    {kCylinder, {0.0f, 0.0f, 0.22f}, {0.03f, 0.44f, 0.03f}, kGunMetal, 90},  // magazine tube
    {kBox, {0.0f, -0.005f, 0.25f}, {0.05f, 0.045f, 0.15f}, kWood},           // pump
    {kBox, {0.0f, 0.01f, -0.02f}, {0.05f, 0.075f, 0.18f}, kGunMetal},        // receiver
    {kBox, {0.0f, -0.04f, -0.23f}, {0.04f, 0.08f, 0.26f}, kWood},            // stock
};
// The barrel ends at 0.25 + 0.06 = 0.31, exactly the row's muzzle Z. The drum sight's top, 0.062 +
// 0.011 = 0.073, is the sight height, so resizing either shape calls for a new point in the row.
constexpr WeaponShape kMp5Model[] = {
    {kBox, {0.0f, 0.02f, 0.05f}, {0.048f, 0.06f, 0.3f}, kGunMetal},          // receiver
    {kCylinder, {0.0f, 0.03f, 0.25f}, {0.022f, 0.12f, 0.022f}, kSteel, 90},  // barrel
    {kBox, {0.0f, -0.01f, 0.17f}, {0.052f, 0.045f, 0.1f}, kPolymer},         // handguard
    {kBox, {0.0f, -0.08f, 0.08f}, {0.026f, 0.12f, 0.045f}, kPolymer, -12},   // curved magazine
    {kBox, {0.0f, -0.055f, -0.04f}, {0.03f, 0.08f, 0.04f}, kPolymer},        // grip
    {kBox, {0.0f, 0.015f, -0.2f}, {0.025f, 0.035f, 0.16f}, kPolymer},        // stock
    {kBox, {0.0f, 0.062f, 0.0f}, {0.012f, 0.022f, 0.03f}, kGunMetal},        // drum sight
};
// Neighbouring parts overlap by a millimetre along Z: the handle ends at 0.055 where the guard has
// begun at 0.054, and the guard ends at 0.066 where the blade has begun at 0.065. The blade's
// length has no bearing on the reach, which is the row's `range` of 2 m.
constexpr WeaponShape kKnifeModel[] = {
    {kBox, {0.0f, 0.0f, 0.0f}, {0.026f, 0.032f, 0.11f}, kPolymer},  // handle
    {kBox, {0.0f, 0.0f, 0.06f}, {0.05f, 0.012f, 0.012f}, kSteel},   // guard
    {kBox, {0.0f, 0.004f, 0.16f}, {0.006f, 0.03f, 0.19f}, kSteel},  // blade
};
constexpr WeaponShape kSniperModel[] = {
    {kCylinder, {0.0f, 0.025f, 0.33f}, {0.024f, 0.62f, 0.024f}, kGunMetal, 90},  // barrel
    {kBox, {0.0f, 0.015f, 0.0f}, {0.05f, 0.07f, 0.26f}, kGunMetal},              // receiver
    {kCylinder, {0.0f, 0.09f, 0.02f}, {0.045f, 0.26f, 0.045f}, kPolymer, 90},    // scope
    {kCylinder, {0.0f, 0.09f, 0.15f}, {0.05f, 0.005f, 0.05f}, kGlass, 90},       // objective lens
    {kBox, {0.0f, -0.05f, 0.05f}, {0.03f, 0.05f, 0.05f}, kPolymer},              // magazine
    {kBox, {0.0f, -0.02f, -0.26f}, {0.045f, 0.1f, 0.28f}, kOlive},               // stock
};
constexpr WeaponShape kM4Model[] = {
    {kBox, {0.0f, 0.02f, 0.02f}, {0.05f, 0.07f, 0.3f}, kPolymer},             // receiver
    {kBox, {0.0f, 0.025f, 0.22f}, {0.05f, 0.05f, 0.16f}, kTan},               // handguard
    {kCylinder, {0.0f, 0.03f, 0.36f}, {0.02f, 0.14f, 0.02f}, kGunMetal, 90},  // barrel
    {kBox, {0.0f, 0.07f, 0.0f}, {0.02f, 0.03f, 0.14f}, kPolymer},             // carry handle
    {kBox, {0.0f, -0.07f, 0.07f}, {0.03f, 0.12f, 0.055f}, kGunMetal, -8},     // magazine
    {kBox, {0.0f, -0.05f, -0.06f}, {0.028f, 0.08f, 0.04f}, kPolymer},         // grip
    {kBox, {0.0f, 0.005f, -0.22f}, {0.04f, 0.07f, 0.16f}, kTan},              // stock
};

// Designated initialisers must follow the order in which ArsenalRow declares its fields, so
// reordering the struct breaks the build here. Damage is per pellet and `fireRate` is an interval,
// which matters when balancing: a full shotgun hit is 8 x 12 = 96, while the MP5 at 0.1 s fires 10
// rounds a second for 140 and the M4 at 0.08 s fires 12.5 for 225. Shell-by-shell loading needs
// `reloadRounds` at 1, with `reloadTime` covering one shell: six shells at 0.55 s and the closing
// 0.7 s make 4 s.
constexpr std::array<ArsenalRow, kArsenalSlotCount> kRows{{
    {.slot = kEmptyHandsSlot,
     .name = "Empty Hands",
     .droppable = false,
     .counted = false,
     .unarmed = true,
     .damage = 0,
     .doReload = false,
     .kick = false},
    // The backup: always carried, light, and quick to draw from a sprint.
    {.slot = kPistolSlot,
     .name = "Pistol",
     .owned = true,
     .damage = 22,
     .force = 150,
     .range = 120.0f,
     .fireRate = 0.15f,
     .spread = 0.012f,
     .mode = FireMode::Semi,
     .magazine = 12,
     .reserve = 60,
     .maxReserve = 120,
     .reloadRounds = 12,
     .reloadTime = 1.4f,
     .kickUp = 3.0f,
     .kickSide = 1.0f,
     .kickRoll = 8.0f,
     .viewClimb = true,
     .viewClimbUp = 1.5f,
     .viewClimbSide = 0.5f,
     .viewClimbRight = 0.2f,
     .sights = true,
     .sightPoint = {0.0f, 0.057f, 0.12f},
     .zoomFOV = 50.0f,
     .pistolSprint = true,
     .offhandMelee = true,
     .offhandMeleeDamage = 60,
     .fireSnd = WeaponSound::PistolShot,
     .reloadSnd = WeaponSound::MagazineChange,
     .readySnd = WeaponSound::Ready,
     .meleeSnd = WeaponSound::Swing,
     .noammoSnd = WeaponSound::DryFire,
     .model = kPistolModel,
     .muzzle = true,
     .muzzlePoint = {0.0f, 0.03f, 0.14f}},
    // Off-hand frag grenades: never selected by cycling, thrown on release of the grenade control,
    // `ammo` is the number carried. The blast is the grenade object's own.
    {.slot = kGrenadeSlot,
     .name = "Frag Grenade",
     .owned = true,
     .cycleSelect = false,
     .droppable = false,
     .counted = false,
     .grenade = true,
     .damage = 0,
     .fireRate = 1.0f,
     .mode = FireMode::Semi,
     .reserve = 0,
     .maxReserve = 20,
     .doReload = false,
     .kick = false,
     .projectilePoolIndex = kGrenadePoolIndex,
     .fireOnRelease = true,
     .projectileForce = 7.0f,
     .projectileSpin = 2.0f,
     .fuseTime = 3.0f,
     .fireSnd = WeaponSound::Swing,
     .pullSnd = WeaponSound::GrenadePin,
     .model = kGrenadeModel},
    // Eight pellets, a pump between shots and one shell at a time into the tube.
    {.slot = kShotgunSlot,
     .name = "Shotgun",
     .damage = 12,
     .force = 120,
     .range = 40.0f,
     .fireRate = 0.9f,
     .spread = 0.06f,
     .pellets = 8,
     .mode = FireMode::Semi,
     .magazine = 6,
     .reserve = 24,
     .maxReserve = 48,
     .reloadRounds = 1,
     .reloadTime = 0.55f,
     .reloadLastTime = 0.7f,
     .kickUp = 12.0f,
     .kickSide = 3.0f,
     .kickRoll = 20.0f,
     .viewClimb = true,
     .viewClimbUp = 3.0f,
     .viewClimbSide = 1.0f,
     .viewClimbRight = 0.5f,
     .sights = true,
     .sightPoint = {0.0f, 0.0475f, 0.5f},
     .zoomFOV = 50.0f,
     .offhandMelee = true,
     .offhandMeleeDamage = 80,
     .fireSnd = WeaponSound::ShotgunShot,
     .reloadSnd = WeaponSound::ShellIn,
     .reloadLastSnd = WeaponSound::Pump,
     .readySnd = WeaponSound::Pump,
     .meleeSnd = WeaponSound::Swing,
     .noammoSnd = WeaponSound::DryFire,
     .model = kShotgunModel,
     .muzzle = true,
     .muzzlePoint = {0.0f, 0.03f, 0.54f}},
    // Fast and light in the hand; the climb grows over a long burst.
    {.slot = kMp5Slot,
     .name = "MP5",
     .damage = 14,
     .force = 120,
     .range = 80.0f,
     .fireRate = 0.1f,
     .spread = 0.025f,
     .mode = FireMode::Auto,
     .magazine = 30,
     .reserve = 120,
     .maxReserve = 240,
     .reloadRounds = 30,
     .reloadTime = 1.6f,
     .kickUp = 2.0f,
     .kickSide = 1.5f,
     .kickRoll = 6.0f,
     .viewClimb = true,
     .viewClimbUp = 0.6f,
     .viewClimbSide = 0.6f,
     .viewClimbRight = 0.3f,
     .recoilIncrease = true,
     .sights = true,
     .sightPoint = {0.0f, 0.073f, 0.0f},
     .zoomFOV = 45.0f,
     .offhandMelee = true,
     .offhandMeleeDamage = 70,
     .fireSnd = WeaponSound::SmgShot,
     .reloadSnd = WeaponSound::MagazineChange,
     .readySnd = WeaponSound::Ready,
     .meleeSnd = WeaponSound::Swing,
     .noammoSnd = WeaponSound::DryFire,
     .model = kMp5Model,
     .muzzle = true,
     .muzzlePoint = {0.0f, 0.03f, 0.31f}},
    // A blade: swings left and right, hits after the swing's delay, never runs dry.
    {.slot = kKnifeSlot,
     .name = "Knife",
     .owned = true,
     .damage = 55,
     .force = 100,
     .range = 2.0f,
     .fireRate = 0.55f,
     .mode = FireMode::Auto,
     .magazine = 1,
     .reloadRounds = 1,
     .kick = false,
     .meleeSwingDelay = 0.2f,
     .fireSnd = WeaponSound::Swing,
     .meleeSnd = WeaponSound::Swing,
     .model = kKnifeModel},
    // One heavy shot per bolt throw; a narrow scope.
    {.slot = kSniperSlot,
     .name = "Sniper Rifle",
     .damage = 120,
     .force = 500,
     .range = 400.0f,
     .fireRate = 1.2f,
     .spread = 0.015f,
     .mode = FireMode::Semi,
     .magazine = 5,
     .reserve = 20,
     .maxReserve = 40,
     .reloadRounds = 5,
     .reloadTime = 2.2f,
     .kickUp = 14.0f,
     .kickSide = 2.0f,
     .kickRoll = 10.0f,
     .viewClimb = true,
     .viewClimbUp = 4.0f,
     .viewClimbSide = 1.0f,
     .viewClimbRight = 0.5f,
     .sights = true,
     .sightPoint = {0.0f, 0.09f, -0.11f},
     .zoomFOV = 12.0f,
     .zoomSensitivity = 0.12f,
     .scope = true,
     .offhandMelee = true,
     .offhandMeleeDamage = 80,
     .fireSnd = WeaponSound::SniperShot,
     .reloadSnd = WeaponSound::MagazineChange,
     .readySnd = WeaponSound::Pump,
     .meleeSnd = WeaponSound::Swing,
     .noammoSnd = WeaponSound::DryFire,
     .model = kSniperModel,
     .muzzle = true,
     .muzzlePoint = {0.0f, 0.025f, 0.64f}},
    // Bursts of three or automatic, by the fire-mode control.
    {.slot = kM4Slot,
     .name = "M4",
     .damage = 18,
     .force = 180,
     .range = 150.0f,
     .fireRate = 0.08f,
     .spread = 0.02f,
     .mode = FireMode::BurstAndAuto,
     .magazine = 30,
     .reserve = 150,
     .maxReserve = 270,
     .reloadRounds = 30,
     .reloadTime = 1.9f,
     .kickUp = 2.5f,
     .kickSide = 1.2f,
     .kickRoll = 8.0f,
     .viewClimb = true,
     .viewClimbUp = 0.8f,
     .viewClimbSide = 0.6f,
     .viewClimbRight = 0.4f,
     .recoilIncrease = true,
     .sights = true,
     .sightPoint = {0.0f, 0.085f, 0.0f},
     .zoomFOV = 40.0f,
     .offhandMelee = true,
     .offhandMeleeDamage = 80,
     .fireSnd = WeaponSound::RifleShot,
     .reloadSnd = WeaponSound::MagazineChange,
     .readySnd = WeaponSound::Ready,
     .meleeSnd = WeaponSound::Swing,
     .noammoSnd = WeaponSound::DryFire,
     .model = kM4Model,
     .muzzle = true,
     .muzzlePoint = {0.0f, 0.03f, 0.43f}},
}};

// Checked while compiling, because buildArsenal appends weapons in row order while pickups name
// them by `slot`. Swapping the shotgun and MP5 rows would put slot 4 at index 3 and stop the
// build. So would raising kArsenalSlotCount without adding a row, since the extra element is
// filled with defaults and has slot 0.
static_assert(
    [] {
        for (int i = 0; i < kArsenalSlotCount; ++i)
            if (kRows[static_cast<std::size_t>(i)].slot != i) return false;
        return true;
    }(),
    "row i is slot i");

}  // namespace

// The span views static storage and copies nothing, so references to its rows stay valid for the
// whole run, and so do their names and model spans, which point at literals and the constant
// arrays above. The drop templates rely on this.
std::span<const ArsenalRow> arsenalTable() {
    return kRows;
}

}  // namespace precinct
