#pragma once
// What the player hub reads from a pickup while its use ray rests on one: every pickup component
// (weapon, ammunition, health, food, drink) derives from UsablePickup, so the crosshair can choose its
// sprite without knowing the pickup classes. The pickups set these in the scene; the hub only reads
// them. Picking up itself goes through the "PickUpItem" message, not through this class.
#include <string>

#include "platform/component.h"

namespace precinct {

class UsablePickup : public Component {
public:
    // Weapon pickups get the swap and refusal sprites; the others show their own.
    enum class Kind { Weapon, Ammo, Health, Other };

    // Weapon and ammunition pickups: the slot (PlayerWeapons::weaponOrder index) they are for.
    int weaponNumber = 0;
    // Remove the pickup once used. A weapon pickup that stays refuses a weapon already carried.
    bool removeOnUse = false;

    Kind kind() const { return kind_; }
    // The pickup's own crosshair sprite (weaponPickupReticle, ammoPickupReticle, healthPickupReticle
    // in the pickup classes). Empty, as here, when it has none: the hub then shows its pickupReticle.
    virtual const std::string& reticleSprite() const { return kNoSprite; }

protected:
    explicit UsablePickup(Kind kind) : kind_(kind) {}

private:
    static inline const std::string kNoSprite;
    Kind kind_;
};

}  // namespace precinct
