#pragma once
// The weapon shop and the mission list of the menu scene. The shop shows six items one at a time:
// four weapons, owned once bought, and two consumables (the grenade and the first-aid kit) bought
// again and again. Select takes the shown weapon into the next mission and opens the mission list;
// a mission button stores its number and loads the play scene behind the loading screen.
//
// On the shop panel, which is inactive as built: its own object is the shop panel.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "flow/progress_keys.h"
#include "platform/component.h"
#include "platform/handle.h"
#include "platform/kits/loading_screen.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"

namespace precinct {

// Shop items 0..3 are weapons, recorded as owned under progress::gunKey(item).
inline constexpr int kWeaponItemCount = progress::kGunKeyCount;

// The consumable items and the stock each purchase adds one to.
struct ConsumableItem {
    int item;
    std::string_view stockKey;
};
inline constexpr std::array<ConsumableItem, 2> kConsumableItems{{
    {4, progress::kGrenade},  // handed to the player at mission start
    {5, progress::kHealth},   // first-aid kits, spent by the health-kit button
}};

class GunSelection : public Component {
public:
    // 1 once a weapon was confirmed in this run; never cleared. The main menu reads it.
    static int y;
    // What a mission button loads.
    static constexpr std::string_view kPlayScene = "Game_Play";

    // Set in the scene. Every per-item list has one entry per `_guns` entry, in display order.
    ObjectHandle Store;  // the shop panel (this object), shown again from the mission list
    Handle<LoadingScreen> _loading_Penal;
    ObjectHandle mainMenu;
    ObjectHandle levelSelectionPanel;
    // The player's weapon slot (PlayerWeapons.weaponOrder) of each weapon item.
    std::vector<int> weaponOrder{4, 3, 6, 7};
    std::vector<ObjectHandle> _guns;  // the 3D display model of each item
    std::vector<std::string> gunNames{"MP5", "SHOTGUN", "SNIPER", "M4", "M1911", "GRENADE"};
    std::vector<std::string> gunsAndPropsDescriptions{
        "Quick, Fast and Lethal.. Good for close Combats.",
        "Powerfull, Lethal, High Damge To Opponent Targets.",
        "Quick with more Ammo and More Weapon Range.",
        "For Long Distance Targets and High Damage.",
        "Good for Destroying multiple targets.",
        "Heals You To Maximize Your Strenght.",
    };
    std::vector<int> _pricesGUN;  // coins
    std::vector<ObjectHandle> _itemCharacteristics;
    ObjectHandle _leftButton;
    ObjectHandle _rightButton;
    ObjectHandle _notEnoughPanel;
    ObjectHandle _select;
    ObjectHandle _buy;
    ObjectHandle _priceButton;  // the price tag; the Text on its second child shows the price
    Handle<Text> _coins;
    Handle<Text> _gunNames;
    Handle<Text> _gunsAndPropsDescription;  // also carries the TypewriterText that types it

    // The first activation in a scene visit opens the shop (item 0 shown, "Gun0" written); every
    // activation shows the stored balance.
    void onEnable() override;

    // Bound to buttons.
    void buttonClicked();
    void right();
    void left();
    void buy();
    void exitNotEnough();
    void back();
    void select();
    void Level_Back();
    void Level_Select(int level);

    int current() const { return _current; }
    bool isConsumable(int item) const { return item >= kWeaponItemCount; }

private:
    void openShop();
    void showBalance();
    void showItem(int item, bool shown);
    void applyPurchaseState(int item);
    void showPriceTag(int item);
    int priceOf(int item) const;
    int lastItem() const { return static_cast<int>(_guns.size()) - 1; }

    int _current = 0;
    int _coinsCash = 0;  // the balance last read from "Coin" or left by a purchase
    bool True = false;   // the consent passed to the ad mediation service: never given in the menu
    bool opened_ = false;
};

}  // namespace precinct
