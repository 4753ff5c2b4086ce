/*
 * Checks what hits, shots and explosions leave behind: a particle burst with a sound, a pooled
 * decal, a tracer or bubble trail, a blast. Most tests set up a tagged surface, take a hit from
 * shoot() and hand it to impact() for burst and sound or to BulletMarks for the decal; these are
 * separate steps, and neither does the other's work. Tables tie surface tags to the expected
 * effect, sounds and pool entry. Random choices are checked by range, by membership in a list or
 * by repeated draws, and one test reseeds the generator to compare two runs.
 */
#include "weapons/weapon_effects.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>
#include <glm/gtx/norm.hpp>

#include "common/angles.h"
#include "common/layers.h"
#include "common/tags.h"
#include "effects_fixture.h"
#include "platform/render/particle_system.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"
#include "weapons/fade_out_decals.h"

namespace precinct::testing {
namespace {

using SoundList = std::vector<ClipRef> WeaponEffects::*;

constexpr glm::vec3 kFacing{0, 0, -1};  // the test surface's normal, towards the player

// Which clip plays is random, so a sound counts as right when it is any one of the surface's list.
bool contains(const std::vector<ClipRef>& list, const ClipRef& clip) {
    return std::find(list.begin(), list.end(), clip) != list.end();
}

std::vector<ParticleSystem*> systemsOf(const SceneObject& effect) {
    std::vector<ParticleSystem*> systems;
    effect.getAllInChildren(systems, true);
    return systems;
}

int burstOf(const ParticleSystem& p) {
    // The emission rate is read as the number of particles one hit emits. Rounding keeps a float
    // such as 11.9999 from being cut down to 11.
    return static_cast<int>(std::lround(p.emissionRate));
}

// The newest `n` particles of a system, oldest first.
std::vector<Particle> newest(const ParticleSystem& p, int n) {
    // The buffer starts at full capacity so any system fits, and is then cut to the number of live
    // particles that getParticles reports.
    std::vector<Particle> all(ParticleSystem::kCapacity);
    all.resize(static_cast<std::size_t>(p.getParticles(all)));
    // The minimum keeps the range inside the vector: asking for 20 when 12 are alive returns those
    // 12, where stepping back 20 would start before the beginning.
    return {all.end() - std::min<std::ptrdiff_t>(n, static_cast<std::ptrdiff_t>(all.size())), all.end()};
}

bool alongNormal(glm::vec3 v, glm::vec3 n) {
    // The cross product vanishes for parallel and for opposite vectors, so the dot product has to
    // settle the direction. The tolerance grows with length, to 0.002 for a speed of 20, and a
    // zero vector fails because its dot product is not above zero.
    return glm::length(glm::cross(v, n)) < 1e-4f * std::max(glm::length(v), 1.0f) && glm::dot(v, n) > 0;
}

// ---------------------------------------------------------------- the surface table

struct SurfaceCase {
    const char* tag;
    // Effect and sound lists are pointers to members, so the static table can name a field and
    // each test applies it to its own live effects object.
    ObjectHandle WeaponEffects::*effect;
    SoundList gun;
    SoundList melee;
    bool pushed;  // particles fly along the normal at drawn speeds
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
    *os << c.tag;
}

// Glass and Water share one sound list between guns and melee. Dirt takes its sounds from the
// default lists, yet has its own effect and pushes its particles, so it is not the same as an
// unknown tag.
const SurfaceCase kSurfaceCases[] = {
    {"Glass", &WeaponEffects::glassImpact, &WeaponEffects::glassImpactSounds,
     &WeaponEffects::glassImpactSounds, false},
    {"Wood", &WeaponEffects::woodImpact, &WeaponEffects::woodImpactSounds,
     &WeaponEffects::woodImpactSoundsMelee, true},
    {"Stone", &WeaponEffects::stoneImpact, &WeaponEffects::stoneImpactSounds,
     &WeaponEffects::stoneImpactSoundsMelee, true},
    {"Metal", &WeaponEffects::metalImpact, &WeaponEffects::metalImpactSounds,
     &WeaponEffects::metalImpactSoundsMelee, true},
    {"Flesh", &WeaponEffects::fleshImpact, &WeaponEffects::fleshImpactSounds,
     &WeaponEffects::fleshImpactSoundsMelee, false},
    {"Water", &WeaponEffects::waterImpact, &WeaponEffects::waterImpactSounds,
     &WeaponEffects::waterImpactSounds, false},
    {"Dirt", &WeaponEffects::dirtImpact, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee, true},
    // Every other tag is the default surface: the metal effect, the default sounds, nothing pushed.
    {"Untagged", &WeaponEffects::metalImpact, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee, false},
    {"Grass", &WeaponEffects::metalImpact, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee, false},
};

class SurfaceTableTest : public EffectsTest, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTableTest, AGunHitShowsTheSurfacesEffectAtTheHitAndPlaysOneOfItsGunSounds) {
    const SurfaceCase& c = GetParam();
    surface(c.tag);
    const Hit hit = shoot();
    ASSERT_TRUE(hit.collider);
    impact(hit);

