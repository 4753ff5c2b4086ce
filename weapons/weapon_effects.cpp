/*
 * Turns a hit, a shot or a blast into particles, sounds, decals and light. An impact looks up its
 * row in a constant table by the struck object's tag, stores the row's effect object and push flag
 * in members, then moves that one object to the hit and fires its particle systems. Decals go
 * through a table of their own, then a pooled object that is parented to whatever was struck. The
 * scratch list of systems and the particle buffer are shared between calls, so each use starts by
 * clearing or refilling them. Tracers and impacts look up the weapon in hand first, because it
 * decides volume and trail.
 */
#include "weapons/weapon_effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "common/angles.h"
#include "common/layers.h"
#include "common/random.h"
#include "common/tags.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/scene.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "player/smooth_mouse_look.h"
#include "weapons/fade_out_decals.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/play_audio_at_pos.h"
#include "world/qor_object_pool.h"

namespace precinct {
namespace {

using SoundList = std::vector<ClipRef> WeaponEffects::*;
using DecalList = std::vector<int> WeaponEffects::*;

// What an impact on each surface shows and plays. `push`: the surface's particles fly out along the
// normal at drawn speeds (chips, sparks, splinters, dirt), instead of keeping their own spread.
struct SurfaceRow {
    std::string_view tag;
    // These are pointers to members, not objects, so the table can be constant; ImpactEffects
    // resolves them against its own instance with this->*.
    ObjectHandle WeaponEffects::*effect;
    SoundList gun;
    SoundList melee;
    bool push;
};

// Glass and water name the same sound list for shots and melee, and dirt has particles of its own
// but borrows the default sounds. A new surface needs a row here, and one in kDecals if its marks
// should differ from dirt.
constexpr std::array<SurfaceRow, 7> kSurfaces{{
    {tag::kGlass, &WeaponEffects::glassImpact, &WeaponEffects::glassImpactSounds,
     &WeaponEffects::glassImpactSounds, false},
    {tag::kWood, &WeaponEffects::woodImpact, &WeaponEffects::woodImpactSounds,
     &WeaponEffects::woodImpactSoundsMelee, true},
    {tag::kStone, &WeaponEffects::stoneImpact, &WeaponEffects::stoneImpactSounds,
     &WeaponEffects::stoneImpactSoundsMelee, true},
    {tag::kMetal, &WeaponEffects::metalImpact, &WeaponEffects::metalImpactSounds,
     &WeaponEffects::metalImpactSoundsMelee, true},
    {tag::kFlesh, &WeaponEffects::fleshImpact, &WeaponEffects::fleshImpactSounds,
     &WeaponEffects::fleshImpactSoundsMelee, false},
    {tag::kWater, &WeaponEffects::waterImpact, &WeaponEffects::waterImpactSounds,
     &WeaponEffects::waterImpactSounds, false},
    {tag::kDirt, &WeaponEffects::dirtImpact, &WeaponEffects::defaultImpactSounds,
     &WeaponEffects::defaultImpactSoundsMelee, true},
}};
// An untagged or unlisted surface shows the metal particles but, unlike the metal row, does not
// push them along the normal.
constexpr SurfaceRow kDefaultSurface{{},
                                     &WeaponEffects::metalImpact,
                                     &WeaponEffects::defaultImpactSounds,
                                     &WeaponEffects::defaultImpactSoundsMelee,
                                     false};

// Which pool entries a player's hit draws its decal from.
struct DecalRow {
    std::string_view tag;
    DecalList gun;
    DecalList melee;
};

// Stone has no melee marks of its own and uses the dirt ones; glass uses one list for both kinds
// of hit. Flesh and water have no row because BulletMarks turns them away by tag.
constexpr std::array<DecalRow, 5> kDecals{{
    {tag::kDirt, &WeaponEffects::dirtMarksID, &WeaponEffects::dirtMarksMeleeID},
    {tag::kMetal, &WeaponEffects::metalMarksID, &WeaponEffects::metalMarksMeleeID},
    {tag::kWood, &WeaponEffects::woodMarksID, &WeaponEffects::woodMarksMeleeID},
    {tag::kGlass, &WeaponEffects::glassMarksID, &WeaponEffects::glassMarksID},
    {tag::kStone, &WeaponEffects::stoneMarksID, &WeaponEffects::dirtMarksMeleeID},
}};
constexpr DecalRow kDefaultDecals{{}, &WeaponEffects::dirtMarksID, &WeaponEffects::dirtMarksMeleeID};

// Tags of objects a decal would look wrong on: pickups and usable things move or vanish, flesh and
// water show their own impact instead.
constexpr std::string_view kPickUpTag = "PickUp";
constexpr std::array<std::string_view, 5> kNoDecalTags{tag::kNoHitMark, kPickUpTag, tag::kFlesh, tag::kUsable,
                                                       tag::kWater};

// One-shot impact sounds: fully positional, heard from 3 m at full volume out to 500 m.
constexpr float kImpactBlend = 1.0f;
constexpr float kImpactPitch = 1.0f;
constexpr float kImpactMinDistance = 3.0f;
constexpr float kImpactMaxDistance = 500.0f;

// Volumes of a player's impacts: several pellets at once would be deafening at full volume, and
// automatic fire a little less loud than single shots.
constexpr float kPelletVolume = 0.2f;
constexpr float kAutomaticVolume = 0.8f;

// A decal sits this far off the surface, towards the shooter, and varies in size and turn.
constexpr float kDecalLift = 0.025f;
constexpr float kDecalSizeJitter = 0.25f;  // fraction of the mark's size, either way
constexpr int kGunDecalTurn = 50;          // whole degrees in -50..49
constexpr int kMeleeDecalTurn = 70;        // -70..69

// The first row with an equal tag wins. A null object falls through to the default row, so callers
// can always use the returned reference.
const SurfaceRow& surfaceOf(const SceneObject* struck) {
    if (struck)
        for (const SurfaceRow& row : kSurfaces)
            if (struck->tag == row.tag) return row;
    return kDefaultSurface;
}

// The emission rate serves as a particle count for one burst, not as a rate over time. Halves
// round away from zero, so 2.5 gives 3, and a negative rate gives 0.
int burstOf(const ParticleSystem& system) {
    return static_cast<int>(std::lround(std::max(system.emissionRate, 0.0f)));
}

// The comparison is exact: a scale of 0.9999 counts as scaled, and attachWithoutDistortion then
// inverts that scale instead of looking at the parent's.
bool isUnit(glm::vec3 s) {
    return s == glm::vec3(1.0f);
}

}  // namespace

void WeaponEffects::onCreate() {
    weaponObj = object();
    PlayerWeaponsComponent = object().getInChildren<PlayerWeapons>(true);
    // The buffer gets its full size once, here, so that pushing particles at an impact only
    // overwrites entries.
    activeParticles.assign(kParticleBufferSize, Particle{});
    systems_.reserve(16);
}

// Any missing link from camera to view to player leaves the walker null, and BulletTracers then
// treats every shot as fired above water.
void WeaponEffects::onStart() {
    const Camera* camera = mainCamera(scene());
    const CameraControl* view = camera ? camera->object().get<CameraControl>() : nullptr;
    const SceneObject* player = view ? view->playerObj.get() : nullptr;
    FPSWalkerComponent = player ? player->get<FPSRigidBodyWalker>() : nullptr;
}

// If the arsenal is gone, the weapon found last stays in place.
void WeaponEffects::refreshWeapon() {
    if (const PlayerWeapons* weapons = PlayerWeaponsComponent.get())
        WeaponBehaviorComponent = weapons->CurrentWeaponBehaviorComponent;
}

// The order matters: rotateParticle must be set before EmitRotatedParticle reads it, and the sound
// is drawn before the particles draw their speeds, which fixes the sequence taken from the random
// generator. A surface without an effect object still plays its sound.
bool WeaponEffects::ImpactEffects(const Collider* hitcol, glm::vec3 hitPoint, bool NpcAttack,
                                  bool meleeAttack, glm::vec3 rayNormal) {
    refreshWeapon();
    const SurfaceRow& surface = surfaceOf(hitcol ? &hitcol->object() : nullptr);
    impactObj = this->*surface.effect;
    rotateParticle = surface.push;
    chooseSound(this->*(meleeAttack ? surface.melee : surface.gun));

    if (SceneObject* effect = impactObj.get()) {
        effect->setActive(true);
        effect->transform.setPosition(hitPoint);
        // ExplosionEffect fills the same scratch list, so leftovers from an earlier call must go
        // before the children are collected.
        systems_.clear();
        effect->getAllInChildren(systems_);
        for (ParticleSystem* system : systems_) EmitRotatedParticle(*system, rayNormal);
    }

    hitVolumeAmt = impactVolume(NpcAttack);
    if (playHitSound_)
        PlayAudioAtPos::PlayClipAt(hitSound, hitPoint, hitVolumeAmt, kImpactBlend, kImpactPitch,
                                   kImpactMinDistance, kImpactMaxDistance);
    return true;
}

void WeaponEffects::chooseSound(const std::vector<ClipRef>& sounds) {
    // A surface without sounds of its own stays silent rather than replaying whatever was heard last.
    playHitSound_ = false;
    // An empty first entry silences the whole list, even if later entries hold clips. Returning
    // here also draws no random number.
    if (sounds.empty() || !sounds.front()) return;
    hitSound = sounds[engine().random().pickIndex(sounds.size())];
    playHitSound_ = hitSound != nullptr;
}

// The first matching rule wins: a character's attack, no weapon or an active melee strike gives
// full volume, then two or more projectiles give 0.2 even for a semi-automatic weapon, and only
// then does the firing mode count.
float WeaponEffects::impactVolume(bool NpcAttack) const {
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    if (NpcAttack || !weapon || weapon->meleeActive) return 1.0f;
    if (weapon->projectileCount >= 2) return kPelletVolume;
    return weapon->semiAuto ? 1.0f : kAutomaticVolume;
}

// Emits a burst, then, for pushing surfaces, copies the live particles out, overwrites the
// velocities of the newest ones and writes the copy back. The caller must already have moved the
// effect object, since the burst starts at the system's current position.
void WeaponEffects::EmitRotatedParticle(ParticleSystem& system, glm::vec3 direction) {
    partSys = system;
    const int burst = burstOf(system);
    system.emitAt(burst, system.transform().position(), direction);
    if (!rotateParticle) return;
    numParticlesAlive = system.getParticles(activeParticles);
    Random& random = engine().random();
    // New particles are taken to be at the end of the copy: with 40 alive and a burst of 12,
    // entries 28 to 39 change and older ones keep flying as they were. The lower bound of 0 covers
    // a system that holds fewer particles than the burst asked for.
    for (int i = std::max(numParticlesAlive - burst, 0); i < numParticlesAlive; ++i) {
        // Half the particles fly faster than the system's start speed, the other half slower.
        if (random.value() <= 0.5f)
            randvel = system.startSpeed * (1.0f + std::clamp(random.value(), 0.25f, 0.75f));
        else
            randvel = system.startSpeed * std::clamp(random.value(), 0.1f, 1.0f);
        activeParticles[static_cast<std::size_t>(i)].velocity = direction * randvel;
    }
    // The velocities were changed only in the copy, so without this call the push would have no
    // effect.
    system.setParticles(activeParticles, numParticlesAlive);
}

// The returned reference points at a member list, so it stays valid only as long as this component
// does.
const std::vector<int>& WeaponEffects::decalList(const SceneObject* struck, bool meleeAttack) const {
    const DecalRow* row = &kDefaultDecals;
    if (struck)
        for (const DecalRow& r : kDecals)
            if (struck->tag == r.tag) row = &r;
    return this->*(meleeAttack ? row->melee : row->gun);
}

void WeaponEffects::BulletMarks(const Hit& hit, bool meleeAttack) {
    SceneObject* struck = hit.object();
    const std::vector<int>& marks = decalList(struck, meleeAttack);
    if (marks.empty()) return;
    Random& random = engine().random();
    // The mark is drawn before the checks below, so a hit that ends up without a decal still uses
    // up one random number and updates markObjID.
    markObjID = marks[random.pickIndex(marks.size())];

    const Collider* collider = hit.collider.get();
    if (!collider || !struck || collider->isTrigger()) return;
    if (struck->layer() == layer::kNoDecals || struck->layer() == layer::kNpc) return;
    if (std::find(kNoDecalTags.begin(), kNoDecalTags.end(), struck->tag) != kNoDecalTags.end()) return;

    QorObjectPool* pool = QorObjectPool::instance.get();
    // Lifting the mark along the normal keeps it from lying in the same plane as the surface,
    // where the two would flicker.
    SceneObject* root = pool ? pool->SpawnPooledObj(markObjID, hit.point + hit.normal * kDecalLift,
                                                    glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
                             : nullptr;
    // The pooled object is only a frame; the visible mark is its first child. The two are handled
    // separately so that the frame can cancel the struck object's scale.
    SceneObject* decal = root ? root->child(0) : nullptr;
    if (!decal) return;
    FadeOutDecals* fade = decal->get<FadeOutDecals>();
    if (fade) fade->InitializeDecal();
    attachWithoutDistortion(*root, *decal, *struck, hit.normal);

    // When the mark has a FadeOutDecals, the attach step has just reset this to its markScale, so
    // the jitter below starts from there and not from the size left by an earlier use.
    const glm::vec3 size = decal->transform.localScale();
    int turn = 0;
    if (meleeAttack) {
        turn = random.range(-kMeleeDecalTurn, kMeleeDecalTurn);
    } else {
        const float r = random.range(-kDecalSizeJitter, kDecalSizeJitter);
        // One draw scales both X and Z, so the mark keeps its proportions, and Y, which points
        // along the normal, is untouched. For a size of 0.2 and a draw of 0.25, both sides become
        // 0.25.
        decal->transform.setLocalScale(size + glm::vec3(r * size.x, 0.0f, r * size.z));
        turn = random.range(-kGunDecalTurn, kGunDecalTurn);
    }
    // Turning about the normal through the hit point keeps the mark flat on the surface.
    decal->transform.rotateAround(hit.point, hit.normal, static_cast<float>(turn));
}

// Rebuilds the chain struck object, root, mark so that the scales cancel out. The mark's size is
// read before any change of parent and written back last, so nothing the steps between do to its
// local scale remains.
void WeaponEffects::attachWithoutDistortion(SceneObject& root, SceneObject& decal, SceneObject& struck,
                                            glm::vec3 normal) {
    const FadeOutDecals* fade = decal.get<FadeOutDecals>();
    const glm::vec3 size = fade ? fade->markScale : decal.transform.localScale();
    // The mark leaves the root first, so that the root's new rotation and scale do not carry it
    // along.
    decal.setParent(nullptr, true);
    decal.transform.setRotation(fromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), normal));

