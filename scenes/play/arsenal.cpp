/*
 * Builds the player's weapons as scene objects from the arsenal table, and makes templates for
 * those that can be thrown away. buildArsenal walks the rows once: each becomes an object under
 * the weapon root, applyRow copies the row's values, clips and drop template into its
 * WeaponBehavior, and buildModel hangs the shapes below it. A drop is built only when its template
 * runs, from the same row and through the same addModelShapes, so the held and the dropped weapon
 * share one set of shapes.
 */
#include "scenes/play/arsenal.h"

#include <string>

#include "common/layers.h"
#include "common/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/bounds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "player/weapon_pickup.h"
#include "scenes/play/arsenal_sounds.h"
#include "scenes/play/shapes.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr int kWeaponSources = 3;  // fire, other sounds, alternate fire
constexpr glm::vec4 kFlashColour{1.0f, 0.85f, 0.45f, 1.0f};
constexpr glm::vec3 kFlashSize{0.06f, 0.06f, 0.1f};

// The row's shapes below `parent`, each on `layer`; every one moves with its weapon.
void addModelShapes(Scene& scene, SceneObject& parent, const ArsenalRow& row, int layer) {
    int index = 0;
    for (const WeaponShape& shape : row.model) {
        // addShape takes a base point while the table gives centres, so half the height comes off
        // Y: the pistol's slide, centred at 0.03 and 0.035 high, gets a base at 0.0125.
        const glm::vec3 base = shape.centre - glm::vec3(0.0f, shape.size.y * 0.5f, 0.0f);
        SceneObject& part =
            addShape(scene, parent, std::string(row.name) + " part " + std::to_string(index++), base,
                     shape.size, {shape.colour, {}, shape.mesh});
        part.transform.setLocalEulerAngles({shape.pitch, 0.0f, 0.0f});
        part.setLayer(layer);
        part.get<MeshRenderer>()->dynamic = true;
    }
}

// The model's extent in its own space, turned shapes included (a cylinder laid along Z swaps its Y
// and Z sizes).
Bounds modelBounds(const ArsenalRow& row) {
    // Starts inside out so that the first shape sets both corners. A row without shapes would keep
    // this inverted box, so a droppable row needs a model.
    Bounds box{glm::vec3(1e9f), glm::vec3(-1e9f)};
    for (const WeaponShape& shape : row.model) {
        glm::vec3 half = shape.size * 0.5f;
        if (shape.pitch != 0.0f) half = {half.x, half.z, half.y};
        box.encapsulate(Bounds{shape.centre - half, shape.centre + half});
    }
    return box;
}

SceneObject& buildWeaponDrop(Scene& scene, const ArsenalRow& row) {
    SceneObject& drop = scene.create(std::string(row.name) + " Pickup");
    drop.tag = std::string(tag::kUsable);
    drop.setLayer(layer::kWorld);
    addModelShapes(scene, drop, row, layer::kWorld);
    drop.add<RigidBody>().setMass(kDroppedWeaponMass);
    // The shapes hang directly on the drop, without kWeaponModelOffset, so model space is the
    // drop's own space and the box's centre and size fit the collider unchanged.
    const Bounds box = modelBounds(row);
    BoxCollider& collider = drop.add<BoxCollider>();
    collider.setCenter(box.center());
    collider.setSize(box.size());
    // A weapon pickup for its slot, gone once taken; a full inventory refuses it with a dry click.
    WeaponPickup& pickup = drop.add<WeaponPickup>();
    pickup.weaponNumber = row.slot;
    pickup.removeOnUse = true;
    pickup.pickupSound = arsenalClip(WeaponSound::Ready);
    pickup.fullSound = arsenalClip(WeaponSound::DryFire);
    return drop;
}

