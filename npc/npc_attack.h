#pragma once
// A character's attack, beside its AI: one hit-scan shot (or, for a zombie, one blow) per Fire, bursts
// of further shots `fireRate` apart, the shot sound through the character's own audio source, the
// muzzle flash, a tracer, the impact effects, and the damage to whatever the shot struck: the player,
// another character or a world object. The AI decides when to attack; this decides where the shot
// goes and what it does.
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"

namespace precinct {

class AI;
class AudioSource;
class FPSRigidBodyWalker;
class MeshRenderer;
class WeaponEffects;

class NPCAttack : public Component {
public:
    // Colliders one shot's ray reports; a shot through a crowd deeper than this misses the rest.
    static constexpr int kMaxHits = 32;

    // Found when enabled: the AI beside it, the effects on the player's weapon root, the player's
    // walker (its stance), the player body the main camera follows, and the audio source beside it.
    Handle<AI> AIComponent;
    Handle<WeaponEffects> WeaponEffectsComponent;
    Handle<FPSRigidBodyWalker> FPSWalker;
    ObjectHandle playerObj;
    ObjectHandle myTransform;

    glm::vec3 targetPos{0.0f};   // aim point of the current shot
    float inaccuracy = 0.5f;     // largest random offset of the aim point per axis, metres
    float fireRate = 0.097f;     // seconds between the shots of a burst
    int burstShots = 0;          // shots per attack; 0 or 1 fire one
    float force = 20.0f;         // push given to a struck rigid body
    float damage = 10.0f;        // each shot deals damage..2 × damage
    bool isMeleeAttack = false;  // a blow, not a shot
    float damageAmt = 0.0f;      // damage of the current shot
    bool doneShooting = true;    // no burst in progress
    int shotsFired = 0;          // shots of the current burst
    bool shooting = false;       // the last shot is less than fireRate old
    bool mFlashState = false;    // a flash is due to be shown
    glm::vec3 rayOrigin{0.0f};   // start of the current shot
    glm::vec3 targetDir{0.0f};   // unit direction of the current shot
    std::vector<Hit> hits;       // what the current shot's ray passed, nearest first
    bool hitObject = false;      // the current shot struck something

    Handle<MeshRenderer> muzzleFlash;   // scene-set: shown briefly after each shot
    ObjectHandle muzzleFlashTransform;  // the flash's object, found when enabled: where tracers start
    ClipRef firesnd;                    // scene-set
    float fireFxRandPitch = 0.86f;      // lowest random pitch of the shot sound (the highest is 1)
    Handle<AudioSource> aSource;
    float shootStartTime = 0.0f;  // time of the last shot; -2 × fireRate when enabled

    void onEnable() override;
    void onFrame() override;
    void onAfterFrame() override;
    void listFields(FieldVisitor& f) const override;

    // Fires at once unless the last shot is less than fireRate old. The AI's Shoot routine calls it
    // for an attack's first shot; the burst calls it for the rest.
    void Fire();

private:
    void FireOneShot();
    void aim();
    void deliver(SceneObject& struck);
    void playShotSound();
    bool burstTargetValid() const;
    bool playerCrouched() const;
};

}  // namespace precinct