    SceneObject* effect = ((*effects).*c.effect).get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effects->impactObj, effect);
    EXPECT_TRUE(effect->activeInHierarchy());
    EXPECT_EQ(effect->transform.position(), hit.point);
    for (const ParticleSystem* p : systemsOf(*effect)) {
        ASSERT_GT(burstOf(*p), 0) << p->object().name;
        // The count equals one burst only because this is the first hit on a fresh effect; a
        // second hit while those particles live would add to it.
        EXPECT_EQ(p->particleCount(), burstOf(*p)) << p->object().name;
    }
    EXPECT_TRUE(contains((*effects).*c.gun, effects->hitSound));
    ASSERT_NE(lastEmitter(), nullptr);
    EXPECT_EQ(lastEmitter()->clip(), effects->hitSound);
    EXPECT_EQ(lastEmitter()->object().transform.position(), hit.point);
    EXPECT_EQ(lastSoundName(), effects->hitSound->name());
}

TEST_P(SurfaceTableTest, AMeleeHitPlaysOneOfTheSurfacesMeleeSounds) {
    const SurfaceCase& c = GetParam();
    surface(c.tag);
    // The second argument marks a character's attack and the third a melee hit.
    impact(shoot(), false, true);
    EXPECT_TRUE(contains((*effects).*c.melee, effects->hitSound));
    EXPECT_EQ(lastSoundName(), effects->hitSound->name());
}

