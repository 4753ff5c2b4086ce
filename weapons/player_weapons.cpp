/*
 * Decides which weapon slot is in hand and carries out the change. Controls, finished grenade
 * throws and drops all lead to SelectWeapon, a routine that lowers the outgoing weapon, waits,
 * then activates the chosen one and points the aim, hub and camera components at it. Slots index
 * weaponOrder, and slot 0 stands for empty hands, the last fallback. State is carried between
 * frames by flags and time stamps: switchTime drives the lock that holds back the controls,
 * dropWeapon asks the next cycle for a replacement, and pullGrenadeState refuses other switches
 * during an off-hand throw.
 */
#include "weapons/player_weapons.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "player/input_control.h"
#include "player/weapon_pickup.h"
#include "weapons/ironsights.h"
#include "weapons/weapon_behavior.h"

namespace precinct {
namespace {

// An index, so it means the second audio source found on this object. Users check the list's size
// first, and an object with fewer sources goes without these sounds.
constexpr int kEffectsSource = 1;  // aSources: reload, ready and pull sounds
constexpr int kDirectSlots = 9;    // "Select Weapon 1" to "Select Weapon 9"

// Lowering of the outgoing weapon during a switch (the aim component moves it by this much).
constexpr float kLowerVertical = -1.2f;
// Also used for a vertical weapon when the switch raises an off-hand grenade.
constexpr float kLowerNormal = -0.4f;
// A raised weapon starts this far below its resting height.
constexpr float kRaiseDepth = 0.3f;

// Throw strength of a dropped weapon by the walker's forward input.
constexpr float kThrowForward = 8.0f;
constexpr float kThrowBack = 2.0f;
constexpr float kThrowStill = 4.0f;
constexpr float kDeadThrowForward = 4.0f;
constexpr float kDeadThrowOther = 2.0f;
// The drop leaves from a little ahead of and below the view, spinning about its up and right axes.
constexpr float kDropAhead = 0.25f;
constexpr float kDropBelow = 0.25f;
constexpr float kDropSpin = 7.0f;

float nowOf(const Time& t) {
    return static_cast<float>(t.now());
}

// A slot without an animator may still be switched to or from; it just gets no trigger.
void trigger(Animator* animator, std::string_view name) {
    if (animator) animator->setTrigger(name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Start-up

void PlayerWeapons::onStart() {
    // The lookups form a chain: main camera, its CameraControl, the player object that names, then
    // the player's components. A missing link leaves the later handles unset, which is why the
    // other methods test each one.
    myTransform = object();
    if (Camera* camera = mainCamera(scene())) {
        SceneObject& cameraObject = camera->object();
        mainCamTransform = cameraObject;
        cameraObj = cameraObject.parent();
        CameraControlComponent = cameraObject.get<CameraControl>();
    }
    if (const CameraControl* view = CameraControlComponent.get()) playerObj = view->playerObj;
    if (SceneObject* player = playerObj.get()) {
        InputComponent = player->get<InputControl>();
        FPSWalkerComponent = player->get<FPSRigidBodyWalker>();
        FPSPlayerComponent = player->get<FPSPlayer>();
        IronsightsComponent = player->get<Ironsights>();
    }

    const int slots = static_cast<int>(weaponOrder.size());
    // The clamp needs at least one slot, because std::clamp is undefined when the upper bound,
    // here -1, is below the lower. With 10 slots a firstWeapon of 12 becomes 9.
    const int first = slots > 0 ? std::clamp(firstWeapon, 0, slots - 1) : 0;
    CurrentWeaponBehaviorComponent = weaponAt(first);
    backupWeaponBehavior_ = weaponAt(backupWeapon);

    std::vector<WeaponBehavior*> found;
    object().getAllInChildren<WeaponBehavior>(found, true);
    weaponBehaviors.assign(found.begin(), found.end());
    std::vector<AudioSource*> sources;
    object().getAll<AudioSource>(sources);
    aSources.assign(sources.begin(), sources.end());
    // A source of its own for the switch sound, so SelectWeapon does not disturb the effects
    // source that reloads use and DropWeapon stops.
    if (SceneObject* player = playerObj.get()) {
        AudioSource& source = player->add<AudioSource>();
        source.spatialBlend = 0.0f;
        source.playOnEnable = false;
        aSource = source;
    }

    // Must run before the grenade lookup below: grenadeWeapon is copied from weaponNumber and
    // later used as a slot in weaponOrder.
    for (int slot = 0; slot < slots; ++slot)
        if (WeaponBehavior* weapon = weaponAt(slot)) weapon->weaponNumber = slot;

    currentGrenade = 0;
    GrenadeWeaponBehaviorComponent = grenadeAt(0);
    if (const WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get())
        grenadeWeapon = grenade->weaponNumber;

    // An unowned first weapon falls back to slot 0, which switchAccepted lets through without
    // ownership.
    if (slots > 0) {
        const WeaponBehavior* chosen = weaponAt(first);
        startRoutine(SelectWeapon(chosen && chosen->haveWeapon ? first : 0, false, false));
    }
    // Done before the count, since UpdateTotalWeapons leaves out weapons whose addsToTotalWeaps is
    // false. The total then means weapons the player has besides the backup.
    if (WeaponBehavior* backup = backupWeaponBehavior_.get()) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    }
    UpdateTotalWeapons();
    // Searches the scene only when no light was assigned beforehand.
    if (!sunLightObj)
        if (Light* sun = firstActiveDirectionalLight(scene())) sunLightObj = sun->object();
}

// ---------------------------------------------------------------------------------------------------
// Every frame

void PlayerWeapons::onFrame() {
    // Comes before the input check, so locked controls do not hold up the request for the weapon
    // saved in prevWepToGrenIndex.
    if (grenadeThrownState) {
        startRoutine(SelectWeapon(prevWepToGrenIndex, false, true));
        pullGrenadeState = false;
        grenadeThrownState = false;
        offhandThrowActive = false;
    }

    const Time& t = time();
    const InputControl* input = InputComponent.get();
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const FPSPlayer* hub = FPSPlayerComponent.get();
    const WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    const bool dead = hub && hub->hitPoints < 1.0f;
    // Firing blocks the controls, except for a dead player, whose weapon must still be dropped in
    // readWeaponControls. `switching` blocks them even then, so the death drop waits for the lock
    // to end. Its value is from the previous frame, as updateLocks runs below.
    const bool readsInput = input && t.levelTime() > kQuietStart && t.timeScale() > 0.0f &&
                            !(walker && !walker->grounded && walker->sprintActive) && !switching &&
                            !input->toggleCameraHold && !(current && current->shooting && !dead) &&
                            !(walker && walker->holdingObject);
    if (readsInput) readWeaponControls(*input);

    updateLocks();
    pauseEffectsSource();
}

// The order matters. Grenade controls come first because the sprint lock does not hold them back,
// and the drop comes before `cycle` so that a dropWeapon flag raised here can be answered in the
// same frame.
void PlayerWeapons::readWeaponControls(const InputControl& input) {
    if (input.selectGrenPress && !displayingGrenade) selectGrenadeType();
    startOffhandThrow();
    if (sprintSwitching) return;

    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const FPSPlayer* hub = FPSPlayerComponent.get();
    WeaponBehavior* current = CurrentWeaponBehaviorComponent.get();
    if ((input.dropPress || input.xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
        !(walker && walker->sprintActive) && current && current->droppable && !current->dropWillDupe)
        DropWeapon(currentWeapon);

    // deadDropped makes this happen once per death. `droppable` is forced on, so even a weapon
    // such as the backup, which onStart marks as not droppable, leaves the hand. The muzzle flash
    // is hidden in case the player died in mid-shot.
    if (hub && hub->hitPoints < 1.0f && !deadDropped) {
        if (current) {
            current->droppable = true;
            if (SceneObject* flash = current->muzzleFlash.get()) {
                if (MeshRenderer* mesh = flash->get<MeshRenderer>()) mesh->setEnabled(false);
                if (SpriteRenderer* sprite = flash->get<SpriteRenderer>()) sprite->setEnabled(false);
            }
        }
        deadDropped = true;
        DropWeapon(currentWeapon);
    }

    cycle(input);
    selectDirectSlot(input);
}

// The next grenade type is taken only when it is owned and has grenades; the choice is shown for a
// moment, then the previous weapon comes back.
void PlayerWeapons::selectGrenadeType() {
    if (grenadeOrder.empty()) return;
    // Wraps round: with three types and currentGrenade 2 the next is 0. The empty list is refused
    // above because the remainder by 0 is undefined.
    const int next = (currentGrenade + 1) % static_cast<int>(grenadeOrder.size());
    if (const WeaponBehavior* grenade = grenadeAt(next); grenade && grenade->haveWeapon && grenade->ammo > 0)
        currentGrenade = next;
    GrenadeWeaponBehaviorComponent = grenadeAt(currentGrenade);
    const WeaponBehavior* chosen = GrenadeWeaponBehaviorComponent.get();
    // The type may have stayed the same, so ownership and ammo are tested again before anything is
    // shown.
    if (!chosen || !chosen->haveWeapon || chosen->ammo <= 0) return;
    grenadeWeapon = chosen->weaponNumber;
    // Saved before the switch, since SelectWeapon overwrites currentWeapon; DisplayGrenadeSwitch
    // uses it to go back.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = nowOf(time());
    // Passing true for isOffhandThrow lets the grenade through even when its cycleSelect is off.
    startRoutine(SelectWeapon(grenadeWeapon, true, false));
    startRoutine(DisplayGrenadeSwitch());
}

// The throw's flags are set only when the grenade can be raised: a refused raise that still set
// `pullGrenadeState` would refuse every later switch, since only the grenade in hand clears it.
void PlayerWeapons::startOffhandThrow() {
    const InputControl* input = InputComponent.get();
    const WeaponBehavior* grenade = GrenadeWeaponBehaviorComponent.get();
    const CameraControl* view = CameraControlComponent.get();
    // A grenade already in hand is left to its own controls, and a running throw or grenade
    // display must end before another starts.
    if (!input || !grenade || currentWeapon == grenadeWeapon || grenade->ammo <= 0 || displayingGrenade ||
        !input->grenadeHold || pullGrenadeState || (view && view->rotating))
        return;
    if (!switchAccepted(grenadeWeapon, true)) return;
    if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.get()) current->CancelWeaponPull(false);
    offhandThrowActive = true;
    prevWepToGrenIndex = currentWeapon;
    startRoutine(SelectWeapon(grenadeWeapon, true, false));
    // Raised after the switch is requested, because switchAccepted refuses everything while it is
    // set.
    pullGrenadeState = true;
    grenadeThrownState = false;
}

// Picks at most one slot per frame; -1 means no change. A previous-weapon input wins over a
// next-weapon input and over a pending drop. Turning the camera silences the wheel but not the
// buttons.
void PlayerWeapons::cycle(const InputControl& input) {
    if (time().timeScale() <= 0.0f) return;
    const CameraControl* view = CameraControlComponent.get();
    const bool rotating = view && view->rotating;
    const float wheel = input.mouseWheel;
    int chosen = -1;
    if ((wheel < 0.0f && !rotating) || input.selectPrevPress || input.xboxDpadLeftPress) {
        chosen = searchPrevious();
    } else if ((wheel > 0.0f && !rotating) || input.selectNextPress || input.xboxDpadRightPress ||
               (dropWeapon && totalWeapons != 0)) {
        chosen = searchNext();
        // A drop with nothing left to cycle to must not leave the dropped weapon in hand.
        if (chosen < 0 && dropWeapon) {
            const WeaponBehavior* backup = backupWeaponBehavior_.get();
            chosen = backup && backup->haveWeapon && backup->cycleSelect ? backupWeapon : 0;
        }
    }
    if (chosen >= 0) startRoutine(SelectWeapon(chosen, false, false));
}

// Shared by both searches. After a drop the backup is passed over so that a regular weapon is
// preferred; `cycle` falls back to it only when the search finds nothing.
bool PlayerWeapons::candidate(int slot) const {
    if (slot == currentWeapon || (dropWeapon && slot == backupWeapon)) return false;
    const WeaponBehavior* weapon = weaponAt(slot);
    return weapon && weapon->haveWeapon && weapon->cycleSelect;
}

// Downward from the slot in hand to 0, then from the last slot down.
int PlayerWeapons::searchPrevious() const {
    // With five slots and slot 2 in hand the order is 1, 0, 4, 3.
    const int last = static_cast<int>(weaponOrder.size()) - 1;
    for (int slot = currentWeapon - 1; slot >= 0; --slot)
        if (candidate(slot)) return slot;
    for (int slot = last; slot > currentWeapon; --slot)
        if (candidate(slot)) return slot;
    return -1;
}

// Upward from the slot in hand to the last, then from 0 up to the second-to-last.
int PlayerWeapons::searchNext() const {
    const int last = static_cast<int>(weaponOrder.size()) - 1;
    if (currentWeapon < last)
        for (int slot = currentWeapon + 1; slot <= last; ++slot)
            if (candidate(slot)) return slot;
    // Leaving out the last slot loses nothing: either the loop above has tried it or it is the one
    // in hand. Slots tried twice do no harm, as `candidate` gives the same answer.
    for (int slot = 0; slot < last; ++slot)
        if (candidate(slot)) return slot;
    return -1;
}

// Holster wins over the number keys, and the lowest number wins when several are pressed. Slot n
// reads keys[n - 1], and numbers past the end are ignored: with six slots the last is 5, so key 7
// does nothing.
void PlayerWeapons::selectDirectSlot(const InputControl& input) {
    const bool keys[kDirectSlots] = {input.selectWeap1Press, input.selectWeap2Press, input.selectWeap3Press,
                                     input.selectWeap4Press, input.selectWeap5Press, input.selectWeap6Press,
                                     input.selectWeap7Press, input.selectWeap8Press, input.selectWeap9Press};
    const int last = static_cast<int>(weaponOrder.size()) - 1;
    int chosen = -1;
    if (input.holsterPress) {
        chosen = 0;
    } else {
        for (int slot = 1; slot <= kDirectSlots && chosen < 0; ++slot)
            if (keys[slot - 1] && slot <= last) chosen = slot;
    }
    // SelectWeapon does not compare the slots itself, so without this test the key of the weapon
    // in hand would lower and raise it again.
    if (chosen >= 0 && chosen != currentWeapon) startRoutine(SelectWeapon(chosen, false, false));
}

// The locks are worked out afresh from time stamps, so moving a stamp back shortens its lock. The
// time limit on displayingGrenade also ends the display when the switch back to the previous
// weapon was refused.
void PlayerWeapons::updateLocks() {
    const float now = nowOf(time());
    switching = now < switchTime + kSwitchLock;
    if (now > grenDisplayTime + kGrenadeDisplayLimit) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchLock;
}

// audioPaused records that the pause was made here, so when time runs again only a sound cut off
// by the pause is resumed and a silent source is not started.
void PlayerWeapons::pauseEffectsSource() {
    if (aSources.size() <= static_cast<std::size_t>(kEffectsSource)) return;
    AudioSource* effects = aSources[kEffectsSource].get();
    if (!effects) return;
    if (time().timeScale() <= 0.0f) {
        if (effects->isPlaying() && !audioPaused) {
            effects->pause();
            audioPaused = true;
        }
    } else if (audioPaused) {
        effects->play();
        audioPaused = false;
    }
}

void PlayerWeapons::onAfterFrame() {
    // Done after the frame, so the weapon root follows where the camera ended up rather than
    // trailing behind it. Only the position is copied.
    if (const SceneObject* camera = mainCamTransform.get())
        transform().setPosition(camera->transform.position());
}

// ---------------------------------------------------------------------------------------------------
// Switching

bool PlayerWeapons::switchAccepted(int index, bool isOffhandThrow) const {
    const WeaponBehavior* target = weaponAt(index);
    if (!target) return false;
    if (!target->haveWeapon && index != 0) return false;
    if (!target->cycleSelect && !isOffhandThrow) return false;
    if (const FPSRigidBodyWalker* walker = FPSWalkerComponent.get(); walker && walker->hideWeapon)
        return false;
    return !pullGrenadeState;
}

// Runs in two halves around a wait: the first lowers the weapon in hand, the second swaps the
// objects. currentWeapon keeps naming the outgoing slot until the second half. endOffhandThrow
// marks the return from a grenade.
Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    if (SceneObject* camera = mainCamTransform.get()) CameraAnimatorComponent = camera->get<Animator>();
    WeaponObjAnimatorComponent = animatorAt(currentWeapon);
    // Cleared before the acceptance test, so a refused switch ends the pending drop too; otherwise
    // `cycle` would ask for a replacement again every frame.
    dropWeapon = false;
    if (!switchAccepted(index, isOffhandThrow)) co_return;

    // Takes slot 0 out of the wheel cycle while a weapon is held. Holstering still reaches it,
    // because switchAccepted does not ask whether slot 0 is owned.
    if (index != 0)
        if (WeaponBehavior* emptyHands = weaponAt(0)) emptyHands->haveWeapon = false;
    // Aiming is cancelled here, so the incoming weapon does not start at the sights.
    if (FPSPlayer* hub = FPSPlayerComponent.get()) hub->zoomed = false;

    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Chooses between the plain switch animation and the one that comes out of the sprint pose.
    // With no walker it is false.
    const bool upright = walker && !walker->canRun && !walker->proneMove;
    Ironsights* aim = IronsightsComponent.get();
    WeaponBehavior* outgoing = weaponAt(currentWeapon);
    if (outgoing) {
        // Applies to weapons that load part of a clip at a time, such as 1 round of 8. This test
        // reads aim->reloading, so the flag may only be cleared further down.
        if (outgoing->bulletsToReload != outgoing->bulletsPerClip && aim && aim->reloading) {
            trigger(outgoing->WeaponAnimatorComponent.get(), "Neutral");
            outgoing->bulletsReloaded = 0;
        }
        outgoing->stopRoutine("Reload");
    }
    if (aim) aim->reloading = false;

    // Stamped only once the switch is accepted. updateLocks builds the `switching` lock on it, and
    // the aim component waits for it before it lets the sights come up.
    switchTime = nowOf(time());
    if (time().levelTime() > kSilentStart) {
        // Silent for the whole off-hand throw, including the way back, and while a grenade type is
        // being shown.
        if (changesnd && !isOffhandThrow && !offhandThrowActive && !displayingGrenade)
            if (AudioSource* source = aSource.get()) source->playOneShot(changesnd, 1.0f);
        if (Animator* camera = CameraAnimatorComponent.get()) {
            camera->speed = 1.0f;
            camera->setTrigger("CamSwitch");
        }
    }
    const SceneObject* outgoingObject =
        currentWeapon >= 0 && currentWeapon < static_cast<int>(weaponOrder.size())
            ? weaponOrder[static_cast<std::size_t>(currentWeapon)].get()
            : nullptr;
    // Nothing is lowered when the outgoing object is inactive or its slot is empty.
    if (outgoingObject && outgoingObject->activeSelf()) {
        if (upright) {
            trigger(WeaponObjAnimatorComponent.get(), "Switch");
        } else {
            trigger(WeaponObjAnimatorComponent.get(), "SprintBack");
            if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.get())
                current->sprintAnimState = true;
        }
    }
    // During the quiet start of a level there is no lowering and no wait, so the first weapon
    // appears at once.
    if (time().levelTime() > kQuietStart) {
        // An upright-held weapon is lowered by 1.2 instead of 0.4, but an off-hand throw uses 0.4
        // for both kinds.
        if (aim)
            aim->switchMove =
                outgoing && outgoing->verticalWeapon && !isOffhandThrow ? kLowerVertical : kLowerNormal;
        co_await waitSeconds(kLowerTime);
    }

