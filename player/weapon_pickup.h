#pragma once
// A weapon lying in the world (a weapon the player dropped, one a character let fall, one placed in a
// mission): using it gives the player that weapon, or a clip of ammunition when it is already carried.
// With a full inventory the weapon in hand (or the next droppable one) goes to make room.
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "player/usable_pickup.h"

namespace precinct {

class PlayerWeapons;
class WeaponBehavior;

class WeaponPickup : public UsablePickup {
public:
    // Pickup sounds play at the pickup's position through the one-shot sound emitters.
    static constexpr float kSoundVolume = 0.75f;
    static constexpr float kSoundMinDistance = 1.0f;
    static constexpr float kSoundMaxDistance = 500.0f;

    WeaponPickup() : UsablePickup(Kind::Weapon) {}

    // `weaponNumber` (the slot it gives) and `removeOnUse` come from UsablePickup.
    ObjectHandle weaponObj;  // the inventory's weapon object of that slot, found at start
    ObjectHandle myTransform;
    int weaponToDrop = 0;  // the carried weapon chosen to make room, while picking up
    float removeTime = 0.0f;
    float startTime = 0.0f;           // when DestroyWeapon began waiting
    ClipRef pickupSound;              // scene-set: played when taken
    ClipRef fullSound;                // scene-set: played when refused
    std::string weaponPickupReticle;  // scene-set: the crosshair sprite while aimed at

    const std::string& reticleSprite() const override { return weaponPickupReticle; }
    void listFields(FieldVisitor& f) const override;
    // Finds the inventory under the view camera's weapon root and the weapon of `weaponNumber`, and
    // lets the player walk through the pickup.
    void onStart() override;
    void onMessage(Message message, SceneObject* argument) override;

    // The "PickUpItem" handler; `user` is the player object.
    void PickUpItem(SceneObject* user);
    // Removes the pickup `delay` seconds of game time after it starts, checked once per frame.
    Routine DestroyWeapon(float delay);
    // The ending of a pickup that was taken: the sound, then the removal when `removeOnUse`.
    void RemovePickup();
    // Hands every pooled copy below the pickup (decals on it) back to its pool before it goes.
    void FreePooledObjects();

private:
    void playAtPickup(const ClipRef& clip);
    void makeRoom(PlayerWeapons& weapons, WeaponBehavior& offered);

    Handle<PlayerWeapons> weapons_;
};

}  // namespace precinct