    // The root takes the struck object's frame and undoes its scale, so the mark under it keeps its
    // own size: the struck object's own scale, or, for an unscaled child, its parent's.
    root.setParent(&struck, true);
    root.transform.setLocalScale(glm::vec3(1.0f));
    root.transform.setRotation(struck.transform.rotation());
    const glm::vec3 own = struck.transform.localScale();
    const SceneObject* above = struck.parent();
    // A struck object scaled (2, 1, 4) gives the root (0.5, 1, 0.25), and the product is 1 on each
    // axis. Only one level is undone: the object's own scale, or the parent's when its own is
    // exactly 1.
    if (!isUnit(own) || !above)
        root.transform.setLocalScale(1.0f / own);
    else if (!isUnit(above->transform.localScale()))
        root.transform.setLocalScale(1.0f / above->transform.localScale());

    decal.setParent(&root, true);
    decal.transform.setLocalScale(size);
}

// Chooses the trail from who fired and the view mode, but lets the walker's held breath override
// it. That check ignores isPlayer, so characters' shots also leave bubbles while the player holds
// their breath.
void WeaponEffects::BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist,
                                  float tracerDistSwim, bool isPlayer) {
    refreshWeapon();
    const WeaponBehavior* weapon = WeaponBehaviorComponent.get();
    const SmoothMouseLook* look = weapon ? weapon->MouseLookComponent.get() : nullptr;
    const bool thirdPerson = look && look->thirdPerson;
    tracerParticles = isPlayer && !thirdPerson ? playerTracerParticles : npcTracerParticles;

    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if (walker && walker->holdingBreath) {
        ParticleSystem* bubbles = bubbleParticles.get();
        if (!bubbles) return;
        bubbles->transform().setPositionAndRotation(position - direction * tracerDistSwim,
                                                    fromToRotation(glm::vec3(0.0f, 0.0f, 1.0f), direction));
        bubbles->emit(burstOf(*bubbles));
        return;
    }
    // The particle is emitted first and given its velocity afterwards, because the velocity call
    // acts on the newest particle; the direction must be of unit length for it to fly at the start
    // speed.
    ParticleSystem* tracer = tracerParticles.get();
    if (!tracer) return;
    tracer->transform().setPosition(position + direction * tracerDist);
    tracer->emit(burstOf(*tracer));
    tracer->setNewestVelocity(1, direction * tracer->startSpeed);
}