    // True only when the wait above was skipped. It then selects the idle animation instead of a
    // raise.
    const bool settled = time().levelTime() <= kQuietStart;
    CameraControl* view = CameraControlComponent.get();
    FPSPlayer* hub = FPSPlayerComponent.get();
    const FPSRigidBodyWalker* walkerNow = FPSWalkerComponent.get();
    // Read again after the wait, since the player may have changed between running, crawling and
    // standing while the weapon went down.
    const bool uprightNow = walkerNow && !walkerNow->canRun && !walkerNow->proneMove;
    const glm::vec3 rootPosition = transform().position();
    // Visits every slot rather than just two, so exactly the chosen object ends up active whatever
    // was active before. Empty slots are skipped.
    for (int i = 0; i < static_cast<int>(weaponOrder.size()); ++i) {
        SceneObject* weaponObject = weaponOrder[static_cast<std::size_t>(i)].get();
        CurWeaponObjAnimatorComponent = animatorAt(i);
        if (!weaponObject) continue;
        WeaponBehavior* weapon = weaponObject->get<WeaponBehavior>();
        if (i == index) {
            // The other components are pointed at the new weapon before it is activated and
            // initialised, so code that runs during those steps already finds it in hand.
            if (aim) {
                aim->gun = weaponObject;
                aim->gunObj = weaponObject;
                aim->WeaponBehaviorComponent = weapon;
            }
            if (hub) hub->WeaponBehaviorComponent = weapon;
            if (view) view->gun = weaponObject;
            CurrentWeaponBehaviorComponent = weapon;
            weaponObject->setActive(true);
            // Moving switchTime back makes the lock end sooner after a throw: with a lead of 0.2 s
            // at time 10 the stamp is 9.8, and the controls return 0.2 s early.
            if (endOffhandThrow) {
                if (weapon) weapon->isOffhandThrow = true;
                switchTime = nowOf(time()) - kOffhandReturnLead;
            }
            if (weapon) weapon->InitializeWeapon();
            currentWeapon = index;
            const glm::vec3 local = weaponObject->transform.localPosition();
            weaponObject->transform.setLocalPosition(local + glm::vec3(0.0f, local.y - kRaiseDepth, 0.0f));
            if (settled) {
                trigger(CurWeaponObjAnimatorComponent.get(), "IdleForward");
            } else {
                // Ends the lowering set before the wait; the aim component then smooths the new
                // weapon up to its pose.
                if (Ironsights* aimNow = IronsightsComponent.get()) aimNow->switchMove = 0.0f;
                if (uprightNow) {
                    trigger(CurWeaponObjAnimatorComponent.get(), "SwitchReverse");
                } else {
                    trigger(CurWeaponObjAnimatorComponent.get(), "SprintBack");
                    if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.get())
                        current->sprintAnimState = true;
                }
            }
        } else {
            // Weapons not in hand are brought to the weapon root and switched off. The animation
            // trigger is sent before setActive(false), and only to those still active.
            weaponObject->transform.setPosition(rootPosition);
            if (weaponObject->activeSelf()) {
                trigger(CurWeaponObjAnimatorComponent.get(), "SprintBack");
                if (WeaponBehavior* current = CurrentWeaponBehaviorComponent.get())
                    current->sprintAnimState = true;
            }
            if (weapon) weapon->sprintState = true;
            weaponObject->setActive(false);
        }
    }
}

