#pragma once
// The shot and explosion effects of the whole game, on the player's weapon root: impact particles
// and sounds chosen by the struck surface, bullet-hole decals, tracers, the explosion, and the water
// effect objects the water volumes move and fire. Player weapons, thrown grenades, characters' attacks
// and explosives all call it.
//
// Surfaces are told apart by the struck object's tag alone ("Glass", "Wood", "Stone", "Metal",
// "Flesh", "Water", "Dirt"; anything else is the default surface). Each surface has one effect
// object, re-placed and re-fired at every impact, and decals come from the object pool, so an impact
// creates nothing. Every random choice draws from the scene's generator, in a fixed order per call.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"
#include "platform/render/particle.h"
#include "platform/routine.h"

namespace precinct {

class Collider;
class FPSRigidBodyWalker;
class Light;
class ParticleSystem;
class PlayerWeapons;
class WeaponBehavior;

class WeaponEffects : public Component {
public:
    // Size of `activeParticles`: one system's whole pool.
    static constexpr int kParticleBufferSize = 256;

    // Scene-set.
    ObjectHandle waterSplash;              // entry splash: each child carries a particle system
    Handle<ParticleSystem> rippleEffect;   // rings on the surface around a still player
    Handle<ParticleSystem> bubblesEffect;  // bubbles in front of the camera under water
    Handle<ParticleSystem> splashTrail;    // trail of a player moving through water

    // Found when created: its own object and the arsenal on or below it; at start: the walker of the
    // player the main camera's view follows. WeaponBehaviorComponent is the weapon in hand, refreshed from
    // the arsenal at every impact and tracer.
    ObjectHandle weaponObj;
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<WeaponBehavior> WeaponBehaviorComponent;
    Handle<FPSRigidBodyWalker> FPSWalkerComponent;

    // Impact effect objects, one per surface (scene-set): each child's particle system fires at an
    // impact. impactObj is the one used last.
    ObjectHandle dirtImpact, metalImpact, woodImpact, waterImpact, glassImpact, fleshImpact, stoneImpact;
    ObjectHandle impactObj;

    // The one explosion object (scene-set), each child's particle system firing at a blast;
    // explosionObj is it once used.
    ObjectHandle explosion;
    ObjectHandle explosionObj;
    // The blast's flash (scene-set; none skips it): lit at explosionFlashIntensity where the blast
    // goes off and faded to dark over explosionFlashTime seconds of game time.
    Handle<Light> explosionFlash;
    float explosionFlashIntensity = 8.0f;
    float explosionFlashTime = 0.35f;
    // Scorch marks (scene-set), placed in turn on the ground below each blast within
    // kScorchReach metres; the oldest moves to the newest blast. An empty list leaves no scorch.
    static constexpr float kScorchReach = 3.0f;
    std::vector<ObjectHandle> scorchMarks;
    int nextScorch = 0;

    // Shot trails (scene-set); tracerParticles is the one used last. Either missing skips its trail.
    Handle<ParticleSystem> npcTracerParticles, playerTracerParticles, bubbleParticles;
    Handle<ParticleSystem> tracerParticles;

    // Decal entries of the object pool, by surface (scene-set); markObjID is the entry used last.
    // An empty list places no decal.
    std::vector<int> dirtMarksID, metalMarksID, woodMarksID, glassMarksID, stoneMarksID;
    std::vector<int> dirtMarksMeleeID, metalMarksMeleeID, woodMarksMeleeID;
    int markObjID = 0;

    // Impact sounds, by surface, for shots and for melee strikes (scene-set). A list that is empty,
    // or whose first entry is empty, plays no impact sound; hitSound is the clip played last and
    // hitVolumeAmt its volume.
    std::vector<ClipRef> defaultImpactSounds, metalImpactSounds, woodImpactSounds, waterImpactSounds,
        glassImpactSounds, fleshImpactSounds, stoneImpactSounds;
    std::vector<ClipRef> defaultImpactSoundsMelee, metalImpactSoundsMelee, woodImpactSoundsMelee,
        fleshImpactSoundsMelee, stoneImpactSoundsMelee;
    ClipRef hitSound;
    float hitVolumeAmt = 1.0f;

    // Work state of the particle push: the system being fired, a copy of its live particles
    // (kParticleBufferSize, made when created), how many it held, whether this surface pushes its
    // particles along the normal, and the speed drawn for the last particle pushed.
    Handle<ParticleSystem> partSys;
    std::vector<Particle> activeParticles;
    int numParticlesAlive = 0;
    bool rotateParticle = false;
    float randvel = 0.0f;

    void onCreate() override;
    void onStart() override;
    void listFields(FieldVisitor& f) const override;

    // Particles and sound at a hit on `hitcol` (may be null: the default surface), chosen by its
    // object's surface tag; rayNormal is the struck surface's normal. NpcAttack plays at full volume;
    // a player's shot plays at the weapon in hand's volume (see hitVolumeAmt). meleeAttack picks the
    // melee sound lists. Returns true.
    bool ImpactEffects(const Collider* hitcol, glm::vec3 hitPoint, bool NpcAttack, bool meleeAttack,
                       glm::vec3 rayNormal);
    // A bullet hole where a player's shot struck, taken from the pool and parented to the struck
    // object without taking on its scale. No decal on a missing or trigger collider, on layers 9
    // (no decals) and 13 (characters), or on objects tagged "NoHitMark", "PickUp", "Flesh", "Usable"
    // or "Water".
    void BulletMarks(const Hit& hit, bool meleeAttack);
    // A trail along a shot fired from `position` along `direction` (unit length): the player's
    // tracer, or the characters' (and the player's in third person), starting tracerDist along;
    // under water, bubbles tracerDistSwim behind `position` instead.
    void BulletTracers(glm::vec3 direction, glm::vec3 position, float tracerDist, float tracerDistSwim,
                       bool isPlayer);
    // The blast at `position`: its particles (one explosion object serves every blast), its flash,
    // and a scorch mark on the ground below.
    void ExplosionEffect(glm::vec3 position);

    // Emits round(emissionRate) particles from `system` along `direction`; when the surface pushes
    // its particles, gives each of the new ones a velocity of `direction` times a speed drawn around
    // the system's start speed.
    void EmitRotatedParticle(ParticleSystem& system, glm::vec3 direction);

private:
    void refreshWeapon();
    void placeScorch(glm::vec3 position);
    Routine FadeExplosionFlash();
    void chooseSound(const std::vector<ClipRef>& sounds);
    float impactVolume(bool NpcAttack) const;
    const std::vector<int>& decalList(const SceneObject* struck, bool meleeAttack) const;
    static void attachWithoutDistortion(SceneObject& root, SceneObject& decal, SceneObject& struck,
                                        glm::vec3 normal);

    std::vector<ParticleSystem*> systems_;  // scratch for the children of an effect object
    bool playHitSound_ = false;             // this impact's list gave a clip to play
};

}  // namespace precinct
