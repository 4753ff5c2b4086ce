#include "scenes/play_scene.h"

#include "common/tags.h"
#include "flow/level_manager.h"
#include "npc/npc_registry.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/scene.h"
#include "scenes/play/city.h"
#include "scenes/play/environments.h"
#include "scenes/play/hud.h"
#include "scenes/play/player_rig.h"

namespace precinct {
namespace {

constexpr float kMusicLength = 180;

Level_Manager& buildLevelManager(Scene& scene) {
    SceneObject& holder = scene.create("levelmanager");
    holder.tag = std::string(tag::kLevelManager);
    AudioSource& music = holder.add<AudioSource>();
    music.setClip(AudioClip::make("Mission Music", kMusicLength));
    music.loop = true;
    Level_Manager& manager = holder.add<Level_Manager>();
    // The ad service is never told the user consented: nobody asked them.
    manager.True = false;
    return manager;
}

}  // namespace

void buildPlayScene(Scene& scene) {
    Level_Manager& manager = buildLevelManager(scene);

    const City city = buildCity(scene);
    for (std::size_t i = 0; i < city.sections.size(); ++i) {
        manager.*Level_Manager::sectionFields[i] = city.sections[i];
        manager.*Level_Manager::startPointFields[i] = city.startPoints[i];
    }
    const auto environments = buildEnvironments(scene);
    for (std::size_t i = 0; i < environments.size(); ++i)
        manager.*Level_Manager::environmentFields[i] = environments[i];

    const PlayerRig rig = buildPlayerRig(scene);
    manager.Player = rig.player;
    manager.playerWeapons = rig.weapons;

    manager.npcCount = scene.create(kNpcManagerName).add<NPCRegistry>();

    buildPlayUi(scene, manager);
}

}  // namespace precinct