// The index is read after the wait. Going back uses the same end-of-throw path as a real throw,
// with its shorter lock.
Routine PlayerWeapons::DisplayGrenadeSwitch() {
    co_await waitSeconds(kGrenadeDisplayTime);
    startRoutine(SelectWeapon(prevWepToGrenIndex, false, true));
}

// ---------------------------------------------------------------------------------------------------
// Dropping and counting

void PlayerWeapons::DropWeapon(int weapon) {
    WeaponBehavior* dropped = weaponAt(weapon);
    if (!dropped || !dropped->haveWeapon) return;
    // Cleared first, because the count below and the later search for a replacement both go by
    // haveWeapon.
    dropped->haveWeapon = false;
    if (aSources.size() > static_cast<std::size_t>(kEffectsSource))
        if (AudioSource* effects = aSources[kEffectsSource].get()) effects->stop();

    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const FPSPlayer* hub = FPSPlayerComponent.get();
    const float forward = walker ? walker->inputY : 0.0f;
    // A dead player throws with less force: 4 instead of 8 when moving forward, and 2 whether
    // standing still or moving back.
    const bool deathDrop = hub && hub->hitPoints < 1.0f;
    float strength;
    if (deathDrop)
        strength = forward > 0.0f ? kDeadThrowForward : kDeadThrowOther;
    else
        strength = forward > 0.0f ? kThrowForward : forward < 0.0f ? kThrowBack : kThrowStill;

    // Leaves the replacement to `cycle`. Dropping the backup while alive does not raise the flag,
    // nor does anything done with empty hands.
    if ((currentWeapon != backupWeapon || deathDrop) && currentWeapon != 0) dropWeapon = true;
    UpdateTotalWeapons();

    const SceneObject* player = playerObj.get();
    const SceneObject* camera = mainCamTransform.get();
    // A weapon without a drop object is still lost from the inventory, but nothing appears in the
    // world.
    if (dropped->weaponDropObj && player && camera) {
        const CameraControl* view = CameraControlComponent.get();
        // In third person the camera is away from the body, so the drop starts at the player
        // instead.
        const glm::vec3 from =
            view && view->thirdPersonActive ? player->transform.position() : camera->transform.position();
        const glm::vec3 playerForward = player->transform.forward();
        const glm::vec3 at = from + playerForward * kDropAhead + glm::vec3(0.0f, -kDropBelow, 0.0f);
        const ObjectHandle thrown = scene().spawn(dropped->weaponDropObj, at, camera->transform.rotation());
        if (SceneObject* o = thrown.get()) {
            // Tells the pickup which slot it stands for; the spawned object has no other link to
            // weaponOrder here.
            if (WeaponPickup* pickup = o->getInChildren<WeaponPickup>(true)) pickup->weaponNumber = weapon;
            if (RigidBody* body = o->getInChildren<RigidBody>(true)) {
                Random& random = engine().random();
                body->addForce(playerForward * strength, ForceMode::Impulse);
                // The two directions are drawn separately, each 7 or -7, which gives four possible
                // tumbles.
                const float spinUp = random.value() > 0.5f ? kDropSpin : -kDropSpin;
                body->addRelativeTorque({0.0f, spinUp, 0.0f}, ForceMode::Impulse);
                const float spinRight = random.value() > 0.5f ? kDropSpin : -kDropSpin;
                body->addRelativeTorque({spinRight, 0.0f, 0.0f}, ForceMode::Impulse);
            }
        }
    }

    // Death always ends with empty hands and skips the backup.
    if (deathDrop) {
        startRoutine(SelectWeapon(0, false, false));
        return;
    }
    // With other weapons left, the dropWeapon flag lets `cycle` choose the next one. Only when
    // none are left is the switch started here, to the backup if it is owned and the player is
    // alive, else to slot 0.
    if (totalWeapons != 0 || currentWeapon == 0 || currentWeapon == backupWeapon) return;
    const WeaponBehavior* backup = backupWeaponBehavior_.get();
    const bool toBackup = backup && backup->haveWeapon && hub && hub->hitPoints > 1.0f;
    startRoutine(SelectWeapon(toBackup ? backupWeapon : 0, false, false));
}

