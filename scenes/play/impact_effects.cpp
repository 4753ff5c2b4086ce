/*
 * Turns constant tables of particle settings into the scene objects that weapon hits, blasts and
 * shots show. buildImpactEffects makes one holder, and addEffect groups a table's rows as child
 * particle systems under an inactive parent, while the tracers and bubbles go straight under the
 * holder through addBurst. Everything built is stored in the WeaponEffects passed in, which also
 * receives the impact sounds by surface and the decals' pool entries. No burst is fired here; that
 * is left to the weapon effects.
 */
#include "scenes/play/impact_effects.h"

#include <string>
#include <string_view>

#include "platform/render/gl/procedural_art.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "scenes/play/impact_sounds.h"
#include "scenes/play/object_pool.h"
#include "weapons/weapon_effects.h"

namespace precinct {
namespace {

// One particle system of an effect: what each particle looks like and how it flies. `rate` is the
// burst an impact fires; `fade` and `grow` are the alpha and size at the end of a particle's life.
struct Burst {
    const char* name;
    std::string_view sprite;
    ParticleBlend blend;
    glm::vec4 color;
    float speed;
    float lifetime;
    float size;
    // A factor on `size`, not a size of its own: metal smoke grows from 0.12 to 0.12 * 3 = 0.36.
    float grow;
    // Zero leaves the flight straight, and a negative value lifts, as for the blast's smoke and
    // the bubbles.
    float gravity;
    float rate;
    float spread;
    // The default fades a particle out completely. Rows are filled by position, so a row that sets
    // `turn` must spell out the fade before it.
    float fade = 0.0f;
    glm::vec3 turn{0.0f};  // local Euler angles: the explosion's debris flies up, not along +Z
};

constexpr ParticleBlend kAlpha = ParticleBlend::Alpha;
constexpr ParticleBlend kAdd = ParticleBlend::Additive;

// Impacts fly along the surface normal; bursts of the surfaces that push their particles get their
// speeds redrawn around `speed` by the weapon effects.
constexpr Burst kMetal[] = {
    {"Sparks", kSparkSprite, kAdd, {1.0f, 0.8f, 0.4f, 1.0f}, 7.0f, 0.3f, 0.06f, 0.5f, 1.0f, 16, 35},
    {"Smoke", kSmokeSprite, kAlpha, {0.55f, 0.55f, 0.55f, 0.5f}, 0.5f, 0.8f, 0.12f, 3.0f, 0.0f, 2, 30},
};
constexpr Burst kStone[] = {
    {"Chips", kDebrisSprite, kAlpha, {0.5f, 0.5f, 0.48f, 1.0f}, 4.0f, 0.6f, 0.03f, 1.0f, 1.0f, 10, 40},
    {"Dust", kSmokeSprite, kAlpha, {0.7f, 0.67f, 0.6f, 0.6f}, 0.8f, 1.2f, 0.18f, 3.0f, 0.0f, 4, 40},
};
constexpr Burst kWood[] = {
    {"Splinters", kDebrisSprite, kAlpha, {0.55f, 0.38f, 0.2f, 1.0f}, 4.0f, 0.7f, 0.035f, 1.0f, 1.0f, 8, 35},
    {"Dust", kSmokeSprite, kAlpha, {0.66f, 0.52f, 0.36f, 0.5f}, 0.6f, 0.9f, 0.12f, 2.5f, 0.0f, 3, 40},
};
// The glints live 0.2 against the shards' 0.8, so the flicker of light is gone while the pieces
// still fall.
constexpr Burst kGlass[] = {
    {"Shards", kDebrisSprite, kAlpha, {0.75f, 0.88f, 0.95f, 0.8f}, 3.0f, 0.8f, 0.03f, 1.0f, 1.2f, 12, 60},
    {"Glints", kSparkSprite, kAdd, {0.9f, 0.95f, 1.0f, 0.8f}, 2.0f, 0.2f, 0.02f, 0.5f, 0.5f, 4, 60},
};
constexpr Burst kFlesh[] = {
    {"Blood", kSpotSprite, kAlpha, {0.45f, 0.02f, 0.02f, 0.95f}, 2.0f, 0.5f, 0.06f, 2.0f, 0.8f, 10, 40},
    {"Mist", kSmokeSprite, kAlpha, {0.55f, 0.04f, 0.04f, 0.5f}, 0.6f, 0.4f, 0.15f, 2.5f, 0.0f, 3, 50},
};
constexpr Burst kDirt[] = {
    {"Clods", kDebrisSprite, kAlpha, {0.3f, 0.22f, 0.12f, 1.0f}, 3.0f, 0.6f, 0.04f, 1.0f, 1.0f, 8, 30},
    {"Puff", kSmokeSprite, kAlpha, {0.45f, 0.36f, 0.25f, 0.7f}, 1.0f, 1.0f, 0.25f, 2.8f, 0.0f, 4, 35},
};
// The spreads of 20 and 25 are narrower than on the other surfaces, which start at 30, so the
// water stands up in a column.
constexpr Burst kWater[] = {
    {"Splash", kSpotSprite, kAlpha, {0.8f, 0.9f, 1.0f, 0.8f}, 3.5f, 0.6f, 0.05f, 1.5f, 1.0f, 16, 20},
    {"Spray", kSmokeSprite, kAlpha, {0.85f, 0.92f, 1.0f, 0.5f}, 0.8f, 0.7f, 0.15f, 2.5f, 0.2f, 3, 25},
};
// The fireball and smoke have the widest spread, 180, and keep the default turn. Debris and sparks
// fly in a cone, which -90 degrees about X tips from +Z to +Y.
constexpr Burst kBlast[] = {
    {"Fireball", kSpotSprite, kAdd, {1.0f, 0.6f, 0.2f, 1.0f}, 4.0f, 0.5f, 1.0f, 2.5f, 0.0f, 20, 180},
    {"Smoke", kSmokeSprite, kAlpha, {0.2f, 0.2f, 0.2f, 0.8f}, 2.0f, 2.5f, 1.0f, 3.0f, -0.05f, 16, 180},
    {"Debris",
     kDebrisSprite,
     kAlpha,
     {0.2f, 0.18f, 0.15f, 1.0f},
     10.0f,
     1.2f,
     0.06f,
     1.0f,
     1.0f,
     20,
     70,
     0.0f,
     {-90.0f, 0.0f, 0.0f}},
    {"Sparks",
     kSparkSprite,
     kAdd,
     {1.0f, 0.8f, 0.4f, 1.0f},
     14.0f,
     0.4f,
     0.05f,
     0.5f,
     1.0f,
     24,
     80,
     0.0f,
     {-90.0f, 0.0f, 0.0f}},
};

// A tracer is one streak flying with the bullet; bubbles rise as they slow.
constexpr Burst kPlayerTracer{"Player Tracers",
                              kSparkSprite,
                              kAdd,
                              {1.0f, 0.9f, 0.6f, 1.0f},
                              250.0f,
                              0.1f,
                              0.04f,
                              1.0f,
                              0.0f,
                              1,
                              0,
                              1.0f};
// Reach is speed times lifetime: 200 * 0.12 = 24 units here against 250 * 0.1 = 25 for the
// player's. One particle without spread or gravity keeps to the line of the shot, and a fade of 1
// holds the streak at full strength to its end.
constexpr Burst kNpcTracer{
    "NPC Tracers", kSparkSprite, kAdd, {1.0f, 0.55f, 0.3f, 1.0f}, 200.0f, 0.12f, 0.05f, 1.0f, 0.0f, 1, 0,
    1.0f};
// The fade is left at its default, so unlike the tracers the bubbles thin out to nothing.
constexpr Burst kBubbles{
    "Tracer Bubbles", kSpotSprite, kAlpha, {0.8f, 0.9f, 1.0f, 0.6f}, 1.5f, 1.2f, 0.04f, 1.5f, -0.3f, 6, 10};

// Makes one child object with one particle system and returns the component, which the tracer
// fields store directly and addEffect ignores.
ParticleSystem& addBurst(Scene& scene, const Burst& b, SceneObject* parent) {
    SceneObject& holder = scene.create(b.name, parent);
    holder.transform.setLocalEulerAngles(b.turn);
    ParticleSystem& p = holder.add<ParticleSystem>();
    p.sprite = std::string(b.sprite);
    p.blend = b.blend;
    p.startColor = b.color;
    p.startSpeed = b.speed;
    p.startLifetime = b.lifetime;
    p.startSize = b.size;
    p.gravityModifier = b.gravity;
    p.emissionRate = b.rate;
    p.spreadAngle = b.spread;
    // The gradient stays white, so startColor keeps its hue and only the alpha is scaled: metal
    // smoke goes from 0.5 to 0.5 * 0 = 0.
    p.colorOverLifetime = ColorOverLifetime::fromTo(glm::vec4(1.0f), {1.0f, 1.0f, 1.0f, b.fade});
    p.sizeOverLifetime = SizeOverLifetime::fromTo(1.0f, b.grow);
    return p;
}

// N is deduced from the table, so a row can be added to an effect without changing a count here.
template <std::size_t N>
ObjectHandle addEffect(Scene& scene, SceneObject& parent, const char* name, const Burst (&bursts)[N]) {
    SceneObject& effect = scene.create(name, &parent);
    for (const Burst& b : bursts) addBurst(scene, b, &effect);
    // Switched off once the children exist, which holds the whole group back until the parent is
    // activated.
    effect.setActive(false);
    return effect;
}

// The blast's flash, warm and short, and the ring of scorch marks the blasts leave on the ground.
constexpr glm::vec4 kFlashColour{1.0f, 0.7f, 0.35f, 1.0f};
constexpr float kFlashRange = 14.0f;
constexpr int kScorchCount = 8;
constexpr float kScorchSize = 2.4f;

// One light and a fixed set of marks serve all the blasts, so both are made here, ahead of the
// first one.
void addBlastFlashAndScorches(Scene& scene, SceneObject& holder, WeaponEffects& effects) {
    SceneObject& flashObject = scene.create("Explosion Flash", &holder);
    Light& flash = flashObject.add<Light>();
    flash.type = LightType::Point;
    flash.color = kFlashColour;
    flash.range = kFlashRange;
    // Dark as well as disabled, so enabling the light is not enough: a blast must also give it an
    // intensity.
    flash.intensity = 0.0f;
    flash.setEnabled(false);
    effects.explosionFlash = flash;

    SceneObject& scorches = scene.create("Scorch Marks", &holder);
    for (int k = 0; k < kScorchCount; ++k) {
        SceneObject& mark = scene.create("Scorch " + std::to_string(k + 1), &scorches);
        mark.transform.setLocalScale({kScorchSize, 1.0f, kScorchSize});
        MeshRenderer& renderer = mark.add<MeshRenderer>();
        renderer.mesh = MeshKind::Custom;
        renderer.customMesh = std::string(kDirtMarkMesh);
        // The mark is placed during play, after the scene is built, so it cannot be treated as
        // static geometry.
        renderer.dynamic = true;
        renderer.material().color = {0.05f, 0.04f, 0.03f, 0.85f};
        mark.setActive(false);
        // Appends, so running the builder twice on the same effects would add sixteen marks, while
        // the single-object fields would just be overwritten.
        effects.scorchMarks.push_back(mark);
    }
}

}  // namespace

void buildImpactEffects(Scene& scene, WeaponEffects& effects) {
    SceneObject& holder = scene.create(kImpactEffectsName);
    effects.metalImpact = addEffect(scene, holder, "Metal Impact", kMetal);
    effects.stoneImpact = addEffect(scene, holder, "Stone Impact", kStone);
    effects.woodImpact = addEffect(scene, holder, "Wood Impact", kWood);
    effects.glassImpact = addEffect(scene, holder, "Glass Impact", kGlass);
    effects.fleshImpact = addEffect(scene, holder, "Flesh Impact", kFlesh);
    effects.dirtImpact = addEffect(scene, holder, "Dirt Impact", kDirt);
    effects.waterImpact = addEffect(scene, holder, "Water Impact", kWater);
    effects.explosion = addEffect(scene, holder, "Explosion", kBlast);
    addBlastFlashAndScorches(scene, holder, effects);
    // These skip addEffect, so their objects are not switched off, and the fields hold the
    // particle systems themselves rather than a parent to activate.
    effects.playerTracerParticles = addBurst(scene, kPlayerTracer, &holder);
    effects.npcTracerParticles = addBurst(scene, kNpcTracer, &holder);
    effects.bubbleParticles = addBurst(scene, kBubbles, &holder);

    const ImpactSounds& sounds = impactSounds();
    effects.defaultImpactSounds = sounds.bullets(ImpactSurface::Default);
    effects.metalImpactSounds = sounds.bullets(ImpactSurface::Metal);
    effects.woodImpactSounds = sounds.bullets(ImpactSurface::Wood);
    effects.waterImpactSounds = sounds.bullets(ImpactSurface::Water);
    effects.glassImpactSounds = sounds.bullets(ImpactSurface::Glass);
    effects.fleshImpactSounds = sounds.bullets(ImpactSurface::Flesh);
    effects.stoneImpactSounds = sounds.bullets(ImpactSurface::Stone);
    // Glass and water are left out because their strike lists are empty.
    effects.defaultImpactSoundsMelee = sounds.strikes(ImpactSurface::Default);
    effects.metalImpactSoundsMelee = sounds.strikes(ImpactSurface::Metal);
    effects.woodImpactSoundsMelee = sounds.strikes(ImpactSurface::Wood);
    effects.fleshImpactSoundsMelee = sounds.strikes(ImpactSurface::Flesh);
    effects.stoneImpactSoundsMelee = sounds.strikes(ImpactSurface::Stone);

    // Each field gets one pool entry, and the index constants must agree with the order of the
    // object pool's decal kinds. The pool has no melee marks for stone or glass, so no such field
    // is set.
    effects.dirtMarksID = {kDirtMarkPoolIndex};
    effects.metalMarksID = {kMetalMarkPoolIndex};
    effects.woodMarksID = {kWoodMarkPoolIndex};
    effects.glassMarksID = {kGlassMarkPoolIndex};
    effects.stoneMarksID = {kStoneMarkPoolIndex};
    effects.dirtMarksMeleeID = {kDirtMeleeMarkPoolIndex};
    effects.metalMarksMeleeID = {kMetalMeleeMarkPoolIndex};
    effects.woodMarksMeleeID = {kWoodMeleeMarkPoolIndex};
}

}  // namespace precinct
