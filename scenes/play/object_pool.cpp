#include "scenes/play/object_pool.h"

#include <string>

#include "common/layers.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene.h"
#include "scenes/play/impact_sounds.h"
#include "weapons/fade_out_decals.h"
#include "weapons/grenade_object.h"
#include "world/explosive_object.h"
#include "world/play_audio_at_pos.h"
#include "world/qor_object_pool.h"
#include "world/temp_audio_timer.h"

namespace precinct {
namespace {

constexpr float kGrenadeRadius = 0.05f;
constexpr float kGrenadeMass = 0.4f;
constexpr glm::vec4 kGrenadeOlive{0.25f, 0.3f, 0.18f, 1.0f};
// A blast is heard at full volume within 5 m and across the whole map.
constexpr float kBlastMinDistance = 5.0f;
constexpr float kBlastMaxDistance = 500.0f;

// A decal kind: its mesh and the size of the mark in metres (across, along). Melee cuts are long
// and thin; glass cracks reach further than a hole in stone.
struct DecalKind {
    std::string_view mesh;
    glm::vec2 size;
    int count;
};

constexpr std::array<DecalKind, kDecalKindCount> kDecalKinds{{
    {kStoneMarkMesh, {0.1f, 0.1f}, kBulletMarkCount},
    {kMetalMarkMesh, {0.08f, 0.08f}, kBulletMarkCount},
    {kWoodMarkMesh, {0.09f, 0.09f}, kBulletMarkCount},
    {kGlassMarkMesh, {0.18f, 0.18f}, kBulletMarkCount},
    {kDirtMarkMesh, {0.12f, 0.12f}, kBulletMarkCount},
    {kDirtMarkMesh, {0.03f, 0.25f}, kMeleeMarkCount},
    {kMetalMarkMesh, {0.02f, 0.2f}, kMeleeMarkCount},
    {kWoodMarkMesh, {0.03f, 0.22f}, kMeleeMarkCount},
}};

SceneObject& buildSoundEmitter(Scene& scene) {
    SceneObject& emitter = scene.create(kSoundEmitterName);
    AudioSource& source = emitter.add<AudioSource>();
    source.playOnEnable = false;  // PlayClipAt plays it once it has set the clip
    emitter.add<TempAudioTimer>().aSource = source;
    return emitter;
}

SceneObject& buildGrenade(Scene& scene) {
    SceneObject& grenade = scene.create(kGrenadeName);
    grenade.setLayer(layer::kWorld);
    grenade.transform.setLocalScale(glm::vec3(2.0f * kGrenadeRadius));
    MeshRenderer& mesh = grenade.add<MeshRenderer>();
    mesh.mesh = MeshKind::Sphere;
    mesh.dynamic = true;
    mesh.material().color = kGrenadeOlive;
    grenade.add<RigidBody>().setMass(kGrenadeMass);
    grenade.add<SphereCollider>().setRadius(0.5f);  // the unit sphere, scaled with the object
    AudioSource& blast = grenade.add<AudioSource>();
    blast.playOnEnable = false;
    blast.setClip(impactSounds().blast);
    blast.spatialBlend = 1.0f;
    blast.minDistance = kBlastMinDistance;
    blast.maxDistance = kBlastMaxDistance;
    ExplosiveObject& explosive = grenade.add<ExplosiveObject>();
    explosive.objectPoolIndex = kGrenadePoolIndex;
    explosive.aSource = blast;
    grenade.add<GrenadeObject>();
    return grenade;
}

// A decal's root, which the weapon effects parent to the struck object, over the mark itself: the
// renderer and the fade, on the root's first child.
Template decalTemplate(int index) {
    const DecalKind& kind = kDecalKinds[static_cast<std::size_t>(index - kStoneMarkPoolIndex)];
    const char* name = kDecalNames[static_cast<std::size_t>(index - kStoneMarkPoolIndex)];
    return {name, [kind, name](Scene& scene) -> SceneObject& {
                SceneObject& root = scene.create(name);
                SceneObject& mark = scene.create("Mark", &root);
                mark.transform.setLocalScale({kind.size.x, 1.0f, kind.size.y});
                MeshRenderer& renderer = mark.add<MeshRenderer>();
                renderer.mesh = MeshKind::Custom;
                renderer.customMesh = std::string(kind.mesh);
                renderer.dynamic = true;
                mark.add<FadeOutDecals>();
                return root;
            }};
}

}  // namespace

QorObjectPool& buildObjectPool(Scene& scene) {
    QorObjectPool& pool = scene.create(kObjectPoolName).add<QorObjectPool>();
    pool.objRegistry.resize(kPoolEntryCount);
    MultiDimensionalPool& sounds = pool.objRegistry[PlayAudioAtPos::kEmitterPoolIndex];
    sounds.poolTemplate = Template{kSoundEmitterName, buildSoundEmitter};
    sounds.poolSize = kSoundEmitterCount;

    MultiDimensionalPool& grenades = pool.objRegistry[kGrenadePoolIndex];
    grenades.poolTemplate = Template{kGrenadeName, buildGrenade};
    grenades.poolSize = kGrenadeCount;
    grenades.ignorePlayerCollision = true;

    for (int index = kStoneMarkPoolIndex; index < kPoolEntryCount; ++index) {
        MultiDimensionalPool& marks = pool.objRegistry[static_cast<std::size_t>(index)];
        marks.poolTemplate = decalTemplate(index);
        marks.poolSize = kDecalKinds[static_cast<std::size_t>(index - kStoneMarkPoolIndex)].count;
    }
    return pool;
}

}  // namespace precinct