// Counts afresh rather than adjusting the total, so it can be called after any change. Owning the
// backup and two ordinary weapons gives 2, since slot 0 and weapons with addsToTotalWeaps off are
// left out.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (int slot = 1; slot < static_cast<int>(weaponOrder.size()); ++slot)
        if (const WeaponBehavior* weapon = weaponAt(slot))
            if (weapon->haveWeapon && weapon->addsToTotalWeaps) ++totalWeapons;
}

// Uses the list gathered at start from this object's children, so weapons missing from weaponOrder
// are filled as well.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (const Handle<WeaponBehavior>& handle : weaponBehaviors)
        if (WeaponBehavior* weapon = handle.get()) {
            weapon->haveWeapon = true;
            weapon->ammo = weapon->maxAmmo;
        }
}

// ---------------------------------------------------------------------------------------------------
// Lookups

WeaponBehavior* PlayerWeapons::weaponAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    const SceneObject* weapon = weaponOrder[static_cast<std::size_t>(slot)].get();
    return weapon ? weapon->get<WeaponBehavior>() : nullptr;
}

Animator* PlayerWeapons::animatorAt(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weaponOrder.size())) return nullptr;
    const SceneObject* weapon = weaponOrder[static_cast<std::size_t>(slot)].get();
    return weapon ? weapon->get<Animator>() : nullptr;
}