// Nearly every assignment is unconditional, so a field that a table row omits arrives here as
// ArsenalRow's default and replaces the one in WeaponBehavior. The exceptions are the sights
// position and zoomFOVDz, which are written only for rows with `sights` and `scope`.
void applyRow(WeaponBehavior& w, const ArsenalRow& row) {
    w.haveWeapon = row.owned;
    w.cycleSelect = row.cycleSelect;
    w.droppable = row.droppable;
    w.addsToTotalWeaps = row.counted;
    w.unarmed = row.unarmed;

    w.damage = row.damage;
    w.force = row.force;
    w.range = row.range;
    w.fireRate = row.fireRate;
    w.shotSpread = row.spread;
    w.projectileCount = row.pellets;
    // The three modes become flags: Semi sets semiAuto alone, BurstAndAuto sets the two below, and
    // Auto leaves all three false.
    w.semiAuto = row.mode == FireMode::Semi;
    w.fireModeSelectable = row.mode == FireMode::BurstAndAuto;
    w.burstAndAuto = row.mode == FireMode::BurstAndAuto;
    w.bulletMask = kPlayerShotMask;

    w.bulletsPerClip = row.magazine;
    w.bulletsLeft = row.magazine;
    w.bulletsToReload = row.reloadRounds;
    w.ammo = row.reserve;
    w.maxAmmo = row.maxReserve;
    w.reloadTime = row.reloadTime;
    w.reloadLastTime = row.reloadLastTime;
    w.doReload = row.doReload;

    w.useWeaponKick = row.kick;
    w.kickUp = row.kickUp;
    w.kickSide = row.kickSide;
    w.kickRoll = row.kickRoll;
    w.useViewClimb = row.viewClimb;
    w.viewClimbUp = row.viewClimbUp;
    w.viewClimbSide = row.viewClimbSide;
    w.viewClimbRight = row.viewClimbRight;
    w.useRecoilIncrease = row.recoilIncrease;

    if (row.sights) {
        const glm::vec3 sights = sightPosition(row);
        w.zoomXPosition = sights.x;
        w.zoomYPosition = sights.y;
        w.zoomZPosition = sights.z;
    }
    w.zoomFOV = row.zoomFOV;
    // A scope keeps its own narrow view even with free aim on.
    if (row.scope) w.zoomFOVDz = row.zoomFOV;
    w.zoomSensitivity = row.zoomSensitivity;
    w.PistolSprintAnim = row.pistolSprint;

    w.meleeSwingDelay = row.meleeSwingDelay;
    w.offhandMeleeAttack = row.offhandMelee;
    w.offhandMeleeDamage = row.offhandMeleeDamage;

    w.projectilePoolIndex = row.projectilePoolIndex;
    w.fireOnRelease = row.fireOnRelease;
    w.projectileForce = row.projectileForce;
    w.projRotUp = row.projectileSpin;
    w.projRotSide = row.projectileSpin;
    w.fuseTime = row.fuseTime;

    w.fireSnd = arsenalClip(row.fireSnd);
    w.reloadSnd = arsenalClip(row.reloadSnd);
    w.reloadLastSnd = arsenalClip(row.reloadLastSnd);
    w.readySnd = arsenalClip(row.readySnd);
    w.pullSnd = arsenalClip(row.pullSnd);
    w.meleeSnd = arsenalClip(row.meleeSnd);
    w.noammoSnd = arsenalClip(row.noammoSnd);

    w.weaponDropObj = weaponDropTemplate(row);
}

// Stops early for simpler weapons: Empty Hands has no shapes and gets no model at all, while the
// grenade and the knife get a mesh but neither flash nor shot origin.
void buildModel(Scene& scene, SceneObject& weapon, WeaponBehavior& behavior, const ArsenalRow& row) {
    if (row.model.empty()) return;
    SceneObject& model = addGroup(scene, weapon, kWeaponModelName, kWeaponModelOffset);
    model.setLayer(layer::kPlayerExtra);
    addModelShapes(scene, model, row, layer::kPlayerExtra);
    behavior.weaponMesh = model;
    if (!row.muzzle) return;
    // Half the flash's length is added along Z so that its back end touches the muzzle: for the
    // pistol, muzzle at 0.14, it reaches from 0.14 to 0.24.
    SceneObject& flash =
        addShape(scene, model, kMuzzleFlashName,
                 row.muzzlePoint + glm::vec3(0.0f, -kFlashSize.y * 0.5f, kFlashSize.z * 0.5f), kFlashSize,
                 {kFlashColour, {}, MeshKind::Sphere});
    flash.setLayer(layer::kPlayerExtra);
    MeshRenderer& flashRenderer = *flash.get<MeshRenderer>();
    flashRenderer.dynamic = true;
    flashRenderer.setEnabled(false);
    behavior.muzzleFlash = flash;
    SceneObject& origin = addGroup(scene, model, kShotOriginName, row.muzzlePoint);
    origin.setLayer(layer::kPlayerExtra);
    behavior.shotOrigin = origin;
}

}  // namespace

// Solves position + model offset + sight point = (0, 0, kSightDistance) for the position. The
// pistol gives (-0.16, 0.113, -0.32); on Z, -0.32 + 0.55 + 0.12 is 0.35 again.
glm::vec3 sightPosition(const ArsenalRow& row) {
    return glm::vec3(0.0f, 0.0f, kSightDistance) - kWeaponModelOffset - row.sightPoint;
}

Template weaponDropTemplate(const ArsenalRow& row) {
    if (!row.droppable) return {};
    // The lambda keeps a reference to the row, not a copy, so the row must outlive the template.
    // Rows from arsenalTable() do, as they have static storage.
    return Template{std::string(row.name) + " Pickup",
                    [&row](Scene& scene) -> SceneObject& { return buildWeaponDrop(scene, row); }};
}

void buildArsenal(Scene& scene, SceneObject& weaponRoot, PlayerWeapons& weapons) {
    for (int i = 0; i < kWeaponSources; ++i) weaponRoot.add<AudioSource>().playOnEnable = false;
    weapons.changesnd = arsenalClip(WeaponSound::Change);
    for (const ArsenalRow& row : arsenalTable()) {
        SceneObject& weapon = scene.create(std::string(row.name), &weaponRoot);
        weapon.setLayer(layer::kPlayerExtra);
        WeaponBehavior& behavior = weapon.add<WeaponBehavior>();
        applyRow(behavior, row);
        buildModel(scene, weapon, behavior, row);
        // The arsenal shows the weapon in hand.
        weapon.setActive(false);
        // Appending in table order makes a weapon's index its slot number, provided the list was
        // empty on entry. Grenades are listed here as well as in grenadeOrder, so that no slot is
        // skipped.
        weapons.weaponOrder.push_back(weapon);
        if (row.grenade) weapons.grenadeOrder.push_back(weapon);
    }
}

}  // namespace precinct