// The explosion object is required: without it there is no flash and no scorch mark either.
// Missing flash or scorch marks, by contrast, skip only themselves.
void WeaponEffects::ExplosionEffect(glm::vec3 position) {
    explosionObj = explosion;
    SceneObject* blast = explosion.get();
    if (!blast) return;
    blast->setActive(true);
    blast->transform.setPosition(position);
    systems_.clear();
    blast->getAllInChildren(systems_);
    for (ParticleSystem* system : systems_) system->emit(burstOf(*system));
    placeScorch(position);
    if (Light* flash = explosionFlash.get()) {
        flash->transform().setPosition(position);
        flash->intensity = explosionFlashIntensity;
        flash->setEnabled(true);
        startRoutine("FadeExplosionFlash", FadeExplosionFlash());
    }
}

// Dims the light linearly from the moment the routine starts. With an intensity of 8 and a time of
// 0.35 s, it stands at 4 after 0.175 s. A time of zero or less avoids the division and goes dark
// on the first frame after the blast.
Routine WeaponEffects::FadeExplosionFlash() {
    const double lit = time().now();
    for (;;) {
        co_await nextFrame();
        // The handle is resolved again each frame, since the light may have gone while the routine
        // was waiting.
        Light* flash = explosionFlash.get();
        if (!flash) co_return;
        const float gone =
            explosionFlashTime > 0.0f ? static_cast<float>(time().now() - lit) / explosionFlashTime : 1.0f;
        if (gone >= 1.0f) {
            flash->intensity = 0.0f;
            flash->setEnabled(false);
            co_return;
        }
        flash->intensity = explosionFlashIntensity * (1.0f - gone);
    }
}

