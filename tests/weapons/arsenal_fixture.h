#pragma once
// The player's hierarchy as the play scene builds it, on a wide floor with real physics and the
// object pool, stepped in frames of one physics step each. Tests arm the inventory (owned slots, the
// first weapon, grenade types, drop templates) after construction and before `start`, as the level
// manager does before the inventory starts.
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_fixture.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/weapon_pickup.h"
#include "scenes/play/object_pool.h"
#include "scenes/play/player_rig.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {

// The rig's slots used by the tests.
inline constexpr int kEmptyHands = 0;
inline constexpr int kKnife = 1;  // the backup weapon
inline constexpr int kPistol = 2;
inline constexpr int kShotgun = 3;
inline constexpr int kMP5 = 4;
inline constexpr int kAK47 = 5;
inline constexpr int kSniper = 6;
inline constexpr int kM4 = 7;
inline constexpr int kFrag = 8;  // the last slot
inline constexpr int kSlotCount = 9;

inline constexpr const char* kSlotNames[kSlotCount] = {
    "Empty Hands", "Knife", "Pistol", "Shotgun", "MP5", "AK47", "Sniper Rifle", "M4", "Frag Grenade",
};

inline constexpr float kDropMass = 2.0f;

// What a weapon's drop template holds: a small physics body tagged "Usable" with the weapon pickup,
// which takes its slot from the drop.
inline Template dropTemplate(std::string name, bool removeOnUse = true) {
    return {name, [name, removeOnUse](Scene& s) -> SceneObject& {
                SceneObject& o = s.create(name);
                o.tag = "Usable";
                RigidBody& body = o.add<RigidBody>();
                body.setMass(kDropMass);
                o.add<BoxCollider>().setSize({0.1f, 0.2f, 0.5f});
                WeaponPickup& pickup = o.add<WeaponPickup>();
                pickup.removeOnUse = removeOnUse;
                pickup.pickupSound = AudioClip::make("pickupSound", 0.3f);
                pickup.fullSound = AudioClip::make("fullSound", 0.3f);
                return o;
            }};
}

inline std::string dropName(int slot) {
    return std::string("Dropped ") + kSlotNames[slot];
}

class ArsenalTest : public PhysicsTest {
protected:
    static constexpr glm::vec3 kFloorCentre{0.0f, -0.5f, 0.0f};
    static constexpr glm::vec3 kFloorSize{60.0f, 1.0f, 60.0f};

    ArsenalTest() {
        scene().beginBuild();
        staticBox(kFloorCentre, kFloorSize, "Floor");
        rig = buildPlayerRig(scene());
        buildObjectPool(scene());
        // The inventory's rules are tried on plain weapons with the component's defaults, so the
        // play scene's arsenal makes way for nine slots of those.
        for (ObjectHandle& slot : weapons().weaponOrder)
            if (SceneObject* o = slot.get()) scene().destroy(*o);
        weapons().weaponOrder.clear();
        weapons().grenadeOrder.clear();
        for (int slot = 0; slot < kSlotCount; ++slot) {
            SceneObject& w = scene().create(kSlotNames[slot], &weaponRoot());
            w.add<WeaponBehavior>();
            w.setActive(false);
            weapons().weaponOrder.push_back(w);
        }
        weapons().changesnd = AudioClip::make("changesnd", 0.3f);
        scene().endBuild();
    }

    // What the level manager does before the inventory starts.
    void arm(int first, std::initializer_list<int> owned) {
        weapons().firstWeapon = first;
        for (int slot : owned) weapon(slot).haveWeapon = true;
    }
    // The frag grenade as the one grenade type: only an off-hand throw or the grenade select raises it.
    void useGrenade(bool owned = true, int ammo = 3) {
        weapons().grenadeOrder = {weapons().weaponOrder[kFrag]};
        weapon(kFrag).cycleSelect = false;
        weapon(kFrag).haveWeapon = owned;
        weapon(kFrag).ammo = ammo;
    }
    void giveDropTemplates() {
        for (int slot = 1; slot < kSlotCount; ++slot)
            weapon(slot).weaponDropObj = dropTemplate(dropName(slot));
    }

    void start() { step(); }
    // Starts and waits out the level's first 2 s, when the inventory reads no controls.
    void startAndSettle() {
        start();
        while (engine.time().levelTime() <= PlayerWeapons::kQuietStart) step();
    }
    void step() { steps(1); }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }
    // Holds a control for one frame, then lets it go (the release lands in the next frame).
    void press(std::string_view control) {
        engine.controls().setButton(control, true);
        step();
        engine.controls().setButton(control, false);
    }
    void hold(std::string_view control, bool down = true) { engine.controls().setButton(control, down); }
    // Waits out a switch that began now: the lowering and the lock window.
    void finishSwitch() { seconds(PlayerWeapons::kSwitchLock + 0.05f); }

    PlayerWeapons& weapons() { return *rig.weapons; }
    SceneObject& weaponRoot() { return rig.weapons->object(); }
    WeaponBehavior& weapon(int slot) { return *weapons().weaponOrder[slot]->get<WeaponBehavior>(); }
    bool shown(int slot) { return weapons().weaponOrder[slot]->activeSelf(); }
    // The one weapon object shown, or -1 when none or several are.
    int shownSlot() {
        int found = -1;
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (shown(slot)) {
                if (found >= 0) return -1;
                found = slot;
            }
        return found;
    }
    FPSPlayer& hub() { return *rig.hub; }
    FPSRigidBodyWalker& walker() { return *rig.walker; }
    Ironsights& aim() { return *rig.player->get<Ironsights>(); }
    float now() { return static_cast<float>(engine.time().now()); }
    std::size_t sounds(std::string_view clip) { return engine.events().count("sound", clip); }
    // The dropped copies of a slot lying in the world, and the last one thrown.
    int dropsOf(int slot) {
        int n = 0;
        scene().forEachObject([&](SceneObject& o) {
            if (o.name == dropName(slot) && !o.pendingDestroy()) ++n;
        });
        return n;
    }
    SceneObject* drop(int slot) {
        SceneObject* last = nullptr;
        scene().forEachObject([&](SceneObject& o) {
            if (o.name == dropName(slot) && !o.pendingDestroy()) last = &o;
        });
        return last;
    }

    PlayerRig rig;
};

}  // namespace precinct::testing
