// The character's timed routines: starting up, guarding, patrolling, attacking, turning, the
// model's yaw and the footsteps.
#include <cmath>

#include "common/angles.h"
#include "common/random.h"
#include "common/smoothing.h"
#include "npc/ai.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/transform.h"
#include "player/fps_rigid_body_walker.h"

namespace precinct {
namespace {

// Runs the character as a chain of coroutines. `SpawnNPC` readies the agent and chooses hunting,
// patrol or guard; `Patrol` and `StandWatch` then loop over perceiving, attacking and moving, and
// stay suspended while `AttackTarget` runs. `AttackTarget` waits for each `Shoot` but lets
// `RotateTowards` run beside it. They communicate through members: `speedAmt` and `startPosition`
// steer travel, `attackTime` holds movement back after a shot, and an empty `target` ends an
// attack.
constexpr float kPassWait = 0.3f;    // seconds between passes of the behaviour routines
constexpr float kSearchTime = 6.0f;  // seconds a visible target is remembered
constexpr float kAgentAcceleration = 60.0f;
constexpr float kHunterRange = 2048.0f;
constexpr float kModelYawSpeed = 180.0f;  // degrees per second

// Gives the zero-based place of `child` among the direct children, or -1 when it is not one of
// them.
int indexOfChild(const SceneObject& group, const SceneObject* child) {
    const auto children = group.children();
    for (std::size_t i = 0; i < children.size(); ++i)
        if (children[i] == child) return static_cast<int>(i);
    return -1;
}

// Returns null for an empty list; callers check for that first, because they dereference the
// result directly.
const ClipRef* pickClip(const std::vector<ClipRef>& clips, Random& random) {
    if (clips.empty()) return nullptr;
    return &clips[random.pickIndex(clips.size())];
}

// Clears the turn's flags however the turn ends, stopped by name included.
struct TurnFlags {
    AI& ai;
    ~TurnFlags() {
        ai.cancelRotate = false;
        ai.turning = false;
    }
};

}  // namespace

// Generation 0 marks a handle that was never set. Without this check, a character with no NPC
// target would look the same as one whose target was freed.
bool AI::targetNpcGone() const {
    if (TargetAIComponent.id().generation == 0) return false;
    const AI* other = TargetAIComponent.get();
    return !other || !other->isActiveAndEnabled();
}

// Also serves as the restart point: `StandWatch` and `Patrol` start it again when `huntPlayer` is
// switched on while they run.
Routine AI::SpawnNPC() {
    co_await waitSeconds(0.1);
    if (NavAgent* nav = agent.get()) {
        nav->setEnabled(false);
        nav->setEnabled(true);
        nav->speed = runSpeed;
        nav->acceleration = kAgentAcceleration;
    }
    // An agent not yet on the mesh gets one more frame; if it still isn't there, no behaviour
    // routine starts and the character stays idle.
    if (!agent || !agent->isOnNavMesh()) {
        co_await nextFrame();
        if (!agent || !agent->isOnNavMesh()) {
            logWarning(
                "<color=red>NPC can't find Navmesh:</color> Please bake Navmesh for this scene or reposition "
                "NPC closer to navmesh.");
            co_return;
        }
    }
    // Starts the blind second that `CanSeeTarget` observes.
    spawnTime = static_cast<float>(time().now());
    startRoutine("PlayFootSteps", PlayFootSteps());
    // When the animated model is the character's own object, the yaw routine would overwrite the
    // rotation that `RotateTowards` sets.
    if (objectWithAnims != myTransform) startRoutine("UpdateModelYaw", UpdateModelYaw());

    if (huntPlayer) {
        factionNum = 2;
        targetThePlayer();
        attackRange = kHunterRange;
        if (const SceneObject* player = playerObj.get())
            lastVisibleTargetPosition =
                player->transform.position() + player->transform.up() * targetEyeHeight;
        startRoutine("AttackTarget", AttackTarget());
        speedAmt = runSpeed;
        if (const SceneObject* player = playerObj.get()) TravelToPoint(player->transform.position());
        co_return;
    }
    const SceneObject* group = waypointGroup.get();
    // Anything missing from the route, including a `firstWaypoint` beyond the last child, falls
    // through to guarding `startPosition`.
    if (!standWatch && group && firstWaypoint >= 1) {
        if (SceneObject* first = group->child(static_cast<std::size_t>(firstWaypoint - 1))) {
            curWayPoint = first->handle();
            startPosition = first->transform.position();
            speedAmt = runSpeed;
            TravelToPoint(startPosition);
            startRoutine("Patrol", Patrol());
            co_return;
        }
    }
    TravelToPoint(startPosition);
    startRoutine("StandWatch", StandWatch());
}

// With `pickNextDestDist` at 2.5 the character stands within 2.5 m and runs beyond 5 m. In between
// it drops to a walk only 2 s after it last ran, which keeps the pace from flickering around 5 m.
void AI::followThePlayer() {
    const SceneObject* player = playerObj.get();
    if (!player) return;
    const glm::vec3 playerPos = player->transform.position();
    const float d = glm::length(playerPos - transform().position());
    if (d <= pickNextDestDist) {
        stand();
        return;
    }
    const float now = static_cast<float>(time().now());
    if (d > 2.0f * pickNextDestDist) {
        speedAmt = runSpeed;
        lastRunTime = now;
    } else if (lastRunTime + 2.0f < now) {
        speedAmt = walkSpeed;
    }
    InitializeAnim();
    TravelToPoint(playerPos);
}

void AI::guardOrFollow() {
    if (followPlayer && !orderedMove) {
        followThePlayer();
        return;
    }
    if (glm::length(startPosition - transform().position()) > pickNextDestDist) {
        // An ordered move is run, while drifting back to a guarded spot is walked.
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        InitializeAnim();
        TravelToPoint(startPosition);
    } else {
        stand();
    }
}

// Range and collider setup come before the sight test that depends on them. The registry is asked
// only when nothing was noticed, so whatever it finds is first looked at in a later pass.
bool AI::perceiveTarget() {
    setDetectionRange();
    ignorePlayerCapsule();
    CanSeeTarget();
    if (targetVisible || heardPlayer || heardTarget) return true;
    findClosestTarget(attackRangeAmt);
    return false;
}

Routine AI::StandWatch() {
    for (;;) {
        if (huntPlayer) {
            startRoutine("SpawnNPC", SpawnNPC());
            co_return;
        }
        // The guard's loop is suspended until the attack gives up, so guarding and attacking do
        // not steer the agent at the same time.
        if (perceiveTarget()) co_await waitFor(startRoutine("AttackTarget", AttackTarget()));
        // `attackTime` lies 2 s past the last shot, so the character holds its ground briefly
        // before moving off.
        if (time().now() > attackTime) guardOrFollow();
        if (animInit)
            co_await nextFrame();
        else
            co_await waitSeconds(kPassWait);
    }
}

Routine AI::Patrol() {
    for (;;) {
        if (huntPlayer) {
            startRoutine("SpawnNPC", SpawnNPC());
            co_return;
        }
        const SceneObject* group = waypointGroup.get();
        const SceneObject* point = curWayPoint.get();
        // A route or waypoint that has gone away turns the patrol into a guard of `startPosition`.
        if (!group || !point) {
            startRoutine("StandWatch", StandWatch());
            co_return;
        }
        const glm::vec3 pointPos = point->transform.position();
        const float d = glm::length(pointPos - transform().position());
        const int count = static_cast<int>(group->children().size());
        const int i = indexOfChild(*group, point);
        if (d < pickNextDestDist) {
            // A one-way patrol ends at the last child (index 3 of 4), and a lone waypoint ends it
            // at once. `startPosition` is moved there so that `StandWatch` doesn't walk the
            // character back to the start.
            if ((patrolOnce && i == count - 1) || count == 1) {
                speedAmt = 0.0f;
                startPosition = pointPos;
                startRoutine("StandWatch", StandWatch());
                co_return;
            }
            // `pointPos` was read before this change, so travel in this pass still heads for the
            // old waypoint and the new one counts from the next pass.
            if (SceneObject* next = group->child(static_cast<std::size_t>(PickNextWaypoint(i))))
                curWayPoint = next->handle();
            // A spawned character runs to its first waypoint and walks from then on.
            if (spawned) walkOnPatrol = true;
        }

        if (perceiveTarget()) co_await waitFor(startRoutine("AttackTarget", AttackTarget()));

        if (time().now() > attackTime) {
            // An ordered move interrupts the route for good: on arrival the patrol ends and the
            // character guards the ordered spot.
            if (orderedMove && !followPlayer) {
                if (glm::length(startPosition - transform().position()) > pickNextDestDist) {
                    speedAmt = runSpeed;
                    TravelToPoint(startPosition);
                } else {
                    stand();
                    startRoutine("StandWatch", StandWatch());
                    co_return;
                }
            } else if (followPlayer && !orderedMove) {
                followThePlayer();
            } else {
                speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
                TravelToPoint(pointPos);
            }
        }
        co_await waitSeconds(kPassWait);
    }
}

// Loops until the target is gone, out of range or not found in time, then returns to the guard or
// patrol that waited for it. A hunter skips the range and time limits.
Routine AI::AttackTarget() {
    for (;;) {
        if (time().levelTime() < 1.0) co_await waitSeconds(1.0);
        if (!target || (targetNpcGone() && !huntPlayer)) {
            damaged = false;
            heardPlayer = false;
            heardTarget = false;
            timeout = 0.0f;
            // The dead character goes as a target too: kept, it would stand in for "no target" and
            // keep this one from hearing the player.
            if (targetNpcGone()) target.reset();
            TargetAIComponent.reset();
            co_return;
        }

        const float now = static_cast<float>(time().now());
        Random& random = engine().random();
        // The alert line plays once per alarm, since `alertTaunt` is cleared only when a search
        // runs out. Later taunts need `tauntDelay` to have passed and then a roll of the dice on
        // each pass.
        if (!alertTaunt && !alertSnds.empty()) {
            alertTaunt = true;
            playVoice(*pickClip(alertSnds, random), alertVol);
            lastTauntTime = now;
        } else if (lastTauntTime + tauntDelay < now && random.value() < tauntChance && !tauntSnds.empty()) {
            playVoice(*pickClip(tauntSnds, random), tauntVol);
            lastTauntTime = now;
        }

        const float dist = glm::length(target->transform.position() - transform().position());
        if (!huntPlayer) {
            if ((heardPlayer && (targetIsPlayer() || targetIsLeanObject())) || heardTarget) SearchTarget();
            // Ending here resumes the waiting routine, which was left at walking speed by the line
            // above its return.
            if (dist > attackRangeAmt) {
                target.reset();
                speedAmt = walkSpeed;
                co_return;
            }
        } else if (const SceneObject* player = playerObj.get()) {
            targetThePlayer();
            speedAmt = runSpeed;
            TravelToPoint(player->transform.position());
        }

        const FPSRigidBodyWalker* walker = FPSWalker.get();
        if (pursueTarget && walker && walker->leanObj) {
            lastVisibleTargetPosition = walker->leanObj->transform.position();
        } else {
            lastVisibleTargetPosition =
                target->transform.position() + target->transform.up() * targetEyeHeight;
        }
        // This may clear `target`, so every use below checks it again.
        CanSeeTarget();

        if (target && targetVisible) {
            // Each sighting renews the search time: last seen at 20.0, the target is looked for
            // until 26.0.
            timeout = now + kSearchTime;
            if (dist <= shootRange) {
                // A turn under way tracks a live target by itself; restarting it on each pass
                // would only reset its 2 s limit.
                if (!turning) {
                    stopRoutine("RotateTowards");
                    startRoutine("RotateTowards",
                                 RotateTowards(lastVisibleTargetPosition, 20.0f, 2.0f, true));
                }
                if (NavAgent* nav = agent.get()) nav->speed = 0.0f;
            } else if (!huntPlayer) {
                SearchTarget();
            }
            InitializeAnim();
            speedAmt = runSpeed;
            // Height is removed from both vectors, so a target on a stair above can still be
            // within `shootAngle`.
            glm::vec3 toTarget = lastVisibleTargetPosition - eyePosition();
            glm::vec3 facing = transform().forward();
            toTarget.y = 0.0f;
            facing.y = 0.0f;
            // Range and facing must both fit; until the turn brings the angle under `shootAngle`,
            // the loop passes without a shot.
            if (dist < shootRange && angleBetween(facing, toTarget) < shootAngle) {
                if (attackFinished) {
                    const RoutineHandle shot = startRoutine("Shoot", Shoot());
                    co_await waitFor(shot);
                } else if (NavAgent* nav = agent.get()) {
                    nav->isStopped = true;
                }
            }
        } else if (target && !huntPlayer && attackFinished) {
            // Once the search time is over, the alarm is cleared and `target` emptied; the check
            // at the top of the next pass then ends the routine.
            if (timeout < now) {
                heardPlayer = false;
                heardTarget = false;
                alertTaunt = false;
                speedAmt = 0.0f;
                if (NavAgent* nav = agent.get()) {
                    nav->speed = 0.0f;
                    nav->isStopped = true;
                }
                target.reset();
            } else {
                InitializeAnim();
                speedAmt = runSpeed;
                SearchTarget();
            }
        }
        if (animInit)
            co_await nextFrame();
        else
            co_await waitSeconds(kPassWait);
    }
}

Routine AI::Shoot() {
    attackFinished = false;
    if (NavAgent* nav = agent.get()) {
        nav->speed = 0.0f;
        nav->isStopped = true;
    }
    setAnimState(3);
    if (Animator* animator = AnimatorComponent.get()) animator->setTrigger("Attack");
    co_await waitSeconds(delayShootTime);
    fireAttack();
    if (cancelAttackTaunt)
        if (AudioSource* voice = vocalFx.get()) voice->stop();
    // Set after firing, so the 2 s count from the shot and not from the start of the animation.
    attackTime = static_cast<float>(time().now()) + 2.0f;
    co_await waitSeconds(delayShootTime + engine().random().range(shotDuration, shotDuration + 0.75f));
    attackFinished = true;
    setAnimState(0);
}

// Turns for at most `turnTimer` seconds, and stops the agent first so that it does not travel
// during the turn. `position` is only the starting aim: a live target, when `attacking`, or a
// pursued lean object replaces it each frame.
Routine AI::RotateTowards(glm::vec3 position, float rotationSpeed, float turnTimer, bool attacking) {
    TurnFlags flags{*this};
    if (NavAgent* nav = agent.get()) {
        nav->speed = 0.0f;
        nav->isStopped = true;
    }
    const double end = time().now() + turnTimer;
    while (time().now() < end && !cancelRotate) {
        turning = true;
        glm::vec3 aim = position;
        const bool liveNpc = TargetAIComponent && TargetAIComponent->isActiveAndEnabled();
        if (attacking && target && (targetIsPlayer() || liveNpc)) {
            aim = target->transform.position() + target->transform.up() * targetEyeHeight;
            lastVisibleTargetPosition = aim;
        } else if (pursueTarget) {
            aim = lastVisibleTargetPosition;
        }
        const glm::vec3 direction = aim - transform().position();
        // Straight above or below: no yaw to turn to. A direction along one axis still has one.
        if (direction.x == 0.0f && direction.z == 0.0f) break;
        // The share of the remaining angle covered per frame is speed times frame time: at 20 and
        // 60 frames per second that is a third, so the turn slows as it closes in.
        const glm::quat turned =
            slerp(transform().rotation(), lookRotation(direction, upVec), rotationSpeed * time().frameTime());
        // Only the yaw is kept, so aiming at something higher or lower does not tilt the body.
        transform().setEulerAngles({0.0f, quatToEuler(turned).y, 0.0f});
        co_await nextFrame();
    }
}

Routine AI::UpdateModelYaw() {
    for (;;) {
        const float goal = stepInterval > 0.0f ? movingYaw : idleYaw;
        // A 90° difference between the standing and moving yaw takes half a second to cross.
        yawAmt = moveTowards(yawAmt, goal, kModelYawSpeed * time().frameTime());
        if (SceneObject* model = objectWithAnims.get())
            model->transform.setLocalRotation(angleAxis(yawAmt, {0.0f, 1.0f, 0.0f}));
        co_await nextFrame();
    }
}

Routine AI::PlayFootSteps() {
    for (;;) {
        AudioSource* source = footstepsFx.get();
        if (!footSteps.empty() && stepInterval > 0.0f && source) {
            source->pitch = 1.0f;
            // The floor of 0.001 prevents a division by zero on a muted source. A `footStepVol` of
            // 0.5 on a source at 0.25 passes 2.0.
            source->playOneShot(*pickClip(footSteps, engine().random()),
                                footStepVol / std::max(source->volume, 0.001f));
        }
        // Standing still, the loop checks every frame, so the first step sounds as soon as the
        // character moves.
        if (stepInterval > 0.0f)
            co_await waitSeconds(stepInterval);
        else
            co_await nextFrame();
    }
}

}  // namespace precinct