void WeaponEffects::placeScorch(glm::vec3 position) {
    if (scorchMarks.empty()) return;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    Hit ground;
    // Only the world layer counts as ground. A blast too high above it leaves no mark and does not
    // use up a turn.
    if (!physics || !physics->raycast(position, glm::vec3(0.0f, -1.0f, 0.0f), ground, kScorchReach,
                                      layerBit(layer::kWorld), QueryTriggers::Ignore))
        return;
    // Brings the index back into range in case the list is now shorter than when it was stored.
    nextScorch %= static_cast<int>(scorchMarks.size());
    SceneObject* mark = scorchMarks[static_cast<std::size_t>(nextScorch)].get();
    // The turn advances before the null check, so an empty entry costs one blast its mark but does
    // not block the rotation. With three marks the order is 0, 1, 2, 0.
    nextScorch = (nextScorch + 1) % static_cast<int>(scorchMarks.size());
    if (!mark) return;
    mark->transform.setPositionAndRotation(ground.point + ground.normal * kDecalLift,
                                           fromToRotation(glm::vec3(0.0f, 1.0f, 0.0f), ground.normal));
    mark->setActive(true);
}

// Handles and single values are passed to the visitor; the lists of clips, marks and scorch
// objects and the particle buffer are not.
void WeaponEffects::listFields(FieldVisitor& f) const {
    f.field("weaponObj", weaponObj);
    f.field("PlayerWeaponsComponent", PlayerWeaponsComponent);
    f.field("WeaponBehaviorComponent", WeaponBehaviorComponent);
    f.field("FPSWalkerComponent", FPSWalkerComponent);
    f.field("dirtImpact", dirtImpact);
    f.field("metalImpact", metalImpact);
    f.field("woodImpact", woodImpact);
    f.field("waterImpact", waterImpact);
    f.field("glassImpact", glassImpact);
    f.field("fleshImpact", fleshImpact);
    f.field("stoneImpact", stoneImpact);
    f.field("impactObj", impactObj);
    f.field("explosion", explosion);
    f.field("explosionObj", explosionObj);
    f.field("explosionFlash", explosionFlash);
    f.field("explosionFlashIntensity", explosionFlashIntensity);
    f.field("explosionFlashTime", explosionFlashTime);
    f.field("nextScorch", nextScorch);
    f.field("npcTracerParticles", npcTracerParticles);
    f.field("playerTracerParticles", playerTracerParticles);
    f.field("bubbleParticles", bubbleParticles);
    f.field("tracerParticles", tracerParticles);
    f.field("markObjID", markObjID);
    f.field("hitVolumeAmt", hitVolumeAmt);
    f.field("partSys", partSys);
    f.field("numParticlesAlive", numParticlesAlive);
    f.field("rotateParticle", rotateParticle);
    f.field("randvel", randvel);
    f.field("waterSplash", waterSplash);
    f.field("rippleEffect", rippleEffect);
    f.field("bubblesEffect", bubblesEffect);
    f.field("splashTrail", splashTrail);
}

}  // namespace precinct
