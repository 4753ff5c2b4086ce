/*
 * Builds the goal volume, its sound, its particles and its end panel, and ties them together in a
 * LevelComplete component. The mission's section must already exist in the manager, since the goal
 * becomes its child.
 */
#include "scenes/play/goal_trigger.h"

#include "flow/level_complete.h"
#include "flow/level_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "scenes/play/district_layout.h"
#include "scenes/play/hud.h"

namespace precinct {
namespace {

// On the north street, between the farthest marker (45 m out) and the district's edge.
constexpr glm::vec3 kGoalAt{0.0f, 1.5f, kDistrictSize * 0.5f - 8.0f};
// Centred at z = 60 - 8 = 52 and 1.5 m up, the box spans the street from kerb to kerb, 50 to 54 m
// out and 0 to 3 m high.
constexpr glm::vec3 kGoalSize{kStreetWidth, 3.0f, 4.0f};
constexpr float kCheerLength = 2;
constexpr glm::vec4 kSparkColour{0.3f, 1.0f, 0.4f, 1.0f};

}  // namespace

void buildGoalTrigger(Scene& scene, Level_Manager& manager, SceneObject& panels) {
    SceneObject* section = manager.section(kGoalMission).get();
    // Without the section neither the goal nor its panel is built.
    if (!section) return;
    SceneObject& goal = scene.create(kGoalName, section);
    goal.transform.setLocalPosition(kGoalAt);
    BoxCollider& volume = goal.add<BoxCollider>();
    volume.setSize(kGoalSize);
    volume.setTrigger(true);
    AudioSource& cheer = goal.add<AudioSource>();
    cheer.setClip(AudioClip::make("Mission Complete", kCheerLength));
    cheer.playOnEnable = false;

    SceneObject& sparks = scene.create("Goal Particles", &goal);
    ParticleSystem& burst = sparks.add<ParticleSystem>();
    burst.playOnEnable = true;
    burst.sprite = "spark";
    burst.blend = ParticleBlend::Additive;
    burst.startColor = kSparkColour;
    burst.startLifetime = 1.5f;
    burst.startSize = 0.2f;
    burst.spreadAngle = 60;
    burst.emissionRate = 40;
    sparks.transform.setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    // With playOnEnable set, activating this object is enough to start the sparks.
    sparks.setActive(false);

    LevelComplete& reached = goal.add<LevelComplete>();
    // The panel is kept only here; buildEndPanel does not register it with the manager.
    reached.complete = buildEndPanel(scene, panels, manager, kGoalPanelName, "MISSION COMPLETE");
    reached.particals = sparks;
    reached.completesound = cheer;
}

}  // namespace precinct
