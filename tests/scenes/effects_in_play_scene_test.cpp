// The play scene's weapon effects as the missions have them: the grenades and decals in the object
// pool, the effect objects and sounds the effects are given, and a shot into the city.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/gl/procedural_art.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "scenes/play/object_pool.h"
#include "weapons/fade_out_decals.h"
#include "weapons/grenade_object.h"
#include "weapons/weapon_effects.h"
#include "world/explosive_object.h"
#include "world/qor_object_pool.h"

namespace precinct::testing {
namespace {

// Each test gets its own mission 1, already begun and with the instructions out of the way, so the
// components have started and the pool is filled. The two pointers below are looked up once here;
// null checks are left to the tests, because a fatal gtest assertion can't be used in a
// constructor.
class EffectsInPlaySceneTest : public PlaySceneTest {
protected:
    // The mission has to be started before the lookups: both pointers are taken from the play
    // scene that is running at that moment.
    EffectsInPlaySceneTest() {
        startMissionAndDismissInstructions(1);
        pool = QorObjectPool::instance.get();
        effects = engine.scene().findFirst<WeaponEffects>(true);
    }
    // The index is used as given, with no range check. A negative id would become a huge unsigned
    // subscript, so callers pass only the pool constants or ids that the effects component holds.
    const MultiDimensionalPool& entry(int index) {
        return pool->objRegistry[static_cast<std::size_t>(index)];
    }

