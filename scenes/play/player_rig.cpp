#include "scenes/play/player_rig.h"

#include "common/layers.h"
#include "common/tags.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "player/cam_and_weap_anims.h"
#include "player/camera_control.h"
#include "player/footsteps.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/lean_collider_damage.h"
#include "player/main_menu.h"
#include "player/smooth_mouse_look.h"
#include "scenes/play/arsenal.h"
#include "scenes/play/arsenal_sounds.h"
#include "weapons/gun_sway.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"
#include "weapons/weapon_effects.h"
#include "world/world_recenter.h"

namespace precinct {
namespace {

constexpr float kBodyHeight = 2.0f;  // the capsule standing; its centre is the body's position
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyMass = 70.0f;
// The third-person camera looks over the right shoulder, from head height above the body's centre.
constexpr glm::vec2 kShoulderOffset{0.5f, 0.7f};

// The player's own colliders, shells, water and query-blind objects never block the body or a view.
constexpr LayerMask kNotPlayerStuff = kAllLayers & ~layerBit(layer::kPlayer) &
                                      ~layerBit(layer::kPlayerExtra) & ~layerBit(layer::kShells) &
                                      ~layerBit(layer::kWater) & ~layerBit(layer::kIgnoreQueries);
// The third-person camera pulls in for the world and breakables, not for characters passing by.
constexpr LayerMask kViewClipMask = layerBit(layer::kWorld) | layerBit(layer::kBreakable);

void addClip(ClipRef& clip, const char* name, float seconds) {
    clip = AudioClip::make(name, seconds);
}

void addPlayerSounds(FPSPlayer& hub) {
    addClip(hub.painLittle, "painLittle", 0.35f);
    addClip(hub.painBig, "painBig", 0.6f);
    addClip(hub.painDrown, "painDrown", 0.6f);
    addClip(hub.gasp, "gasp", 0.8f);
    addClip(hub.catchBreath, "catchBreath", 1.5f);
    addClip(hub.die, "die", 1.0f);
    addClip(hub.dieDrown, "dieDrown", 1.0f);
    addClip(hub.jumpfx, "jumpfx", 0.3f);
    addClip(hub.enterBulletTimeFx, "enterBulletTimeFx", 0.8f);
    addClip(hub.exitBulletTimeFx, "exitBulletTimeFx", 0.8f);
    addClip(hub.hitMarker, "hitMarker", 0.1f);
}

void addLandingSounds(Footsteps& steps) {
    addClip(steps.dirtLand, "land.dirt", 0.3f);
    addClip(steps.woodLand, "land.wood", 0.3f);
    addClip(steps.metalLand, "land.metal", 0.3f);
    addClip(steps.stoneLand, "land.stone", 0.3f);
    addClip(steps.waterLand, "land.water", 0.4f);
}

// The jump and landing nods of the view: small pitch offsets the view camera adds while they play.
void addCameraAnimator(SceneObject& camera, CameraControl& view) {
    Animator& animator = camera.add<Animator>();
    const Handle<CameraControl> target = view;
    const auto writeAngles = [target](glm::vec3 angles) {
        if (CameraControl* v = target.get()) v->CameraAnglesAnim = angles;
    };
    animator.addState({.name = "Idle", .length = 1.0f, .loop = true});
    animator.addState({.name = "CamJump",
                       .length = 0.3f,
                       .vec3Curves = {{{{0.0f, {}}, {0.1f, {-0.4f, 0.0f, 0.0f}}, {0.3f, {}}}, writeAngles}}});
    animator.addState({.name = "CamLand",
                       .length = 0.35f,
                       .vec3Curves = {{{{0.0f, {}}, {0.1f, {0.6f, 0.0f, 0.1f}}, {0.35f, {}}}, writeAngles}}});
    for (const char* trigger : {"CamJump", "CamLand"}) {
        animator.addTrigger(trigger);
        animator.addAnyStateTransition(trigger, {{AnimatorConditionMode::If, trigger}});
        animator.addTransition(trigger, "Idle", {}, 1.0f);
    }
}

}  // namespace

PlayerRig buildPlayerRig(Scene& scene) {
    SceneObject& root = scene.create(kPlayerTemplateName);

    SceneObject& player = scene.create("Player", &root);
    player.tag = std::string(tag::kPlayer);
    player.setLayer(layer::kPlayer);
    player.transform.setLocalPosition({0.0f, kBodyHeight * 0.5f, 0.0f});
    RigidBody& body = player.add<RigidBody>();
    body.setMass(kBodyMass);
    body.setFreezeRotation(true);
    CapsuleCollider& capsule = player.add<CapsuleCollider>();
    capsule.setHeight(kBodyHeight);
    capsule.setRadius(kBodyRadius);
    capsule.material = {
        .staticFriction = 1.0f, .dynamicFriction = 1.0f, .frictionCombine = CombineMode::Maximum};
    // The head: a lean moves it sideways.
    SphereCollider& head = player.add<SphereCollider>();
    head.setRadius(kBodyRadius * 0.8f);
    head.setCenter({0.0f, kBodyHeight * 0.5f - kBodyRadius, 0.0f});
    InputControl& input = player.add<InputControl>();
    FPSPlayer& hub = player.add<FPSPlayer>();
    FPSRigidBodyWalker& walker = player.add<FPSRigidBodyWalker>();
    giveSightsSounds(player.add<Ironsights>());
    player.add<WorldRecenter>();
    for (int i = 0; i < 2; ++i) player.add<AudioSource>().playOnEnable = false;
    addPlayerSounds(hub);
    hub.aimingReticle = "crosshair";
    hub.hitmarkerReticle = "hitmark";
    hub.pickupReticle = "ring";
    hub.swapReticle = "check";
    hub.noPickupReticle = "lock";
    hub.rayMask = kNotPlayerStuff;
    walker.clipMask = kNotPlayerStuff;

    SceneObject& rig = scene.create(kCameraRigName, &root);
    rig.setLayer(layer::kPlayerExtra);
    rig.transform.setPosition(player.transform.position());
    SmoothMouseLook& look = rig.add<SmoothMouseLook>();
    addLandingSounds(rig.add<Footsteps>());
    rig.add<CamAndWeapAnims>();
    // The in-game options menu stays off in the missions; the menu control does nothing then.
    rig.add<MainMenu>().useMainMenu = false;

    SceneObject& lean = scene.create(kLeanObjectName, &rig);
    lean.setLayer(layer::kPlayer);
    // The rig sits at the eye: the collider reaches down over the shoulders that lean out with it.
    lean.transform.setLocalPosition({0.0f, -0.5f, 0.0f});
    CapsuleCollider& leanCapsule = lean.add<CapsuleCollider>();
    leanCapsule.setHeight(1.5f);
    leanCapsule.setRadius(kBodyRadius * 0.9f);
    leanCapsule.setEnabled(false);
    lean.add<LeanColliderDamage>().FPSPlayerComponent = hub;

    SceneObject& camera = scene.create(kMainCameraName, &rig);
    camera.tag = std::string(kMainCameraTag);
    Camera& mainView = camera.add<Camera>();
    mainView.isMain = true;
    // The weapon in hand is the weapon camera's alone, drawn over the world at its own field of view.
    mainView.cullingMask = kAllLayers & ~layerBit(layer::kPlayerExtra);
    camera.add<AudioListener>();
    CameraControl& view = camera.add<CameraControl>();
    view.playerObj = player;
    view.clipMask = kViewClipMask;
    view.offset = kShoulderOffset;
    addCameraAnimator(camera, view);

    SceneObject& weaponCamera = scene.create(kWeaponCameraName, &camera);
    Camera& weaponView = weaponCamera.add<Camera>();
    weaponView.depth = 1;
    weaponView.nearClip = 0.05f;
    weaponView.clearFlags = CameraClearFlags::DepthOnly;
    weaponView.cullingMask = layerBit(layer::kPlayerExtra);
    hub.weaponCameraObj = weaponCamera;

    // The arsenal keeps its root on the camera after every frame; it starts there too.
    SceneObject& weaponRoot = scene.create(kWeaponRootName, &root);
    weaponRoot.transform.setPosition(camera.transform.position());
    PlayerWeapons& weapons = weaponRoot.add<PlayerWeapons>();
    weaponRoot.add<WeaponEffects>();
    weaponRoot.add<GunSway>();
    buildArsenal(scene, weaponRoot, weapons);
    view.weaponObj = weaponRoot;
    walker.CameraObj = rig;
    walker.leanObj = lean;
    walker.weaponObj = weaponRoot;

    return {.templateRoot = root,
            .player = player,
            .cameraRig = rig,
            .mainCamera = camera,
            .weapons = weapons,
            .hub = hub,
            .walker = walker,
            .input = input,
            .look = look,
            .view = view};
}

}  // namespace precinct
