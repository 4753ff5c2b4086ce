#pragma once
// The behaviour of a non-player character: its faction and role, the routines that guard a spot,
// walk a patrol, follow the player, hunt and attack, the perception that feeds them, and the orders
// the player gives a friendly one.
//
// There is no per-frame update: timed routines hand over to one another. One behaviour routine runs
// at a time ("SpawnNPC", "StandWatch", "Patrol" or "AttackTarget", with "Shoot" nested), beside
// "PlayFootSteps", "UpdateModelYaw" and at most one "RotateTowards". Movement goes through the
// `NavAgent` on the character's object; the animator on `objectWithAnims` hears "AnimState"
// (0 idle, 1 walk, 2 run, 3 attack) and the "Attack" trigger.
#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "common/layers.h"
#include "platform/audio/audio_clip.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/hit.h"

namespace precinct {

class Animator;
class AudioSource;
class CharacterDamage;
class Collider;
class FPSRigidBodyWalker;
class NavAgent;
class NPCAttack;
class NPCRegistry;
class PlayerWeapons;
class WeaponBehavior;

class AI : public Component {
public:
    // Most rays a sight test keeps; farther hits are dropped (the nearest decide).
    static constexpr int kMaxSightHits = 16;

    // References, found when enabled (scene-set ones are kept).
    ObjectHandle myTransform;
    ObjectHandle playerObj;        // the player body, from the main camera's CameraControl
    ObjectHandle playerTransform;  // the same object: its transform
    Handle<PlayerWeapons> PlayerWeaponsComponent;
    Handle<FPSRigidBodyWalker> FPSWalker;
    Handle<WeaponBehavior> WeaponBehaviorComponent;  // the player's weapon in hand, read by hearing
    Handle<NPCAttack> NPCAttackComponent;
    Handle<CharacterDamage> CharacterDamageComponent;
    Handle<NavAgent> agent;
    std::vector<Handle<Collider>> colliders;  // every collider on the character and below
    ObjectHandle objectWithAnims;             // carries the animator; own object when not set
    Handle<Animator> AnimatorComponent;
    Handle<NPCRegistry> NPCRegistryComponent;  // on "NPC Manager"
    Handle<AudioSource> vocalFx;
    Handle<AudioSource> footstepsFx;
    Handle<Component> NPCSpawnerComponent;  // set by the spawner that made this character

    // Movement.
    float runSpeed = 6.0f;
    float walkSpeed = 1.0f;
    float speedAmt = 1.0f;  // speed of the next move
    float lastRunTime = 0.0f;
    float pickNextDestDist = 2.5f;  // arrival radius for waypoints, guard spots and the player
    float idleYaw = 0.0f;           // degrees of the animated model's yaw when standing
    float movingYaw = 0.0f;         // ... and when moving
    float yawAmt = 0.0f;
    float walkStepTime = 1.0f;
    float runStepTime = 1.0f;
    float stepInterval = -1.0f;  // seconds between footsteps; -1 when not moving
    std::vector<ClipRef> footSteps;
    float footStepVol = 0.5f;
    float randomSpawnChance = 1.0f;  // chance (0..1) that a placed character stays at start

    // Role, set in the scene.
    bool huntPlayer = false;   // always hunts the player
    bool standWatch = false;   // guards `startPosition` instead of patrolling
    bool patrolOnce = false;   // stops at the last waypoint
    bool walkOnPatrol = true;  // walks rather than runs between waypoints
    // The patrol route: the ordered direct children of this object are the waypoints.
    ObjectHandle waypointGroup;
    int firstWaypoint = 1;     // 1-based
    bool followOnUse = false;  // the player's use action toggles following
    bool followPlayer = false;
    bool followed = false;
    bool leadPlayer = false;   // left out of group move orders
    bool orderedMove = false;  // a move to `startPosition` ordered by the player is pending
    bool ignoreFriendlyFire = false;

    // 1 the player's side, 2 enemies, 3 enemies of everyone.
    int factionNum = 1;

    // Combat.
    float shootRange = 15.0f;      // stops and attacks within this distance
    float attackRange = 30.0f;     // detection range
    float attackRangeAmt = 30.0f;  // detection range in force: 6 × attackRange for 6 s after a hit
    float listenRange = 30.0f;     // hearing range
    float sneakRangeMod = 0.4f;    // detection factor for a crouching player (0.75 × this prone)
    float shootAngle = 3.0f;       // degrees between facing and target for an attack to start
    float delayShootTime = 0.35f;  // seconds between the attack animation and the shot
    float shotDuration = 0.0f;     // extra seconds an attack lasts (plus 0..0.75 random)
    float eyeHeight = 0.4f;        // metres above the character's origin along `upVec`
    // The layers its sight and its shots test: world, 10, the player's colliders and the characters.
    LayerMask searchMask = layerBit(layer::kWorld) | layerBit(10) | layerBit(layer::kPlayer) |
                           layerBit(layer::kNpc) | layerBit(layer::kPlayerExtra);

