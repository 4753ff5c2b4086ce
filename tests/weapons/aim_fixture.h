#pragma once
// The player's hierarchy with the play scene's own arsenal, the scope overlay on a HUD canvas, on a
// wide floor with real physics, stepped in frames of one physics step each. Tests arm one slot as the
// level manager does, then `startAndSettle` waits out the level's quiet start and the first raise.
#include <string_view>

#include "platform/physics/physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "scenes/play/arsenal.h"
#include "scenes/play/arsenal_table.h"
#include "scenes/play/player_rig.h"
#include "scenes/play/scope_overlay.h"
#include "scenes/ui_parts.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/sniper_scope.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {

class AimTest : public PhysicsTest {
protected:
    AimTest() {
        scene().beginBuild();
        staticBox({0.0f, -0.5f, 0.0f}, {80.0f, 1.0f, 80.0f}, "Floor");
        rig = buildPlayerRig(scene());
        SceneObject& canvas = uiCanvas(scene(), "HUD", 1);
        buildScopeOverlay(scene(), canvas, rig);
        scene().endBuild();
    }

    // The slot in hand from the start, as the level manager arms it.
    void arm(int slot) {
        weapons().firstWeapon = slot;
        weapon(slot).haveWeapon = true;
    }
    // Past the quiet start and the raised weapon's ready time.
    void startAndSettle() {
        step();
        while (engine.time().levelTime() <= PlayerWeapons::kQuietStart + 0.5) step();
    }
    void step() { steps(1); }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }
    void hold(std::string_view control, bool down = true) { engine.controls().setButton(control, down); }
    void press(std::string_view control) {
        hold(control);
        step();
        hold(control, false);
        step();
    }
    // A mouse axis moved by `value` in each of `frames` frames (the mouse's axes are per-frame moves).
    void moveMouse(std::string_view axis, float value, int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.controls().setAxis(axis, value);
            step();
        }
    }
    // Aims with the zoom control held, and waits until the view has settled.
    void aimAndSettle() {
        hold("Zoom");
        seconds(1.5f);
    }

    PlayerWeapons& weapons() { return *rig.weapons; }
    WeaponBehavior& weapon(int slot) { return *weapons().weaponOrder[slot]->get<WeaponBehavior>(); }
    SceneObject& weaponObject(int slot) { return *weapons().weaponOrder[slot]; }
    FPSPlayer& hub() { return *rig.hub; }
    FPSRigidBodyWalker& walker() { return *rig.walker; }
    SmoothMouseLook& look() { return *rig.look; }
    Ironsights& aim() { return *rig.player->get<Ironsights>(); }
    GunSway& sway() { return *weapons().object().get<GunSway>(); }
    Camera& mainView() { return *rig.mainCamera->get<Camera>(); }
    Camera& weaponView() { return *hub().weaponCameraObj->get<Camera>(); }
    SniperScope& scope() { return *scene().findByName("Scope Sniper Rifle", true)->get<SniperScope>(); }
    bool scopeViewShown() { return scene().findByName("Scope View", true)->activeSelf(); }
    std::size_t sounds(std::string_view clip) { return engine.events().count("sound", clip); }

    PlayerRig rig;
};

}  // namespace precinct::testing
