/*
 * Builds a whole scene in the constructor and wires the hub's references to it by hand, so a test
 * can still change fields before the first frame, which runs the hub's start. From there a test
 * sets controls or component fields, advances time with frame, run or tap, and reads the outcome
 * from the handles or the engine's event log. The construction depends on order: the HUD objects
 * come first, then the player, the camera rig and the weapons, and the hub's object fields last,
 * because they point at what was made before.
 */
#pragma once
// The player hub in a headless engine with real physics, with just what it reads: the player object
// with its input mapping, the camera rig and main camera, one weapon in hand, the HUD readouts, the
// crosshair and hit marker, both fades and the end panel.
//
// The collaborators whose own per-frame work would move the view or change the hub's inputs (walker,
// look, view camera, aim component, inventory, weapon) are disabled: the hub reads their fields, which
// the tests set.
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "flow/ad_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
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

namespace precinct::testing {

// The constants are public because tables at namespace scope, such as kNeeds, name them from
// outside the class. The rest is for derived tests.
class HubTest : public PhysicsTest {
public:
    static constexpr float kFrame = 0.02f;  // one physics step per frame
    // Shared by the camera rig, the weapon root and the pistol's origin, so view and weapon start
    // from the same point.
    static constexpr glm::vec3 kEye{0.0f, 1.6f, 0.0f};
    static constexpr glm::vec4 kPainColour{0.75f, 0.0f, 0.0f, 0.45f};
    static constexpr glm::vec4 kReadoutColour{0.9f, 0.9f, 0.9f, 1.0f};
    static constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.016f, 1.0f};

protected:
    HubTest() {
        SceneObject& canvas = scene().create("HUD");
        canvas.add<Canvas>();
        health = &readout<HealthText>(canvas, "Health");
        // The shadows aren't kept in handles; they are fetched by name further down, so the two
        // spellings must match.
        readout<HealthText>(canvas, "Health Shadow");
        hunger = &readout<HungerText>(canvas, "Hunger");
        readout<HungerText>(canvas, "Hunger Shadow");
        thirst = &readout<ThirstText>(canvas, "Thirst");
        readout<ThirstText>(canvas, "Thirst Shadow");
        crosshair = &uiImage(canvas, "Crosshair", {1.0f, 1.0f, 1.0f, 0.9f});
        hitmarker = &uiImage(canvas, "Hitmarker", {1.0f, 0.2f, 0.2f, 0.9f});
        SceneObject& pain = scene().create("Pain Fade", &canvas);
        pain.add<Image>().color = kPainColour;
        pain.add<PainFade>();
        // Starts hidden, so a test can take an active object as proof that a flash has begun.
        pain.setActive(false);
        SceneObject& fade = scene().create("Level Load Fade", &canvas);
        fade.add<Image>().color = {0.0f, 0.0f, 0.0f, 1.0f};
        fade.add<LevelLoadFade>();
        fade.setActive(false);
        SceneObject& failPanel = scene().create("Fail Panel", &canvas);
        failPanel.setActive(false);
        SceneObject& touchCanvas = scene().create("Touch Canvas");
        SceneObject& touchPanel = scene().create("Touch Panel", &touchCanvas);

        SceneObject& player = scene().create("Player");
        player.tag = "Player";
        player.setLayer(11);
        input = &player.add<InputControl>();
        hub = &player.add<FPSPlayer>();
        walker = &player.add<FPSRigidBodyWalker>();
        walker->setEnabled(false);
        aim = &player.add<Ironsights>();
        aim->setEnabled(false);
        // Two sources of the same type on one object, set up alike, differ just in the order they
        // were added. StartingFindsTheCollaborators expects the hub to tell them apart, so keep
        // otherfx first.
        otherfx = &player.add<AudioSource>();
        hitmarkfx = &player.add<AudioSource>();
        // Keeps the sources quiet when they are enabled, so they add nothing of their own to the
        // sound counts.
        for (AudioSource* source : {otherfx.get(), hitmarkfx.get()}) source->playOnEnable = false;

        SceneObject& rig = scene().create("CameraObj");
        rig.transform.setPosition(kEye);
        look = &rig.add<SmoothMouseLook>();
        look->setEnabled(false);
        menu = &rig.add<MainMenu>();
        menu->setEnabled(false);
        camera = &scene().create("Main Camera", &rig);
        camera->add<Camera>().isMain = true;
        view = &camera->add<CameraControl>();
        view->setEnabled(false);

        SceneObject& weaponRoot = scene().create("playerWeapons");
        weaponRoot.transform.setPosition(kEye);
        weapons = &weaponRoot.add<PlayerWeapons>();
        weapons->setEnabled(false);
        for (const char* name : {"Empty Hands", "Knife", "Pistol"}) {
            SceneObject& slot = scene().create(name, &weaponRoot);
            WeaponBehavior& behavior = slot.add<WeaponBehavior>();
            behavior.setEnabled(false);
            // Taken before the push, so the numbers run 0, 1, 2 and equal the index in
            // weaponOrder; the pistol is therefore slot(2).
            behavior.weaponNumber = static_cast<int>(weapons->weaponOrder.size());
            weapons->weaponOrder.push_back(slot);
        }
        view->weaponObj = weaponRoot;
        pistol = slot(2);
        pistol->haveWeapon = true;
        pistol->origin = kEye;
        // Writes through hub and weapons, so it has to come after both handles are set.
        holdWeapon(*pistol);

        hub->fail_penal = failPanel;
        hub->touch_canvas = touchCanvas;
        hub->touch_Penal = touchPanel;
        hub->canvasObj = canvas;
        hub->painFadeObj = pain;
        hub->levelLoadFadeObj = fade;
        hub->healthUiObj = health->object();
        hub->healthUiObjShadow = *scene().findByName("Health Shadow");
        hub->hungerUiObj = hunger->object();
        hub->hungerUiObjShadow = *scene().findByName("Hunger Shadow");
        hub->thirstUiObj = thirst->object();
        hub->thirstUiObjShadow = *scene().findByName("Thirst Shadow");
        hub->crosshairUiObj = crosshair->object();
        hub->hitmarkerUiObj = hitmarker->object();
        // Five different values, so a check can tell the reticles apart.
        hub->aimingReticle = "aiming";
        hub->hitmarkerReticle = "hitmarker";
        hub->pickupReticle = "pickup";
        hub->swapReticle = "swap";
        hub->noPickupReticle = "noPickup";
        // Every clip is named after the hub's field, so a started sound reads as that name.
        const std::pair<ClipRef*, const char*> clips[] = {
            {&hub->painLittle, "painLittle"},
            {&hub->painBig, "painBig"},
            {&hub->painDrown, "painDrown"},
            {&hub->die, "die"},
            {&hub->dieDrown, "dieDrown"},
            {&hub->enterBulletTimeFx, "enterBulletTimeFx"},
            {&hub->exitBulletTimeFx, "exitBulletTimeFx"},
            {&hub->hitMarker, "hitMarker"},
        };
        for (auto [clip, name] : clips) *clip = AudioClip::make(name, 0.5f);
        pistol->blockSound = AudioClip::make("blockSound", 0.3f);
    }

