#pragma once
// A player holding one weapon in a headless engine with real physics: the player (capsule, input,
// hub, walker, aim), the camera rig at eye height facing +Z with its main camera, the weapon root at
// the camera with its three weapon sound sources, and a rifle on it whose clips are named after
// their fields. The hub, walker, look, view camera, aim and arsenal are disabled: the weapon reads
// their fields, which the tests set. The weapon in hand runs; the level has settled (2 s passed).
#include <cmath>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "common/damage.h"
#include "common/layers.h"
#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_fixture.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "player/ammo_text.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/smooth_mouse_look.h"
#include "weapons/ironsights.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"

namespace precinct::testing {

// A world object's or a character's health: it keeps what reached it.
class TestHealth : public Component, public DamageReceiver {
public:
    void ApplyDamage(const DamageInfo& hit) override {
        ++hits;
        total += hit.damage;
        last = hit;
    }
    int hits = 0;
    float total = 0.0f;
    DamageInfo last;
};

// A character's body part: relays the hit to the health on its parent, scaled.
class TestBodyPart : public Component, public DamageReceiver {
public:
    void ApplyDamage(const DamageInfo& hit) override {
        DamageInfo scaled = hit;
        scaled.damage *= multiplier;
        if (TestHealth* health = object().parent()->get<TestHealth>()) health->ApplyDamage(scaled);
    }
    float multiplier = 1.0f;
};

class WeaponTest : public PhysicsTest {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr glm::vec3 kEye{0.0f, 1.6f, 0.0f};
    static constexpr LayerMask kShotMask =
        kAllLayers & ~layerBit(layer::kPlayer) & ~layerBit(layer::kPlayerExtra);

protected:
    WeaponTest() {
        ground();
        SceneObject& player = scene().create("Player");
        player.tag = std::string(tag::kPlayer);
        player.setLayer(layer::kPlayer);
        player.transform.setPosition({0.0f, 1.0f, 0.0f});
        CapsuleCollider& body = player.add<CapsuleCollider>();
        body.setHeight(2.0f);
        body.setRadius(0.4f);
        input = &player.add<InputControl>();
        hub = &player.add<FPSPlayer>();
        hub->setEnabled(false);
        walker = &player.add<FPSRigidBodyWalker>();
        walker->setEnabled(false);
        aim = &player.add<Ironsights>();
        aim->setEnabled(false);

        SceneObject& rig = scene().create("CameraObj");
        rig.setLayer(layer::kPlayerExtra);
        rig.transform.setPosition(kEye);
        look = &rig.add<SmoothMouseLook>();
        look->setEnabled(false);
        camera = &scene().create("Main Camera", &rig);
        camera->add<Camera>().isMain = true;
        view = &camera->add<CameraControl>();
        view->setEnabled(false);

        SceneObject& root = scene().create("playerWeapons");
        root.transform.setPosition(kEye);
        for (int i = 0; i < 3; ++i) root.add<AudioSource>().playOnEnable = false;
        weapons = &root.add<PlayerWeapons>();
        weapons->setEnabled(false);
        root.add<WeaponEffects>();
        view->weaponObj = root;
        rifle = &addWeapon("Rifle", 3);
        rifle->bulletsLeft = 30;
        rifle->ammo = 90;
        hold(*rifle);
        run(2.1f);
    }

    WeaponBehavior& addWeapon(std::string name, int slot) {
        SceneObject& o = scene().create(std::move(name), &weapons->object());
        WeaponBehavior& w = o.add<WeaponBehavior>();
        w.weaponNumber = slot;
        w.haveWeapon = true;
        w.bulletMask = kShotMask;
        w.fireSnd = AudioClip::make("fireSnd", 0.3f);
        w.meleeSnd = AudioClip::make("meleeSnd", 0.3f);
        w.reloadSnd = AudioClip::make("reloadSnd", 0.5f);
        w.reloadLastSnd = AudioClip::make("reloadLastSnd", 0.5f);
        w.noammoSnd = AudioClip::make("noammoSnd", 0.1f);
        w.pullSnd = AudioClip::make("pullSnd", 0.5f);
        SceneObject& model = scene().create("Model", &o);
        w.weaponMesh = model;
        o.setActive(false);
        return w;
    }
    // The arsenal's part of a switch: the weapon's object shown, the others hidden, and readied.
    void hold(WeaponBehavior& weapon) {
        for (SceneObject* child : weapons->object().children()) child->setActive(child == &weapon.object());
        hub->WeaponBehaviorComponent = weapon;
        weapons->CurrentWeaponBehaviorComponent = weapon;
        weapons->currentWeapon = weapon.weaponNumber;
        weapon.InitializeWeapon();
    }

    void frame(float dt = kFrame) { engine.frame(dt); }
    void run(float seconds, float dt = kFrame) {
        for (long i = std::lround(seconds / dt); i > 0; --i) frame(dt);
    }
    void button(std::string_view control, bool down) { engine.controls().setButton(control, down); }
    // One frame with the control down, then it is let go and the release frame runs.
    void press(std::string_view control) {
        button(control, true);
        frame();
        button(control, false);
        frame();
    }
    double now() const { return engine.time().now(); }
    std::size_t sounds(std::string_view clip) { return engine.events().count("sound", clip); }

    // A box on `layer` `distance` metres ahead of the eye, whose object takes the hits.
    TestHealth& target(float distance, int layerNumber = layer::kWorld, std::string name = "Target") {
        SceneObject& o = staticBox({0.0f, kEye.y, distance}, {1.0f, 1.0f, 0.2f}, std::move(name));
        o.setLayer(layerNumber);
        return o.add<TestHealth>();
    }

    Handle<InputControl> input;
    Handle<FPSPlayer> hub;
    Handle<FPSRigidBodyWalker> walker;
    Handle<Ironsights> aim;
    Handle<SmoothMouseLook> look;
    ObjectHandle camera;
    Handle<CameraControl> view;
    Handle<PlayerWeapons> weapons;
    Handle<WeaponBehavior> rifle;
};

}  // namespace precinct::testing