// The index is a place in grenadeOrder, not a weapon slot; the slot is the weaponNumber of the
// result.
WeaponBehavior* PlayerWeapons::grenadeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(grenadeOrder.size())) return nullptr;
    const SceneObject* grenade = grenadeOrder[static_cast<std::size_t>(index)].get();
    return grenade ? grenade->get<WeaponBehavior>() : nullptr;
}

// Reports the handles, settings and state under their member names. The lists that onStart
// gathers, weaponBehaviors and aSources, are not reported.
void PlayerWeapons::listFields(FieldVisitor& f) const {
    f.field("playerObj", playerObj);
    f.field("cameraObj", cameraObj);
    f.field("InputComponent", InputComponent);
    f.field("FPSWalkerComponent", FPSWalkerComponent);
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("CurrentWeaponBehaviorComponent", CurrentWeaponBehaviorComponent);
    f.field("IronsightsComponent", IronsightsComponent);
    f.field("CameraControlComponent", CameraControlComponent);
    f.field("WeaponObjAnimatorComponent", WeaponObjAnimatorComponent);
    f.field("CurWeaponObjAnimatorComponent", CurWeaponObjAnimatorComponent);
    f.field("CameraAnimatorComponent", CameraAnimatorComponent);
    f.field("firstWeapon", firstWeapon);
    f.field("maxWeapons", maxWeapons);
    f.field("backupWeapon", backupWeapon);
    f.field("grenadeWeapon", grenadeWeapon);
    f.field("totalWeapons", totalWeapons);
    f.field("currentWeapon", currentWeapon);
    f.field("currentGrenade", currentGrenade);
    f.field("myTransform", myTransform);
    f.field("mainCamTransform", mainCamTransform);
    f.field("switchTime", switchTime);
    f.field("sprintSwitchTime", sprintSwitchTime);
    f.field("switching", switching);
    f.field("displayingGrenade", displayingGrenade);
    f.field("grenDisplayTime", grenDisplayTime);
    f.field("sprintSwitching", sprintSwitching);
    f.field("dropWeapon", dropWeapon);
    f.field("deadDropped", deadDropped);
    f.field("audioPaused", audioPaused);
    f.field("aSource", aSource);
    f.field("sunLightObj", sunLightObj);
    f.field("prevWepToGrenIndex", prevWepToGrenIndex);
    f.field("pullGrenadeState", pullGrenadeState);
    f.field("grenadeThrownState", grenadeThrownState);
    f.field("offhandThrowActive", offhandThrowActive);
    f.field("GrenadeWeaponBehaviorComponent", GrenadeWeaponBehaviorComponent);
    f.field("shellParentTime", shellParentTime);
    f.field("shellDzParentTime", shellDzParentTime);
    f.field("shellBtParentTime", shellBtParentTime);
}

}  // namespace precinct
