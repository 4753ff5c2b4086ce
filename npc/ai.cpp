/*
 * Sets a character up and provides the steps its behaviour is built from: telling friend from foe,
 * taking the player's orders, moving, speaking and animating. onEnable looks up the player, the
 * agent and the registry, which onStart needs to enter the character there. A chase goes from
 * SearchTarget through TravelToPoint to SetSpeed, and `attackFinished` holds the first two back
 * during an attack. The time stamps are compared with the game clock, so their starting values
 * matter.
 */
#include "npc/ai.h"

#include <algorithm>

#include "common/random.h"
#include "npc/character_damage.h"
#include "npc/npc_registry.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/camera_control.h"
#include "player/fps_rigid_body_walker.h"
#include "weapons/player_weapons.h"

namespace precinct {
namespace {

constexpr int kPlayersFaction = 1;
constexpr int kCriminals = 2;
constexpr int kZombies = 3;
constexpr double kCommandInterval = 0.5;  // seconds between accepted use orders
constexpr float kVoiceMaxDistance = 10.0f;

void setUpSource(AudioSource& source, float volume) {
    source.spatialBlend = 1.0f;
    source.pitch = 1.0f;
    source.dopplerLevel = 0.0f;
    source.rolloff = AudioRolloff::Linear;
    source.maxDistance = kVoiceMaxDistance;
    source.playOnEnable = false;
    source.volume = volume;
}

}  // namespace

// Not symmetric: faction 3 is hostile to every other number, even unlisted ones, while an unlisted
// faction is hostile to nobody. So 3 against 4 is true and 4 against 3 is false.
bool AI::isHostileTo(int otherFaction) const {
    switch (factionNum) {
        case kPlayersFaction:
            return otherFaction == kCriminals || otherFaction == kZombies;
        case kCriminals:
            return otherFaction == kPlayersFaction || otherFaction == kZombies;
        case kZombies:
            return otherFaction != kZombies;
        default:
            return false;
    }
}

void AI::onEnable() {
    myTransform = object().handle();
    upVec = {0.0f, 1.0f, 0.0f};
    startPosition = transform().position();
    timeout = 0.0f;
    // Far enough back that hitRecently is false from time 0 on: -16 + 6 is -10. A start at 0 would
    // count as a hit for the first six seconds.
    attackedTime = -16.0f;
    // Same idea for the joke: a 3 s clip gives -6, and its end at -3 is already past.
    if (jokeFx) jokePlaying = -2.0f * jokeFx->length();
    collisionState = false;
    // onEnable can run again on the same character, so sources that exist are reused instead of
    // added twice.
    if (!footstepsFx) footstepsFx = object().add<AudioSource>();
    if (!vocalFx) vocalFx = object().add<AudioSource>();
    setUpSource(*footstepsFx, footStepVol);
    setUpSource(*vocalFx, vocalVol);
    searchMask = layerBit(layer::kWorld) | layerBit(10) | layerBit(layer::kPlayer) | layerBit(layer::kNpc) |
                 layerBit(layer::kPlayerExtra);

    if (Camera* camera = mainCamera(scene()))
        if (CameraControl* view = camera->object().get<CameraControl>()) {
            playerObj = view->playerObj;
            if (SceneObject* weapons = view->weaponObj.get())
                PlayerWeaponsComponent = weapons->getInChildren<PlayerWeapons>(true);
        }
    playerTransform = playerObj;
    if (SceneObject* player = playerObj.get()) FPSWalker = player->get<FPSRigidBodyWalker>();
    if (!CharacterDamageComponent) CharacterDamageComponent = object().get<CharacterDamage>();
    agent = object().get<NavAgent>();
    std::vector<Collider*> found;
    object().getAllInChildren<Collider>(found, true);
    colliders.assign(found.begin(), found.end());
    if (!objectWithAnims) objectWithAnims = object().handle();
    AnimatorComponent = objectWithAnims->getInChildren<Animator>(true);
    if (SceneObject* manager = scene().findByName(kNpcManagerName))
        NPCRegistryComponent = manager->get<NPCRegistry>();

    attackRangeAmt = attackRange;
    setAnimState(0);
    if (!spawned) {
        // Clears what an earlier enable may have left running, so there are never two spawn
        // routines.
        stopAllRoutines();
        startRoutine("SpawnNPC", SpawnNPC());
    }
}

void AI::onStart() {
    if (NPCRegistry* registry = NPCRegistryComponent.get()) registry->Npcs.push_back(Handle<Component>(this));
    // A spawner's character is already chosen to be there: the roll is only for placed ones.
    if (spawned) return;
    randomSpawnChance = std::clamp(randomSpawnChance, 0.0f, 1.0f);
    // With 0.25 about three in four placed characters go, taking value() as uniform from 0 to 1.
    // The character is already registered, so its entry is erased before the object is destroyed.
    if (engine().random().value() > randomSpawnChance) {
        if (NPCRegistry* registry = NPCRegistryComponent.get())
            std::erase_if(registry->Npcs, [this](const Handle<Component>& npc) { return npc.get() == this; });
        scene().destroy(object());
    }
}

void AI::CommandNPC() {
    if (factionNum != kPlayersFaction || !followOnUse) return;
    const float now = static_cast<float>(time().now());
    if (jokeFx) {
        if (now < talkedTime + kCommandInterval) {
            ++jokeCount;
            // With jokeActivate at 3, the fourth quick press in a row sets off the joke.
            if (jokeCount > jokeActivate) {
                const ClipRef& joke = jokeFx2 && engine().random().value() < 0.5f ? jokeFx2 : jokeFx;
                playVoice(joke, vocalVol);
                jokePlaying = now;
                jokeCount = 0;
            }
        } else {
            jokeCount = 0;
        }
        talkedTime = now;
    }
    if (now <= commandedTime + kCommandInterval) return;
    orderedMove = false;
    cancelRotate = false;
    commandedTime = now;
    if (attackFinished && !turning && playerObj) {
        // Ends a turn begun by an earlier order, so that two routines do not rotate the character
        // at once.
        stopRoutine("RotateTowards");
        startRoutine("RotateTowards", RotateTowards(playerObj->transform.position(), 10.0f, 2.0f, false));
    }
    // A joke still playing mutes the spoken reply, but the order itself is carried out.
    const bool jokeRunning = jokeFx && now < jokePlaying + jokeFx->length();
    const bool first = engine().random().value() < 0.5f;
    if (!followPlayer) {
        if (!jokeRunning) playVoice(first ? followFx1 : followFx2, vocalVol);
        followPlayer = true;
    } else {
        if (!jokeRunning) playVoice(first ? stayFx1 : stayFx2, vocalVol);
        // The place to hold becomes where the character stands now, not where it was enabled.
        startPosition = transform().position();
        followPlayer = false;
    }
}

void AI::GoToPosition(glm::vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    factionNum = factionChange;
    // The old target may be a friend under the new faction, so it is not kept.
    target.reset();
}

glm::vec3 AI::eyePosition() const {
    return transform().position() + upVec * eyeHeight;
}

float AI::playerCapsuleHeight() const {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr;
    return capsule ? capsule->height() : 0.0f;
}

bool AI::targetIsPlayer() const {
    return target && target == playerObj;
}

// The lean object is a separate handle from `playerObj`, so SearchTarget has to test for both.
bool AI::targetIsLeanObject() const {
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    return target && walker && target == walker->leanObj;
}

bool AI::hitRecently() const {
    return attackedTime + 6.0f > time().now();
}

void AI::targetThePlayer() {
    target = playerObj;
    // This belongs to an NPC target; left set, it would still describe the previous one.
    TargetAIComponent.reset();
    targetEyeHeight = 0.25f * playerCapsuleHeight();
}

void AI::setAnimState(int state) {
    if (Animator* animator = AnimatorComponent.get()) animator->setInteger("AnimState", state);
}

void AI::playVoice(const ClipRef& clip, float volume) {
    AudioSource* source = vocalFx.get();
    if (!clip || !source) return;
    source->pitch = engine().random().range(0.94f, 1.0f);
    source->spatialBlend = 1.0f;
    // The division offsets the source's own volume: 0.35 on a source at 0.7 is passed as 0.5. The
    // floor of 0.001 avoids dividing by zero on a muted source.
    source->playOneShot(clip, volume / std::max(source->volume, 0.001f));
}

void AI::InitializeAnim() {
    if (!animInitialized) {
        animInit = true;
        animInitialized = true;
    } else {
        animInit = false;
    }
}

// Speed alone is not enough: without a path the character is treated as standing, whatever `speed`
// says.
void AI::SetSpeed(float speed) {
    const NavAgent* nav = agent.get();
    const bool hasPath = nav && nav->hasPath();
    if (hasPath && speed > walkSpeed) {
        setAnimState(2);
        stepInterval = runStepTime;
    } else if (hasPath && speed > 0.0f) {
        setAnimState(1);
        stepInterval = walkStepTime;
    } else {
        stepInterval = -1.0f;
        // The idle state waits until the attack is over and `attackTime` has passed, so it does
        // not cut the attack animation short.
        if (attackFinished && attackTime < time().now()) setAnimState(0);
    }
}

void AI::TravelToPoint(glm::vec3 position) {
    if (!attackFinished) return;
    NavAgent* nav = agent.get();
    if (!nav) return;
    nav->setDestination(position);
    nav->isStopped = false;
    nav->speed = speedAmt;
    // Comes last because SetSpeed asks the agent whether it has a path.
    SetSpeed(speedAmt);
}

void AI::SearchTarget() {
    if (!attackFinished) return;
    // An NPC target counts only while its AI is active. The player and the lean object are
    // recognised by handle instead, since `TargetAIComponent` is empty when the player is
    // targeted.
    const bool liveNpc = TargetAIComponent && TargetAIComponent->isActiveAndEnabled();
    if (target && (targetIsPlayer() || targetIsLeanObject() || liveNpc)) {
        if (!huntPlayer) speedAmt = runSpeed;
        TravelToPoint(target->transform.position());
    } else {
        timeout = 0.0f;
        damaged = false;
    }
}

// Walks the points to and fro: with three of them, starting at 0, the order is 1, 2, 1, 0, 1. A
// missing group or fewer than two points gives 0, so that result does not prove a point exists.
int AI::PickNextWaypoint(int index) {
    const SceneObject* group = waypointGroup.get();
    const int count = group ? static_cast<int>(group->children().size()) : 0;
    if (count < 2) return 0;
    if (!countBackwards) {
        if (index + 1 < count) return index + 1;
        countBackwards = true;
        return index - 1;
    }
    if (index > 0) return index - 1;
    countBackwards = false;
    return 1;
}

void AI::setDetectionRange() {
    // A range of 20 becomes 120 for six seconds after a hit. It falls back only when this is
    // called again.
    attackRangeAmt = hitRecently() ? 6.0f * attackRange : attackRange;
}

void AI::ignorePlayerCapsule() {
    if (collisionState) return;
    const SceneObject* player = playerObj.get();
    const FPSRigidBodyWalker* walker = FPSWalker.get();
    const CapsuleCollider* capsule = walker ? walker->capsule.get() : nullptr;
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    if (!player || !player->activeInHierarchy() || !capsule || !physics) return;
    for (const Handle<Collider>& own : colliders)
        if (const Collider* c = own.get()) physics->ignoreCollision(*c, *capsule);
    // Set only once everything needed was found, so earlier calls can be repeated until one
    // succeeds; onEnable clears it.
    collisionState = true;
}

void AI::stand() {
    speedAmt = 0.0f;
    // The agent stays stopped until TravelToPoint releases it.
    if (NavAgent* nav = agent.get()) nav->isStopped = true;
    SetSpeed(0.0f);
    if (attackFinished && attackTime < time().now()) setAnimState(0);
}

}  // namespace precinct
