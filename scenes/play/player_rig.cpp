#include "scenes/play/player_rig.h"

#include "common/layers.h"
#include "common/tags.h"
#include "platform/audio/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "player/fps_player.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

constexpr float kEyeHeight = 0.7f;  // above the body centre
constexpr glm::vec4 kGunMetal{0.2f, 0.2f, 0.22f, 1.0f};

}  // namespace

PlayerRig buildPlayerRig(Scene& scene) {
    SceneObject& player = scene.create("Player");
    player.tag = std::string(tag::kPlayer);
    player.setLayer(layer::kPlayer);
    player.add<FPSPlayer>();

    SceneObject& camera = scene.create("Main Camera", &player);
    camera.tag = std::string(kMainCameraTag);
    camera.transform.setLocalPosition({0.0f, kEyeHeight, 0.0f});
    camera.add<Camera>().isMain = true;
    camera.add<AudioListener>();

    // The arsenal keeps its root on the camera after every frame; it starts there too.
    SceneObject& root = scene.create("playerWeapons");
    root.transform.setPosition(camera.transform.position());
    PlayerWeapons& weapons = root.add<PlayerWeapons>();
    for (std::size_t slot = 0; slot < std::size(kWeaponSlotNames); ++slot) {
        SceneObject& weapon = scene.create(kWeaponSlotNames[slot], &root);
        weapon.add<WeaponBehavior>();
        if (slot > 0) {  // empty hands have nothing to draw
            SceneObject& model = scene.create("Model", &weapon);
            model.transform.setLocalPosition({0.25f, -0.2f, 0.5f});
            model.transform.setLocalScale({0.08f, 0.12f, 0.6f});
            model.add<MeshRenderer>().material().color = kGunMetal;
        }
        // The arsenal shows the weapon in hand.
        weapon.setActive(false);
        weapons.weaponOrder.push_back(weapon);
    }
    return {player, weapons};
}

}  // namespace precinct
