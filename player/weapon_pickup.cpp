/*
 * Gives the player a weapon, or ammunition for one already carried, when a PickUpItem message
 * arrives. onStart finds the inventory through the main camera's view and looks up the offered
 * weapon by its slot. PickUpItem then refuses, refills or adds the weapon, calling makeRoom first
 * when the inventory is full, and ends a success in RemovePickup. Both RemovePickup and
 * DestroyWeapon hand pooled children back before they destroy the object.
 */
#include "player/weapon_pickup.h"

#include <algorithm>
#include <vector>

#include "platform/fields.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "player/camera_control.h"
#include "weapons/player_weapons.h"
#include "weapons/weapon_behavior.h"
#include "world/play_audio_at_pos.h"

namespace precinct {

void WeaponPickup::onStart() {
    myTransform = object();
    const Camera* camera = mainCamera(scene());
    const CameraControl* view = camera ? camera->object().get<CameraControl>() : nullptr;
    if (view)
        if (SceneObject* root = view->weaponObj.get()) weapons_ = root->get<PlayerWeapons>();
    if (const PlayerWeapons* weapons = weapons_.get())
        if (weaponNumber >= 0 && weaponNumber < static_cast<int>(weapons->weaponOrder.size()))
            weaponObj = weapons->weaponOrder[static_cast<std::size_t>(weaponNumber)];

    // The player walks through pickups.
    const SceneObject* player = view ? view->playerObj.get() : nullptr;
    const Collider* own = object().getInChildren<Collider>();
    PhysicsWorld* physics = PhysicsWorld::of(engine());
    // This is done once, at start, between one collider of the pickup and the player's capsule; a
    // player who is inactive at that moment is passed over.
    if (player && player->activeInHierarchy() && own && physics)
        if (const CapsuleCollider* capsule = player->get<CapsuleCollider>())
            physics->ignoreCollision(*own, *capsule);
}

void WeaponPickup::onMessage(Message message, SceneObject* argument) {
    if (message == Message::PickUpItem) PickUpItem(argument);
}

void WeaponPickup::PickUpItem(SceneObject* /*user*/) {
    PlayerWeapons* weapons = weapons_.get();
    SceneObject* weaponObject = weaponObj.get();
    WeaponBehavior* offered = weaponObject ? weaponObject->get<WeaponBehavior>() : nullptr;
    // Without an inventory or an offered weapon nothing happens: no sound is played and the pickup
    // stays.
    if (!weapons || !offered) return;

    if (offered->haveWeapon) {
        // A pickup that stays in the world is refused here because it could otherwise refill the
        // same weapon without end.
        if (offered->ammo >= offered->maxAmmo || !removeOnUse || offered->meleeSwingDelay != 0.0f) {
            playAtPickup(fullSound);
            return;
        }
        // Rounds beyond the maximum are lost: 85 in reserve plus a clip of 30, with a maximum of
        // 100, leaves 100.
        offered->ammo = std::min(offered->ammo + offered->bulletsPerClip, offered->maxAmmo);
        RemovePickup();
        return;
    }

    // This must come before haveWeapon is set below, so that the search for a weapon to give up
    // cannot pick the offered one. A weapon that does not count towards the total needs no room.
    if (weapons->totalWeapons == weapons->maxWeapons && offered->addsToTotalWeaps)
        makeRoom(*weapons, *offered);

    offered->haveWeapon = true;
    // A pickup that stays in the world would otherwise hand out copies.
    offered->dropWillDupe = !removeOnUse;
    // Started on the inventory and not on this pickup, which RemovePickup may destroy just below.
    weapons->startRoutine(weapons->SelectWeapon(offered->weaponNumber, false, false));
    weapons->UpdateTotalWeapons();
    RemovePickup();
}

// A full inventory gives up the weapon in hand, or else the next carried droppable one above it. It is
// dropped into the world when the pickup goes away; otherwise it is only taken out of the inventory and
// the new weapon cannot be dropped (either would leave a copy behind).
void WeaponPickup::makeRoom(PlayerWeapons& weapons, WeaponBehavior& offered) {
    WeaponBehavior* current = weapons.CurrentWeaponBehaviorComponent.get();
    int leaving = weapons.currentWeapon;
    bool drop = false;
    if (current && current->droppable) {
        drop = removeOnUse && !offered.dropWillDupe && !current->dropWillDupe;
    } else {
        const int slots = static_cast<int>(weapons.weaponOrder.size());
        // The search begins one slot above the weapon in hand and wraps round: with 10 slots and
        // slot 8 in hand it tries 9, 0, 1 and so on up to 7, and never 8 itself.
        for (int step = 1; step < slots; ++step) {
            const int slot = (weapons.currentWeapon + step) % slots;
            const WeaponBehavior* candidate = weapons.weaponAt(slot);
            if (candidate && candidate->haveWeapon && candidate->droppable) {
                weaponToDrop = slot;
                break;
            }
        }
        leaving = weaponToDrop;
        drop = removeOnUse && !offered.dropWillDupe;
    }
    if (drop) {
        weapons.DropWeapon(leaving);
        return;
    }
    if (WeaponBehavior* gone = weapons.weaponAt(leaving)) {
        gone->haveWeapon = false;
        gone->dropWillDupe = false;
    }
    offered.dropWillDupe = true;
}

// Removes the pickup once more than `delay` seconds have passed, without the sound and the
// removeOnUse check of RemovePickup.
Routine WeaponPickup::DestroyWeapon(float delay) {
    startTime = static_cast<float>(time().now());
    while (!(time().now() > static_cast<double>(startTime) + delay)) co_await nextFrame();
    FreePooledObjects();
    scene().destroy(object());
}

// The sound plays for a pickup that stays as well; only the removal depends on removeOnUse.
void WeaponPickup::RemovePickup() {
    playAtPickup(pickupSound);
    if (!removeOnUse) return;
    FreePooledObjects();
    scene().destroy(object());
}

// Pooled objects are gathered first and returned afterwards, because returning one while walking
// could change the child lists being read. The walk stops at a pooled object, so whatever hangs
// below it goes back along with it.
void WeaponPickup::FreePooledObjects() {
    std::vector<SceneObject*> below;
    const auto collect = [&below](auto& self, const SceneObject& o) -> void {
        for (SceneObject* child : o.children()) {
            if (child->poolHome())
                below.push_back(child);
            else
                self(self, *child);
        }
    };
    collect(collect, object());
    for (SceneObject* copy : below) copy->returnToPool();
}

void WeaponPickup::playAtPickup(const ClipRef& clip) {
    if (clip)
        PlayAudioAtPos::PlayClipAt(clip, transform().position(), kSoundVolume, 1.0f, 1.0f, kSoundMinDistance,
                                   kSoundMaxDistance);
}

void WeaponPickup::listFields(FieldVisitor& f) const {
    f.field("weaponObj", weaponObj);
    f.field("myTransform", myTransform);
    f.field("weaponNumber", weaponNumber);
    f.field("weaponToDrop", weaponToDrop);
    f.field("removeOnUse", removeOnUse);
    f.field("removeTime", removeTime);
    f.field("startTime", startTime);
    f.field("weaponPickupReticle", weaponPickupReticle);
}

}  // namespace precinct
