/*
 * Places a district's breakable and explosive props by handing a street arm, a distance out and a
 * sideways offset to besideArm, then letting one small builder per prop create the object and its
 * components. The builders work in district-local metres and hang their objects under one group,
 * which has to be created first. Sound clips come from the shared impactSounds() set and go onto
 * an audio source or into a component's fields. The section number does two jobs: it turns the
 * layout, and it decides whether mines and a fire are added.
 */
#include "scenes/play/district_hazards.h"

#include <algorithm>
#include <string>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "common/tags.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "scenes/play/district_layout.h"
#include "scenes/play/impact_sounds.h"
#include "scenes/play/palette.h"
#include "scenes/play/shapes.h"
#include "world/breakable_object.h"
#include "world/damage_zone.h"
#include "world/explosive_object.h"
#include "world/mine_explosion.h"

namespace precinct {
namespace {

constexpr glm::vec4 kBarrelRed{0.65f, 0.12f, 0.08f, 1.0f};
constexpr glm::vec4 kMineOlive{0.22f, 0.24f, 0.16f, 1.0f};
constexpr glm::vec4 kFlame{1.0f, 0.55f, 0.15f, 0.8f};
constexpr glm::vec3 kBarrelSize{0.6f, 1.0f, 0.6f};
constexpr glm::vec3 kCrateSize{0.8f, 0.8f, 0.8f};
constexpr glm::vec3 kPaneSize{2.0f, 1.6f, 0.08f};
constexpr glm::vec3 kMineSize{0.3f, 0.08f, 0.3f};
constexpr glm::vec3 kFireSize{3.0f, 1.5f, 3.0f};
constexpr float kMineTriggerRadius = 0.8f;  // metres around the mine that set it off
constexpr float kFireDamage = 5.0f;         // to the player per tick
// Just past the kerb: characters stand within 3 m of a street's middle, the street is 12 m wide.
constexpr float kPavementEdge = kStreetWidth * 0.5f + 1.2f;
// With a 12 m street this is 6 + 3.5 = 9.5 m from the middle, against 6 + 1.2 = 7.2 m for
// kPavementEdge.
constexpr float kPavementInner = kStreetWidth * 0.5f + 3.5f;

// A point beside street arm `arm` (0 north, 1 east, 2 south, 3 west), `along` metres out from the
// crossing and `across` to its side, at kerb height.
glm::vec3 besideArm(int arm, float along, float across) {
    // The remainder lets callers add up to 3 to a turn without wrapping it: arm 5 is east again.
    // Arms must not be negative, since -2 keeps the remainder -2 and lands in the west case. Only
    // `along` is mirrored on the south and west arms; a positive `across` stays +x beside north
    // and south and +z beside east and west. So arm 2, 28 out and -7.2 across gives (-7.2, 0.15,
    // -28).
    switch (arm % 4) {
        case 0:
            return {across, kKerbHeight, along};
        case 1:
            return {along, kKerbHeight, across};
        case 2:
            return {across, kKerbHeight, -along};
        default:
            return {-along, kKerbHeight, across};
    }
}

// Adds a source that stays silent when its object is enabled. The clip is taken by value and moved
// in; an empty one is accepted, as addMine passes.
AudioSource& quietSource(SceneObject& o, ClipRef clip) {
    AudioSource& source = o.add<AudioSource>();
    source.playOnEnable = false;
    source.spatialBlend = 1.0f;
    source.minDistance = 5.0f;
    source.setClip(std::move(clip));
    return source;
}

void addBarrel(Scene& scene, SceneObject& hazards, int k, glm::vec3 base) {
    SceneObject& barrel = addSolid(scene, hazards, "Barrel " + std::to_string(k), base, kBarrelSize,
                                   {kBarrelRed, tag::kMetal, MeshKind::Cylinder});
    barrel.setLayer(layer::kWorld);
    ExplosiveObject& explosive = barrel.add<ExplosiveObject>();
    // The component is handed its source explicitly, so a barrel built without this line would
    // have no source set here.
    explosive.aSource = quietSource(barrel, impactSounds().blast);
}

// The look colours the whole object and `shards` the particles, so callers pass the same palette
// colour twice to make the pieces match.
void addBreakable(Scene& scene, SceneObject& hazards, std::string name, glm::vec3 base, glm::vec3 size,
                  const ShapeLook& look, ClipRef sound, glm::vec4 shards) {
    SceneObject& o = addSolid(scene, hazards, std::move(name), base, size, look);
    o.setLayer(layer::kWorld);
    ParticleSystem& burst = o.add<ParticleSystem>();
    burst.emissionRate = 24.0f;
    burst.startLifetime = 1.2f;
    burst.startSpeed = 3.0f;
    burst.startSize = 0.06f;
    burst.spreadAngle = 80.0f;
    burst.gravityModifier = 1.0f;
    burst.startColor = shards;
    quietSource(o, std::move(sound));
    o.add<BreakableObject>();
}

void addMine(Scene& scene, SceneObject& hazards, int k, glm::vec3 base) {
    SceneObject& body = addSolid(scene, hazards, "Mine " + std::to_string(k), base, kMineSize,
                                 {kMineOlive, tag::kMetal, MeshKind::Cylinder});
    body.setLayer(layer::kWorld);
    // This source gets no clip, because the mine's two sounds are set on MineExplosion below.
    quietSource(body, {});
    MineExplosion& mine = body.add<MineExplosion>();
    mine.explosionFX = impactSounds().blast;
    mine.beepFx = impactSounds().bullets(ImpactSurface::Metal).front();
    // The trigger child keeps its size in metres under the mine's scale.
    SceneObject& volume = scene.create("Radius", &body);
    // Cancels the parent's scale axis by axis: 0.3 * 3.33 and 0.08 * 12.5 both give 1. Without it
    // the radius below would be measured in the flattened units of the mine's body.
    volume.transform.setLocalScale(1.0f / kMineSize);
    SphereCollider& sphere = volume.add<SphereCollider>();
    sphere.setRadius(kMineTriggerRadius);
    sphere.setTrigger(true);
    // A mine carries two MineExplosion components, one on the body with the sounds and one here,
    // marked as the radius trigger.
    volume.add<MineExplosion>().isRadiusCollider = true;
}

void addFire(Scene& scene, SceneObject& hazards, glm::vec3 base) {
    SceneObject& fire = addGroup(scene, hazards, "Fire", base + glm::vec3(0.0f, kFireSize.y * 0.5f, 0.0f));
    BoxCollider& volume = fire.add<BoxCollider>();
    volume.setSize(kFireSize);
    volume.setTrigger(true);
    fire.add<DamageZone>().damage = kFireDamage;
    ParticleSystem& flames = fire.add<ParticleSystem>();
    flames.playOnEnable = true;
    flames.emissionRate = 40.0f;
    flames.startLifetime = 0.8f;
    flames.startSpeed = 1.5f;
    flames.startSize = 0.5f;
    flames.spreadAngle = 30.0f;
    flames.startColor = kFlame;
    flames.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
}

}  // namespace

void buildDistrictHazards(Scene& scene, SceneObject& district, int section) {
    SceneObject& hazards = addGroup(scene, district, kHazardsName);
    // Each district turns the layout by its number, so no two neighbours look alike; the southern
    // arm, where the player starts, only ever holds things within 35 m of the crossing.
    const int turn = section % 4;
    // In section 5 the turn is 1, so barrel 1 stands beside the east arm at (14, 0.15, 7.2) and
    // barrel 2, on the opposite arm 3, at (-28, 0.15, -7.2).
    addBarrel(scene, hazards, 1, besideArm(turn, 14.0f, kPavementEdge));
    addBarrel(scene, hazards, 2, besideArm(turn + 2, 28.0f, -kPavementEdge));
    // Each crate's centre is 1.5 m along the arm from a barrel's, which leaves 1.5 - 0.3 - 0.4 =
    // 0.8 m between their sides when measured along the arm.
    addBreakable(scene, hazards, "Crate 1", besideArm(turn, 15.5f, kPavementEdge + 0.4f), kCrateSize,
                 {palette::kWood, tag::kWood}, impactSounds().strikes(ImpactSurface::Wood).front(),
                 palette::kWood);
    addBreakable(scene, hazards, "Crate 2", besideArm(turn + 2, 26.5f, -kPavementEdge), kCrateSize,
                 {palette::kWood, tag::kWood}, impactSounds().strikes(ImpactSurface::Wood).front(),
                 palette::kWood);
    addBreakable(scene, hazards, "Glass 1", besideArm(turn + 1, 22.0f, kPavementInner), kPaneSize,
                 {palette::kGlass, tag::kGlass}, impactSounds().bullets(ImpactSurface::Glass).front(),
                 palette::kGlass);

    if (std::find(kHazardMissions.begin(), kHazardMissions.end(), section) == kHazardMissions.end()) return;
    // The mines lie 30, 32.5 and 35 m out, on the same arm as the pane but across the street from
    // it. In section 5 that is the southern arm, so 35 m is the farthest anything reaches there.
    for (int k = 0; k < 3; ++k)
        addMine(scene, hazards, k + 1,
                besideArm(turn + 1, 30.0f + 2.5f * static_cast<float>(k), -kPavementInner));
    addFire(scene, hazards, besideArm(turn + 3, 20.0f, kPavementInner + 1.0f));
}

}  // namespace precinct