    // Runtime state.
    ObjectHandle target;  // what the character is dealing with: the player, its lean object or an NPC
    Handle<AI> TargetAIComponent;  // the target's AI when the target is an NPC
    bool targetVisible = false;
    glm::vec3 targetPos{0.0f};  // aim point
    float targetEyeHeight = 0.0f;
    float targetDistance = 0.0f;
    glm::vec3 targetDirection{0.0f};
    glm::vec3 lastVisibleTargetPosition{0.0f};
    bool pursueTarget = false;  // the target is the player's lean object
    bool sightBlocked = false;
    bool playerIsBehind = false;
    std::array<Hit, kMaxSightHits> hits{};  // the last sight ray's hits, nearest first
    int hitCount = 0;
    Hit attackHit;  // the hit that showed the target
    bool heardPlayer = false;
    bool heardTarget = false;
    float timeout = 0.0f;  // game time until which a lost target is still searched for
    bool damaged = false;
    bool playerAttacked = false;
    float attackedTime = -16.0f;  // game time of the last hit taken
    float attackTime = -16.0f;    // counts as attacking until this game time
    bool attackFinished = true;
    bool turning = false;
    bool cancelRotate = false;      // a running turn stops at its next frame
    glm::vec3 startPosition{0.0f};  // the spot it guards, or the ordered destination
    ObjectHandle curWayPoint;
    bool countBackwards = false;
    float spawnTime = 0.0f;
    bool spawned = false;  // made by a spawner
    bool collisionState = false;
    bool animInit = false;
    bool animInitialized = false;
    glm::vec3 upVec{0.0f, 1.0f, 0.0f};

    // Voice.
    float vocalVol = 0.7f;
    std::vector<ClipRef> tauntSnds;
    float tauntDelay = 2.0f;
    float tauntChance = 0.5f;
    float tauntVol = 0.7f;
    float lastTauntTime = 0.0f;
    bool cancelAttackTaunt = false;
    std::vector<ClipRef> alertSnds;
    float alertVol = 0.7f;
    bool alertTaunt = false;
    ClipRef stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
    int jokeActivate = 33;
    int jokeCount = 0;
    float jokePlaying = 0.0f;
    float talkedTime = 0.0f;
    float commandedTime = 0.0f;  // game time of the last accepted use order

    // The player's use action on this character. A friendly character (faction 1) with `followOnUse`
    // takes at most one order per 0.5 s: it clears `orderedMove` and `cancelRotate`, turns towards the
    // player, then either starts following (a follow line) or stays where it stands (a stay line,
    // `startPosition` := its position). Quick repeated uses count towards a joke.
    void CommandNPC();
    // Sends the character to `position`: it becomes the guarded spot, with `runToPos` as an ordered
    // (running) move; any running turn is cancelled.
    void GoToPosition(glm::vec3 position, bool runToPos);
    void ChangeFaction(int factionChange);
    // Whether this character may attack an NPC of `otherFaction`.
    bool isHostileTo(int otherFaction) const;

    // The routines, started by name ("SpawnNPC", ...). Other components start "RotateTowards".
    Routine SpawnNPC();
    Routine StandWatch();
    Routine Patrol();
    Routine AttackTarget();
    Routine Shoot();
    Routine RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer, bool attacking);
    Routine UpdateModelYaw();
    Routine PlayFootSteps();

    // One perception pass: hearing, the lean object, sight range, field of view and the sight ray.
    void CanSeeTarget();
    // The next waypoint index after `index`, walking the route back and forth.
    int PickNextWaypoint(int index);
    void SearchTarget();
    void TravelToPoint(glm::vec3 position);
    void SetSpeed(float speed);
    void InitializeAnim();

    void listFields(FieldVisitor& fields) const override;
    void onEnable() override;
    void onStart() override;

private:
    glm::vec3 eyePosition() const;
    float playerCapsuleHeight() const;
    bool targetIsPlayer() const;
    bool targetIsLeanObject() const;
    bool hitRecently() const;
    void targetThePlayer();
    void setAnimState(int state);
    void playVoice(const ClipRef& clip, float volume);
    void setDetectionRange();
    void ignorePlayerCapsule();
    void stand();
    // The guard's and the follower's move of one pass (not while an attack is due).
    void guardOrFollow();
    void followThePlayer();
    // A target NPC was set and has since died, been disabled or been freed.
    bool targetNpcGone() const;
    // NPCAttack::Fire on `NPCAttackComponent`, when there is one.
    void fireAttack();
    // One perception pass of a guard or a patrol: true when a target is seen or heard (time to
    // attack); otherwise the register is asked for the closest one within the detection range.
    bool perceiveTarget();
    // The closest hostile within `distance`, the player included, by the registry's list.
    void findClosestTarget(float distance);
};

}  // namespace precinct