TEST_P(SurfaceTableTest, PushedSurfacesSendTheirParticlesAlongTheNormalAtDrawnSpeeds) {
    const SurfaceCase& c = GetParam();
    surface(c.tag);
    impact(shoot());
    EXPECT_EQ(effects->rotateParticle, c.pushed);
    for (const ParticleSystem* p : systemsOf(*((*effects).*c.effect))) {
        const std::vector<Particle> burst = newest(*p, burstOf(*p));
        for (const Particle& particle : burst) {
            const float speed = glm::length(particle.velocity);
            if (c.pushed) {
                // Half drawn in 1.25..1.75 times the start speed, half in 0.1..1 times.
                EXPECT_TRUE(alongNormal(particle.velocity, kFacing)) << p->object().name;
                EXPECT_GE(speed, 0.1f * p->startSpeed - 1e-4f);
                EXPECT_LE(speed, 1.75f * p->startSpeed + 1e-4f);
                // Rejects the gap between the two halves of the burst. With a start speed of 4,
                // particles may fly at 0.4 to 4 or at 5 to 7, but not in between.
                EXPECT_FALSE(speed > p->startSpeed + 1e-4f && speed < 1.25f * p->startSpeed - 1e-4f);
            } else {
                // As emitted: the start speed, within the system's cone about the normal.
                EXPECT_NEAR(speed, p->startSpeed, 1e-3f * p->startSpeed);
                // Particles that are not pushed keep their random direction, so only the angle to
                // the normal is bounded, with a tenth of a degree for rounding.
                EXPECT_LE(angleBetween(particle.velocity, kFacing), p->spreadAngle + 0.1f);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, SurfaceTableTest, ::testing::ValuesIn(kSurfaceCases),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(EffectsTest, AHitWithNoColliderIsTheDefaultSurface) {
    // Without a collider there is no tag to read, so the hit has to fall back to the default
    // surface and still show its effect at the given point.
    effects->ImpactEffects(nullptr, {1, 2, 3}, false, false, {0, 1, 0});
    EXPECT_EQ(effects->impactObj, effects->metalImpact);
    EXPECT_TRUE(contains(effects->defaultImpactSounds, effects->hitSound));
    EXPECT_EQ(effects->metalImpact->transform.position(), glm::vec3(1, 2, 3));
}

TEST_F(EffectsTest, ImpactSoundsAreFullyPositionalFromThreeToFiveHundredMetres) {
    surface("Stone");
    impact(shoot());
    const AudioSource* source = lastEmitter();
    ASSERT_NE(source, nullptr);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    EXPECT_FLOAT_EQ(source->minDistance, 3.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 500.0f);
}

TEST_F(EffectsTest, ManyHitsPickAmongEveryClipOfTheList) {
    surface("Metal");
    const Hit hit = shoot();
    std::set<const AudioClip*> heard;
    // Sixty draws make a missed clip very unlikely. With four equally likely clips, one given clip
    // stays unheard with a chance of 0.75 to the power 60, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) {
        impact(hit);
        heard.insert(effects->hitSound.get());
    }
    EXPECT_EQ(heard.size(), effects->metalImpactSounds.size());
}

// ---------------------------------------------------------------- volumes

struct VolumeCase {
    const char* name;
    int projectileCount;
    bool semiAuto;
    bool meleeActive;
    bool npcAttack;
    float volume;
};

void PrintTo(const VolumeCase& c, std::ostream* os) {
    *os << c.name;
}

// The rule in order: a character's shot 1; a melee strike 1; several pellets 0.2; semi-automatic
// 1; otherwise (automatic fire) 0.8.
const VolumeCase kVolumeCases[] = {
    {"ShotgunPellets", 8, false, false, false, 0.2f}, {"SemiAutomaticPellets", 8, true, false, false, 0.2f},
    {"TwoPellets", 2, false, false, false, 0.2f},     {"AutomaticFire", 1, false, false, false, 0.8f},
    {"SemiAutomatic", 1, true, false, false, 1.0f},   {"MeleeStrike", 8, false, true, false, 1.0f},
    {"NpcShot", 8, false, false, true, 1.0f},         {"NpcShotAutomatic", 1, false, false, true, 1.0f},
};

// Several rows meet more than one condition, which pins down the order of the rule. NpcShot has 8
// pellets yet expects 1, so the character test must come before the pellet test;
// SemiAutomaticPellets expects 0.2, so pellets come before semi-automatic.
class ImpactVolumeTest : public EffectsTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(ImpactVolumeTest, TheImpactPlaysAtTheWeaponsVolume) {
    const VolumeCase& c = GetParam();
    weapon().projectileCount = c.projectileCount;
    weapon().semiAuto = c.semiAuto;
    // The melee volume follows this flag on the weapon, not the melee argument of the impact call,
    // which this test leaves out.
    weapon().meleeActive = c.meleeActive;
    surface("Wood");
    impact(shoot(), c.npcAttack);
    // Checked on the effects object and again on the emitter, since a right value that never
    // reached the source would be heard wrongly.
    EXPECT_FLOAT_EQ(effects->hitVolumeAmt, c.volume);
    ASSERT_NE(lastEmitter(), nullptr);
    EXPECT_FLOAT_EQ(lastEmitter()->volume, c.volume);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ImpactVolumeTest, ::testing::ValuesIn(kVolumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, TheWeaponReadIsTheOneInHandAtTheImpact) {
    surface("Wood");
    WeaponBehavior& first = weapon();
    first.projectileCount = 1;
    first.semiAuto = false;
    impact(shoot());
    EXPECT_EQ(effects->WeaponBehaviorComponent.get(), &first);
    EXPECT_FLOAT_EQ(effects->hitVolumeAmt, 0.8f);

    WeaponBehavior& shotgun = *rig.weapons->weaponOrder[3]->get<WeaponBehavior>();
    shotgun.projectileCount = 8;
    // Swapping the current weapon between two impacts shows that it is looked up at each hit. A
    // weapon remembered from the first one would give 0.8 again instead of 0.2.
    rig.weapons->CurrentWeaponBehaviorComponent = shotgun;
    impact(shoot());
    EXPECT_EQ(effects->WeaponBehaviorComponent.get(), &shotgun);
    EXPECT_FLOAT_EQ(effects->hitVolumeAmt, 0.2f);
}

// ---------------------------------------------------------------- mended: silent surfaces

TEST_F(EffectsTest, ASurfaceWithAnEmptySoundListPlaysNoImpactSound) {
    surface("Wood");
    const Hit hit = shoot();
    effects->ImpactEffects(nullptr, {0, 1, 3}, false, false, kFacing);  // a default hit: hitSound is set
    // A clip left over from an earlier hit has to exist here, or playing it again by mistake would
    // go unnoticed.
    const ClipRef before = effects->hitSound;
    const std::size_t sounds = soundsPlayed();
    // The pool's first entry holds the sound emitters, and its nextActive moves on when a copy is
    // handed out. An unchanged value shows that none was taken.
    const int nextEmitter = pool->objRegistry[0].nextActive;

    // The list is emptied after the default hit, which plays from another list. The wood burst
    // must still appear in full, as a missing sound does not cancel the effect.
    effects->woodImpactSounds.clear();
    impact(hit);
    EXPECT_EQ(soundsPlayed(), sounds) << "replayed " << lastSoundName();
    EXPECT_EQ(pool->objRegistry[0].nextActive, nextEmitter) << "an emitter was taken for nothing";
    EXPECT_EQ(effects->hitSound, before);
    for (const ParticleSystem* p : systemsOf(*effects->woodImpact))
        EXPECT_EQ(p->particleCount(), burstOf(*p));
}

TEST_F(EffectsTest, ASurfaceWhoseFirstSoundIsEmptyPlaysNoImpactSound) {
    surface("Stone");
    const Hit hit = shoot();
    impact(hit);  // a stone sound plays
    const std::size_t sounds = soundsPlayed();
    const int nextEmitter = pool->objRegistry[0].nextActive;

    // An empty first entry silences the whole list, even though usable clips follow it. An empty
    // entry further back silences just the draws that land on it, as the next test shows.
    effects->stoneImpactSounds.insert(effects->stoneImpactSounds.begin(), nullptr);
    impact(hit);
    EXPECT_EQ(soundsPlayed(), sounds);
    EXPECT_EQ(pool->objRegistry[0].nextActive, nextEmitter);
}

TEST_F(EffectsTest, AnEmptyEntryDrawnFromTheListPlaysNothing) {
    surface("Glass");
    effects->glassImpactSounds = {effects->glassImpactSounds.front(), nullptr};
    const Hit hit = shoot();
    // Half the draws should land on the empty entry, so 40 tries are all but sure to reach the
    // check below.
    for (int i = 0; i < 40; ++i) {
        const int nextEmitter = pool->objRegistry[0].nextActive;
        impact(hit);
        // After an empty draw hitSound is itself empty, and no emitter may be taken from the pool
        // for it.
        if (!effects->hitSound) {
            EXPECT_EQ(pool->objRegistry[0].nextActive, nextEmitter);
        }
    }
}

// ---------------------------------------------------------------- the decal table

struct DecalCase {
    const char* tag;
    bool melee;
    int entry;  // the pool entry the mark comes from
};

void PrintTo(const DecalCase& c, std::ostream* os) {
    *os << c.tag << (c.melee ? " melee" : " gun");
}

// Glass uses one entry for guns and melee, and a melee hit on Stone borrows the Dirt melee mark.
// Tags without marks of their own, such as Gravel, fall back to Dirt.
const DecalCase kDecalCases[] = {
    {"Dirt", false, kDirtMarkPoolIndex},     {"Dirt", true, kDirtMeleeMarkPoolIndex},
    {"Metal", false, kMetalMarkPoolIndex},   {"Metal", true, kMetalMeleeMarkPoolIndex},
    {"Wood", false, kWoodMarkPoolIndex},     {"Wood", true, kWoodMeleeMarkPoolIndex},
    {"Glass", false, kGlassMarkPoolIndex},   {"Glass", true, kGlassMarkPoolIndex},
    {"Stone", false, kStoneMarkPoolIndex},   {"Stone", true, kDirtMeleeMarkPoolIndex},
    {"Untagged", false, kDirtMarkPoolIndex}, {"Untagged", true, kDirtMeleeMarkPoolIndex},
    {"Gravel", false, kDirtMarkPoolIndex},   {"Gravel", true, kDirtMeleeMarkPoolIndex},
};

class DecalTableTest : public EffectsTest, public ::testing::WithParamInterface<DecalCase> {};

TEST_P(DecalTableTest, AHitLeavesAMarkOfTheSurfacesKindOnTheStruckObject) {
    const DecalCase& c = GetParam();
    SceneObject& struck = surface(c.tag);
    const Hit hit = shoot();
    effects->BulletMarks(hit, c.melee);
    EXPECT_EQ(effects->markObjID, c.entry);
    EXPECT_EQ(decalsInUse(), 1);
    SceneObject& root = lastDecal(c.entry);
    EXPECT_TRUE(root.activeSelf());
    // The decal hangs under the struck object, so it moves along with it.
    EXPECT_EQ(root.parent(), &struck);
    // Lifted off the surface towards the shooter, its face up the normal.
    EXPECT_LT(glm::distance(root.transform.position(), hit.point + hit.normal * 0.025f), 1e-4f);
    // The root carries the place and the parent link, while its first child is the visible mark
    // with its own turn, size and fade component.
    SceneObject& mark = *root.child(0);
    EXPECT_LT(glm::distance(mark.transform.up(), hit.normal), 1e-4f);
    EXPECT_NE(mark.get<FadeOutDecals>(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Tags, DecalTableTest, ::testing::ValuesIn(kDecalCases), [](const auto& info) {
    return std::string(info.param.tag) + (info.param.melee ? "Melee" : "Gun");
});

TEST_F(EffectsTest, AStoneMeleeHitUsesTheDirtMeleeMarks) {
    surface("Stone");
    effects->BulletMarks(shoot(), true);
    EXPECT_EQ(effects->markObjID, effects->dirtMarksMeleeID.front());
    EXPECT_TRUE(lastDecal(kDirtMeleeMarkPoolIndex).activeSelf());
    EXPECT_FALSE(lastDecal(kStoneMarkPoolIndex).activeSelf());
}

TEST_F(EffectsTest, TheMarkIsDrawnFromEveryEntryOfTheList) {
    surface("Metal");
    effects->metalMarksID = {kMetalMarkPoolIndex, kGlassMarkPoolIndex};
    const Hit hit = shoot();
    std::set<int> used;
    // With two entries, 30 draws miss one of them about once in 500 million runs, so both should
    // turn up.
    for (int i = 0; i < 30; ++i) {
        effects->BulletMarks(hit, false);
        used.insert(effects->markObjID);
    }
    EXPECT_EQ(used, (std::set<int>{kMetalMarkPoolIndex, kGlassMarkPoolIndex}));
}

// Mended: an empty list places nothing (there is no entry to draw).
TEST_F(EffectsTest, AnEmptyDecalListPlacesNoDecal) {
    surface("Wood");
    // Set to an entry that a Wood hit would not pick, so finding it unchanged shows that nothing
    // was drawn.
    effects->markObjID = kStoneMarkPoolIndex;
    effects->woodMarksID.clear();
    effects->BulletMarks(shoot(), false);
    EXPECT_EQ(decalsInUse(), 0);
    EXPECT_EQ(effects->markObjID, kStoneMarkPoolIndex);
}

// ---------------------------------------------------------------- where no decal goes

struct RefusalCase {
    const char* name;
    const char* tag;
    int layer;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The first two rows use tags that normally take marks, so the layer alone must refuse them. The
// others sit on layer 0, so there the tag is what refuses.
const RefusalCase kRefusals[] = {
    {"NoDecalsLayer", "Stone", layer::kNoDecals},
    {"CharactersLayer", "Metal", layer::kNpc},
    {"NoHitMark", "NoHitMark", 0},
    {"PickUp", "PickUp", 0},
    {"Flesh", "Flesh", 0},
    {"Usable", "Usable", 0},
    {"Water", "Water", 0},
};

class DecalRefusalTest : public EffectsTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(DecalRefusalTest, TheHitLeavesNoMark) {
    surface(GetParam().tag, GetParam().layer);
    const Hit hit = shoot();
    // Without a real collider the hit would be refused for another reason and the test would prove
    // nothing.
    ASSERT_TRUE(hit.collider);
    effects->BulletMarks(hit, false);
    effects->BulletMarks(hit, true);
    EXPECT_EQ(decalsInUse(), 0);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, DecalRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EffectsTest, ATriggerColliderTakesNoMark) {
    // Stone normally takes a mark, so the trigger is the one reason left for refusing it.
    triggerBox({0, 1.5f, 3.5f}, {4, 3, 1}, "Volume").tag = "Stone";
    const Hit hit = shoot();
    ASSERT_TRUE(hit.collider);
    ASSERT_TRUE(hit.collider->isTrigger());
    effects->BulletMarks(hit, false);
    EXPECT_EQ(decalsInUse(), 0);
}

TEST_F(EffectsTest, AHitWithoutAColliderTakesNoMark) {
    // Point and normal are filled in by hand and the collider stays empty, so there is no object
    // to hang a mark on.
    Hit nothing;
    nothing.point = {0, 1, 5};
    nothing.normal = kFacing;
    effects->BulletMarks(nothing, false);
    EXPECT_EQ(decalsInUse(), 0);
}

TEST_F(EffectsTest, CharactersShotsAndArrowsShowTheImpactAndSoundButLeaveNoMark) {
    surface("Wood");
    const Hit hit = shoot();
    const std::size_t sounds = soundsPlayed();
    // The impact call places no decal whoever fired. Marks come from BulletMarks alone, so a
    // caller that wants none simply leaves that call out.
    impact(hit, true);         // a character's shot
    impact(hit, false, true);  // an arrow strikes as a melee hit
    EXPECT_EQ(soundsPlayed(), sounds + 2);
    EXPECT_TRUE(effects->woodImpact->activeSelf());
    EXPECT_EQ(decalsInUse(), 0);
}

// ---------------------------------------------------------------- attachment and size

// The mark's width and depth in the world: its unit square through its transform.
glm::vec2 worldSize(const SceneObject& mark) {
    // Mapping opposite edge points into the world measures the real size whatever scales lie above
    // the mark. A mark with a local scale of 0.1 under a parent scaled by 2 measures 0.2.
    const Transform& t = mark.transform;
    return {glm::distance(t.transformPoint({0.5f, 0, 0}), t.transformPoint({-0.5f, 0, 0})),
            glm::distance(t.transformPoint({0, 0, 0.5f}), t.transformPoint({0, 0, -0.5f}))};
}

struct ScaledCase {
    const char* name;
    glm::vec3 parentScale;  // (1, 1, 1): the struck object is a root
    glm::vec3 ownScale;
    bool child;
};

void PrintTo(const ScaledCase& c, std::ostream* os) {
    *os << c.name;
}

const ScaledCase kScaledCases[] = {
    {"UnscaledRoot", {1, 1, 1}, {1, 1, 1}, false},
    {"ScaledRoot", {1, 1, 1}, {4, 3, 0.5f}, false},
    {"ScaledChild", {1, 1, 1}, {4, 3, 0.5f}, true},
    {"UnscaledChildOfAScaledParent", {2, 3, 0.5f}, {1, 1, 1}, true},
};

class DecalSizeTest : public EffectsTest, public ::testing::WithParamInterface<ScaledCase> {
protected:
    // A box whose face, whatever the scales, lies at z = 5 facing the player.
    SceneObject& scaledTarget() {
        const ScaledCase& c = GetParam();
        SceneObject* parent = nullptr;
        if (c.child) {
            parent = &scene().create("Shelf");
            parent->transform.setPosition({0, 1.5f, 5.5f});
            parent->transform.setLocalScale(c.parentScale);
        }
        SceneObject& board = scene().create("Board", parent);
        board.tag = "Wood";
        board.transform.setPosition({0, 1.5f, 5.5f});
        board.transform.setLocalScale(c.ownScale);
        const glm::vec3 world = board.transform.lossyScale();
        // Dividing by the world scale cancels it, so the box measures 4 by 3 by 1 in the world. A
        // scale of (4, 3, 0.5) gives a collider size of (1, 1, 2), and a depth of 1 centred at 5.5
        // puts the near face at 5.
        board.add<BoxCollider>().setSize(glm::vec3(4, 3, 1) / world);
        return board;
    }
    glm::vec2 ownSize(int entry) {
        // The fade component keeps the mark's unscaled size. The mark lies flat with its face
        // along y, so width and depth are x and z.
        const glm::vec3 s = lastDecal(entry).child(0)->get<FadeOutDecals>()->markScale;
        return {s.x, s.z};
    }
};

TEST_P(DecalSizeTest, AMeleeMarkKeepsItsOwnSize) {
    SceneObject& board = scaledTarget();
    const Hit hit = shoot();
    ASSERT_EQ(hit.object(), &board);
    effects->BulletMarks(hit, true);
    SceneObject& root = lastDecal(kWoodMeleeMarkPoolIndex);
    ASSERT_EQ(root.parent(), &board);
    const glm::vec2 size = worldSize(*root.child(0));
    const glm::vec2 own = ownSize(kWoodMeleeMarkPoolIndex);
    EXPECT_NEAR(size.x, own.x, 1e-4f);
    EXPECT_NEAR(size.y, own.y, 1e-4f);
}

TEST_P(DecalSizeTest, AGunMarkGrowsOrShrinksByAQuarterAtMostAndStaysSquare) {
    scaledTarget();
    const Hit hit = shoot();
    for (int i = 0; i < 20; ++i) {
        effects->BulletMarks(hit, false);
        const glm::vec2 size = worldSize(*lastDecal(kWoodMarkPoolIndex).child(0));
        const glm::vec2 own = ownSize(kWoodMarkPoolIndex);
        // One factor has to fit both axes, or the mark would look stretched. A mark 0.2 wide may
        // come out between 0.15 and 0.25.
        const float k = size.x / own.x;
        EXPECT_NEAR(size.y / own.y, k, 1e-4f);
        EXPECT_GE(k, 0.75f - 1e-4f);
        EXPECT_LE(k, 1.25f + 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, DecalSizeTest, ::testing::ValuesIn(kScaledCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Mended: a copy reused after sitting on a scaled object starts again from its own size, so a mark
// never drifts in size however often the ring hands it out.
TEST_F(EffectsTest, AMarkReusedFromAScaledObjectKeepsItsOwnSize) {
    SceneObject& shelf = scene().create("Shelf");
    shelf.transform.setPosition({0, 1.5f, 5.5f});
    shelf.transform.setLocalScale({2, 3, 0.5f});
    SceneObject& board = scene().create("Board", &shelf);
    board.tag = "Wood";
    // Together with the shelf the board is scaled by (6, 3, 0.5), so a mark that ignored its
    // parents' scale would be visibly off on each axis.
    board.transform.setLocalScale({3, 1, 1});
    board.add<BoxCollider>().setSize(glm::vec3(4, 3, 1) / board.transform.lossyScale());
    const Hit scaled = shoot();
    ASSERT_EQ(scaled.object(), &board);
    SceneObject& plain = surface("Wood", 0, "Plain");
    // The plain box stands nearer the player than the board, so the second shot stops at it while
    // the first hit still refers to the board.
    plain.transform.setPosition({0, 1.5f, 3.5f});
    frame();
    const Hit unscaled = shoot();
    ASSERT_EQ(unscaled.object(), &plain);

    // The first inner loop leaves all copies on the scaled board and the second hands those same
    // copies out again on the plain box. Three rounds let an error that builds up with each reuse
    // grow past the tolerance.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kDecalCopies; ++i) effects->BulletMarks(scaled, true);
        for (int i = 0; i < kDecalCopies; ++i) {
            effects->BulletMarks(unscaled, true);
            SceneObject& mark = *lastDecal(kWoodMeleeMarkPoolIndex).child(0);
            const glm::vec3 own = mark.get<FadeOutDecals>()->markScale;
            EXPECT_NEAR(worldSize(mark).x, own.x, 1e-4f) << "round " << round;
            EXPECT_NEAR(worldSize(mark).y, own.z, 1e-4f) << "round " << round;
        }
    }
}

// The signed turn of a mark about the normal, from the orientation that only lifts its up onto it.
float turnAboutNormal(const SceneObject& mark, glm::vec3 normal) {
    const glm::quat base = fromToRotation({0, 1, 0}, normal);
    const glm::vec3 from = base * glm::vec3(0, 0, 1);
    const glm::vec3 to = mark.transform.forward();
    // The cross product along the normal gives the sine and the dot product the cosine, so atan2
    // yields a signed angle. A quarter turn has sine 1 and cosine 0 and reads 90; the opposite one
    // reads -90, where an arc cosine alone would give 90 for both.
    return glm::degrees(std::atan2(glm::dot(glm::cross(from, to), normal), glm::dot(from, to)));
}

TEST_F(EffectsTest, GunMarksTurnByWholeDegreesInMinus50To49AndMeleeInMinus70To69) {
    surface("Stone");
    const Hit hit = shoot();
    std::set<int> gunTurns, meleeTurns;
    for (int i = 0; i < 200; ++i) {
        effects->BulletMarks(hit, false);
        const float gun = turnAboutNormal(*lastDecal(kStoneMarkPoolIndex).child(0), hit.normal);
        // Each turn must be a whole number of degrees; the small tolerance absorbs rounding in the
        // quaternions.
        EXPECT_NEAR(gun, std::round(gun), 1e-2f);
        gunTurns.insert(static_cast<int>(std::lround(gun)));
        effects->BulletMarks(hit, true);
        const float melee = turnAboutNormal(*lastDecal(kDirtMeleeMarkPoolIndex).child(0), hit.normal);
        EXPECT_NEAR(melee, std::round(melee), 1e-2f);
        meleeTurns.insert(static_cast<int>(std::lround(melee)));
    }
    EXPECT_GE(*gunTurns.begin(), -50);
    EXPECT_LE(*gunTurns.rbegin(), 49);
    EXPECT_GE(*meleeTurns.begin(), -70);
    EXPECT_LE(*meleeTurns.rbegin(), 69);
    // Twenty of the 140 melee turns lie below -50, so 200 draws are practically certain to reach
    // one.
    EXPECT_LT(*meleeTurns.begin(), -50);  // melee reaches turns a gun mark never takes
    // Two hundred even draws from 100 values show about 87 different ones, so more than 50 leaves
    // a wide margin while still catching a generator stuck on a few angles.
    EXPECT_GT(gunTurns.size(), 50u);
    // Turning about the normal through the hit keeps the mark where it was placed.
    EXPECT_LT(glm::distance(lastDecal(kStoneMarkPoolIndex).child(0)->transform.position(),
                            hit.point + hit.normal * 0.025f),
              1e-4f);
}

TEST_F(EffectsTest, TheRingTakesOverTheOldestMarkWhenEveryCopyIsInUse) {
    surface("Metal");
    const Hit hit = shoot();
    // One mark more than there are copies forces exactly one takeover, while the number in use
    // stays at the ring's size.
    for (int i = 0; i < kDecalCopies + 1; ++i) effects->BulletMarks(hit, false);
    EXPECT_EQ(decalsInUse(), kDecalCopies);
    EXPECT_EQ(pool->stats.takenOver, 1u);
}

TEST_F(EffectsTest, AMarkOnAnObjectThatIsDestroyedGoesBackToThePool) {
    SceneObject& crate = surface("Wood", 0, "Crate");
    effects->BulletMarks(shoot(), false);
    ASSERT_EQ(decalsInUse(), 1);
    scene().destroy(crate);
    // The mark is a child of the crate and must not be lost with it. After this frame its root
    // hangs under the pool object again, ready to be handed out.
    frame();
    EXPECT_EQ(decalsInUse(), 0);
    EXPECT_EQ(lastDecal(kWoodMarkPoolIndex).parent(), &pool->object());
}

// ---------------------------------------------------------------- tracers

TEST_F(EffectsTest, APlayersShotTrailsThePlayersTracerAlongTheShot) {
    const glm::vec3 from{1, 1.5f, 0};
    const glm::vec3 along = glm::normalize(glm::vec3(0.2f, 0, 1));
    // The arguments are direction, start point, tracer distance, bubble distance and whether the
    // player fired. The tracer starts 2 units ahead of the start point, and the 0.5 matters only
    // under water.
    effects->BulletTracers(along, from, 2.0f, 0.5f, true);
    ParticleSystem& tracer = *effects->playerTracerParticles;
    EXPECT_EQ(effects->tracerParticles.get(), &tracer);
    EXPECT_LT(glm::distance(tracer.transform().position(), from + along * 2.0f), 1e-5f);
    ASSERT_EQ(tracer.particleCount(), burstOf(tracer));
    EXPECT_LT(glm::distance(newest(tracer, 1).front().velocity, along * tracer.startSpeed), 1e-3f);
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 0);
}

TEST_F(EffectsTest, ACharactersShotAndAThirdPersonShotTrailTheCharactersTracer) {
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1.0f, 0.5f, false);
    EXPECT_EQ(effects->tracerParticles, effects->npcTracerParticles);
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 1);

    // The weapon is given the rig's look first, so that the third-person flag set on the next line
    // belongs to the look this weapon holds.
    weapon().MouseLookComponent = rig.look;
    rig.look->thirdPerson = true;
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1.0f, 0.5f, true);
    EXPECT_EQ(effects->tracerParticles, effects->npcTracerParticles);
    // One particle is left from the first shot and this one adds another; no frame runs between
    // them, so neither has expired.
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 2);
    EXPECT_EQ(effects->playerTracerParticles->particleCount(), 0);
}

TEST_F(EffectsTest, UnderWaterAShotTrailsBubblesBehindTheMuzzle) {
    // Holding the breath is what counts as being under water here: it swaps the tracer for
    // bubbles, placed behind the start point and not ahead of it.
    rig.walker->holdingBreath = true;
    const glm::vec3 from{0, 1, 0};
    const glm::vec3 along = glm::normalize(glm::vec3(1, 0, 1));
    effects->BulletTracers(along, from, 2.0f, 0.5f, true);
    ParticleSystem& bubbles = *effects->bubbleParticles;
    EXPECT_LT(glm::distance(bubbles.transform().position(), from - along * 0.5f), 1e-5f);
    EXPECT_LT(glm::distance(bubbles.transform().forward(), along), 1e-4f);
    EXPECT_EQ(bubbles.particleCount(), burstOf(bubbles));
    EXPECT_EQ(effects->playerTracerParticles->particleCount(), 0);
}

TEST_F(EffectsTest, AMissingTracerOrBubbleSystemSkipsTheTrail) {
    // A player's shot without its own tracer must not borrow the character's one, which is why
    // that system's count is checked at the end.
    effects->playerTracerParticles.reset();
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1.0f, 0.5f, true);
    rig.walker->holdingBreath = true;
    effects->bubbleParticles.reset();
    effects->BulletTracers({0, 0, 1}, {0, 1, 0}, 1.0f, 0.5f, true);
    EXPECT_EQ(effects->npcTracerParticles->particleCount(), 0);
}

// ---------------------------------------------------------------- explosion

TEST_F(EffectsTest, AnExplosionFiresEveryBurstOfTheOneExplosionObjectWhereItHappens) {
    // Two blasts at different places show that the same object is moved and fired again rather
    // than a new one being made.
    for (const glm::vec3 at : {glm::vec3(3, 0.2f, 4), glm::vec3(-2, 0.5f, 7)}) {
        effects->ExplosionEffect(at);
        SceneObject& blast = *effects->explosion;
        EXPECT_EQ(effects->explosionObj, effects->explosion);
        EXPECT_TRUE(blast.activeInHierarchy());
        EXPECT_EQ(blast.transform.position(), at);
        for (const ParticleSystem* p : systemsOf(blast)) {
            // Particles of the first blast may still be alive at the second, so only the newest
            // burst is compared with the current position.
            const std::vector<Particle> burst = newest(*p, burstOf(*p));
            ASSERT_EQ(static_cast<int>(burst.size()), burstOf(*p));
            for (const Particle& particle : burst)
                EXPECT_LT(glm::distance(particle.position, p->transform().position()), 1e-5f);
        }
    }
}

// ---------------------------------------------------------------- determinism and memory

TEST_F(EffectsTest, TheSameSeedPlacesTheSameMarksAndPushesTheSameParticles) {
    surface("Stone");
    auto shootAll = [&] {
        // Reseeding inside the lambda starts both runs from the same point in the random sequence.
        engine.random().reseed(7);
        std::vector<float> seen;
        const Hit hit = shoot();
        for (int i = 0; i < kDecalCopies; ++i) {
            impact(hit);
            effects->BulletMarks(hit, i % 2 == 1);
            const Transform& t = lastDecal(effects->markObjID).child(0)->transform;
            // The mark's scale and facing cover the decal draws, and randvel covers the draws that
            // push the particles.
            seen.insert(seen.end(), {t.localScale().x, t.forward().x, t.forward().y, effects->randvel});
        }
        return seen;
    };
    // The second run begins with copies already in use and the ring moved on, so equal results
    // also show that a mark does not depend on which copy it gets.
    EXPECT_EQ(shootAll(), shootAll());
}

TEST_F(EffectsTest, TheParticleBufferHoldsAWholeSystemFromTheStart) {
    // Checked before any hit, so the buffer must reach full size during set-up and not grow when
    // the first burst needs it.
    EXPECT_EQ(effects->activeParticles.size(), static_cast<std::size_t>(ParticleSystem::kCapacity));
    EXPECT_EQ(WeaponEffects::kParticleBufferSize, static_cast<int>(ParticleSystem::kCapacity));
}

}  // namespace
}  // namespace precinct::testing