    // Makes `weapon` the one in hand for the hub and the inventory.
    void holdWeapon(WeaponBehavior& weapon) {
        // The hub and the inventory hold separate references to the weapon, and the inventory its
        // number as well. Setting one by itself would leave them disagreeing about what is in
        // hand.
        hub->WeaponBehaviorComponent = weapon;
        weapons->CurrentWeaponBehaviorComponent = weapon;
        weapons->currentWeapon = weapon.weaponNumber;
    }
    // The index isn't checked: n has to lie within weaponOrder, which the constructor fills with 0
    // to 2.
    WeaponBehavior* slot(int n) {
        return weapons->weaponOrder[static_cast<std::size_t>(n)]->get<WeaponBehavior>();
    }

    void frame() { engine.frame(kFrame); }
    // Frames of kFrame until `seconds` of game time have passed at time scale 1.
    void run(float seconds) { frames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    double now() const { return engine.time().now(); }

    // Holds a control for `holdFrames` frames, then lets it go and runs the release frame.
    void tap(std::string_view control, int holdFrames) {
        // Takes holdFrames + 1 frames in all, because the release needs a frame of its own to be
        // seen. A press is thus two frames, 0.04 s, which counts in tests that add up time.
        engine.controls().setButton(control, true);
        frames(holdFrames, kFrame);
        engine.controls().setButton(control, false);
        frame();
    }
    void press(std::string_view control) { tap(control, 1); }

    // Counts over the whole event log, the hub's start included. A test after one particular sound
    // needs to compare with an earlier count.
    std::size_t sounds(std::string_view clip) { return engine.events().count("sound", clip); }
    bool shown(const Component& c) const { return c.object().activeInHierarchy(); }
    SceneObject& painFade() { return *hub->painFadeObj; }
    SceneObject& failPanel() { return *hub->fail_penal; }
    Text& healthText() { return *health->object().get<Text>(); }
    const Transform& cameraTransform() { return camera->transform; }

    // The run's ad facade, which the menu scene would have left behind.
    void addAdFacade() { scene().create("Ad Manager").add<AdManager>(); }

    // The scene owns the objects; these handles don't keep them alive and read as false once their
    // target is destroyed.
    Handle<FPSPlayer> hub;
    Handle<InputControl> input;
    Handle<FPSRigidBodyWalker> walker;
    Handle<Ironsights> aim;
    Handle<AudioSource> otherfx, hitmarkfx;
    Handle<SmoothMouseLook> look;
    Handle<MainMenu> menu;
    ObjectHandle camera;
    Handle<CameraControl> view;
    Handle<PlayerWeapons> weapons;
    Handle<WeaponBehavior> pistol;
    Handle<HealthText> health;
    Handle<HungerText> hunger;
    Handle<ThirstText> thirst;
    Handle<Image> crosshair, hitmarker;

private:
    template <class Readout>
    Readout& readout(SceneObject& canvas, std::string name) {
        SceneObject& o = scene().create(std::move(name), &canvas);
        o.add<UiRect>();
        o.add<Text>().color = kReadoutColour;
        Readout& r = o.add<Readout>();
        // The readout copies textColor to its text when it starts. Giving both the same colour
        // keeps the text unchanged by that first frame.
        r.textColor = kReadoutColour;
        return r;
    }
    Image& uiImage(SceneObject& canvas, std::string name, glm::vec4 colour) {
        SceneObject& o = scene().create(std::move(name), &canvas);
        o.add<UiRect>();
        Image& image = o.add<Image>();
        image.color = colour;
        return image;
    }
};

}  // namespace precinct::testing