    QorObjectPool* pool = nullptr;
    WeaponEffects* effects = nullptr;
};

// Walks all the grenade copies in the pool and checks what a throw relies on. Nothing has been
// thrown yet, so each copy must still be inactive.
TEST_F(EffectsInPlaySceneTest, ThePoolHoldsTheGrenadesThatNeverTouchThePlayersBody) {
    ASSERT_NE(pool, nullptr);
    const MultiDimensionalPool& grenades = entry(kGrenadePoolIndex);
    ASSERT_EQ(grenades.pooledObjs.size(), static_cast<std::size_t>(kGrenadeCount));
    const CapsuleCollider* body = pool->FPSWalkerCapsule.get();
    ASSERT_NE(body, nullptr);
    const PhysicsWorld* physics = PhysicsWorld::of(engine);
    for (const ObjectHandle& copy : grenades.pooledObjs) {
        EXPECT_FALSE(copy->activeSelf());
        const MeshRenderer* mesh = copy->get<MeshRenderer>();
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->dynamic);
        EXPECT_NE(copy->get<RigidBody>(), nullptr);
        const Collider* collider = copy->get<Collider>();
        ASSERT_NE(collider, nullptr);
        // Ignoring is set for a pair of colliders, so one grenade that passes through the player's
        // capsule says nothing about the next; every copy is asked about separately.
        EXPECT_TRUE(physics->collisionIgnored(*collider, *body));
        const GrenadeObject* grenade = copy->get<GrenadeObject>();
        ASSERT_NE(grenade, nullptr);
        const ExplosiveObject* explosive = grenade->ExplosiveObjectComponent.get();
        ASSERT_NE(explosive, nullptr);
        EXPECT_EQ(explosive->objectPoolIndex, kGrenadePoolIndex) << "recycled, never destroyed";
        ASSERT_TRUE(explosive->aSource);
        EXPECT_TRUE(explosive->aSource->clip());
        // Compared by address: a grenade must report to the same effects component the fixture
        // found, not merely to one of the same type.
        EXPECT_EQ(explosive->WeaponEffectsComponent.get(), effects);
    }
}

// Which mark each of the effects' decal lists leads to, and how many of it the pool keeps.
struct DecalEntryCase {
    const char* list;
    // A pointer to member, so the table can name a list before any WeaponEffects exists. The test
    // applies it to the live component with `effects->*c.ids`.
    std::vector<int> WeaponEffects::*ids;
    std::string_view mesh;
    // The exact size of the pool entry, not a minimum.
    int copies;
};

// Dirt, metal and wood appear twice: the melee lists lead to the same mesh as the bullet lists,
// but to entries with their own number of copies.
const DecalEntryCase kDecalEntries[] = {
    {"stoneMarksID", &WeaponEffects::stoneMarksID, kStoneMarkMesh, kBulletMarkCount},
    {"metalMarksID", &WeaponEffects::metalMarksID, kMetalMarkMesh, kBulletMarkCount},
    {"woodMarksID", &WeaponEffects::woodMarksID, kWoodMarkMesh, kBulletMarkCount},
    {"glassMarksID", &WeaponEffects::glassMarksID, kGlassMarkMesh, kBulletMarkCount},
    {"dirtMarksID", &WeaponEffects::dirtMarksID, kDirtMarkMesh, kBulletMarkCount},
    {"dirtMarksMeleeID", &WeaponEffects::dirtMarksMeleeID, kDirtMarkMesh, kMeleeMarkCount},
    {"metalMarksMeleeID", &WeaponEffects::metalMarksMeleeID, kMetalMarkMesh, kMeleeMarkCount},
    {"woodMarksMeleeID", &WeaponEffects::woodMarksMeleeID, kWoodMarkMesh, kMeleeMarkCount},
};

// Follows each list the way a hit does: from the list to an id, from the id to a pool entry, and
// from there to every copy's mark.
TEST_F(EffectsInPlaySceneTest, EveryDecalListNamesPoolEntriesOfItsSurfacesMark) {
    ASSERT_NE(effects, nullptr);
    for (const DecalEntryCase& c : kDecalEntries) {
        SCOPED_TRACE(c.list);
        const std::vector<int>& ids = effects->*c.ids;
        // An empty list would skip the loop below and pass with nothing checked.
        ASSERT_FALSE(ids.empty());
        for (int id : ids) {
            const MultiDimensionalPool& marks = entry(id);
            ASSERT_EQ(marks.pooledObjs.size(), static_cast<std::size_t>(c.copies));
            for (const ObjectHandle& root : marks.pooledObjs) {
                // The pooled object is only a root; the visible mark is its first child. The root
                // is what gets attached to the surface that was hit, as the street test below
                // shows.
                const SceneObject* mark = root->child(0);
                ASSERT_NE(mark, nullptr);
                EXPECT_NE(mark->get<FadeOutDecals>(), nullptr);
                const MeshRenderer* renderer = mark->get<MeshRenderer>();
                ASSERT_NE(renderer, nullptr);
                EXPECT_EQ(renderer->mesh, MeshKind::Custom);
                EXPECT_EQ(renderer->customMesh, c.mesh);
                EXPECT_TRUE(renderer->dynamic);
            }
        }
    }
}

// Handles are tested before they are followed, so an effect or clip that was never assigned ends
// the test with a failure instead of a null access.
TEST_F(EffectsInPlaySceneTest, EverySurfaceHasItsEffectObjectAndSounds) {
    ASSERT_NE(effects, nullptr);
    for (const ObjectHandle* effect :
         {&effects->dirtImpact, &effects->metalImpact, &effects->woodImpact, &effects->waterImpact,
          &effects->glassImpact, &effects->fleshImpact, &effects->stoneImpact, &effects->explosion}) {
        ASSERT_TRUE(*effect);
        // The particle systems may sit anywhere below the effect object, so the whole subtree is
        // gathered and one system is enough.
        std::vector<ParticleSystem*> systems;
        (*effect)->getAllInChildren(systems, true);
        EXPECT_FALSE(systems.empty()) << (*effect)->name;
    }
    EXPECT_TRUE(effects->playerTracerParticles);
    EXPECT_TRUE(effects->npcTracerParticles);
    EXPECT_TRUE(effects->bubbleParticles);
    // Every list a surface plays from holds a sound, first entry included.
    for (const std::vector<ClipRef>* list :
         {&effects->defaultImpactSounds, &effects->metalImpactSounds, &effects->woodImpactSounds,
          &effects->waterImpactSounds, &effects->glassImpactSounds, &effects->fleshImpactSounds,
          &effects->stoneImpactSounds, &effects->defaultImpactSoundsMelee, &effects->metalImpactSoundsMelee,
          &effects->woodImpactSoundsMelee, &effects->fleshImpactSoundsMelee,
          &effects->stoneImpactSoundsMelee}) {
        ASSERT_FALSE(list->empty());
        for (const ClipRef& clip : *list) {
            ASSERT_TRUE(clip);
            // A clip that exists can still be silent, so both its length and its sample data are
            // checked.
            EXPECT_GT(clip->length(), 0.0f);
            EXPECT_FALSE(clip->samples().empty()) << clip->name();
        }
    }
}

// Fires by hand: a ray finds the street, then its hit is passed to the two calls that show an
// impact and leave a mark.
TEST_F(EffectsInPlaySceneTest, AShotAtTheStreetLeavesAMarkThereAndPlaysAnImpact) {
    ASSERT_NE(effects, nullptr);
    const Camera* camera = mainCamera(engine.scene());
    ASSERT_NE(camera, nullptr);
    Hit hit;
    const glm::vec3 eye = camera->transform().position();
    // The ray starts 1.5 along world +Z from the eye and drifts 0.3 forward for each unit it
    // drops. From an eye 1.8 above level ground it lands 1.5 + 0.54 = 2.04 ahead.
    ASSERT_TRUE(PhysicsWorld::of(engine)->raycast(eye + glm::vec3(0, 0, 1.5f), {0, -1, 0.3f}, hit, 50.0f));
    SceneObject* street = hit.object();
    ASSERT_NE(street, nullptr);

    // Starting the mission may have logged sounds already, so only the difference counts: the two
    // calls together must add exactly one.
    const std::size_t sounds = engine.events().count("sound");
    effects->ImpactEffects(hit.collider.get(), hit.point, false, false, hit.normal);
    effects->BulletMarks(hit, false);
    EXPECT_EQ(engine.events().count("sound"), sounds + 1);
    EXPECT_TRUE(effects->impactObj->activeInHierarchy());
    // Read after BulletMarks, so that it names the pool entry this shot's mark came from.
    const MultiDimensionalPool& marks = entry(effects->markObjID);
    int onStreet = 0;
    // A copy counts when it is both active and a child of the street; the comparison adds 1 or 0.
    // Unused copies are inactive, so one shot must give a total of exactly 1.
    for (const ObjectHandle& root : marks.pooledObjs)
        onStreet += root->activeSelf() && root->parent() == street;
    EXPECT_EQ(onStreet, 1) << "tag " << street->tag;
}

}  // namespace
}  // namespace precinct::testing
