/*
 * Drives the shop from one index, _current, which picks the matching entry of each per-item list.
 * Browsing swaps the shown item and then asks the saved store whether it is owned, which decides
 * between the price with Buy and Select. Buying and selecting act on that same index and write
 * their results to the store, where the play scene reads the weapon slot, mission number and
 * grenade stock. List lookups go through a bounds-checked helper, so a short list leaves a part of
 * the display unchanged.
 */
#include "flow/gun_selection.h"

#include <cstddef>

#include "common/formats.h"
#include "common/saturating.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/kits/typewriter_text.h"
#include "platform/store/key_value_store.h"

namespace precinct {

int GunSelection::y = 0;

namespace {

void show(const ObjectHandle& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

// The entry at `index`, or null past the end of the list.
template <class T>
const T* entry(const std::vector<T>& list, int index) {
    // A negative index gives null as well.
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

// A null value leaves the previous text standing.
void setText(const Handle<Text>& text, const std::string* value) {
    if (Text* t = text.get(); t && value) t->text = *value;
}

TypewriterText* typewriterOf(const Handle<Text>& text) {
    Text* t = text.get();
    return t ? t->object().get<TypewriterText>() : nullptr;
}

}  // namespace

void GunSelection::onEnable() {
    // Later activations skip the reset and keep _current, so coming back from the mission list
    // shows the item that was left.
    if (!opened_) {
        opened_ = true;
        openShop();
    }
    showBalance();
}

void GunSelection::openShop() {
    show(_leftButton, false);
    show(_rightButton, true);
    _current = 0;
    // Hide every model before showing the first, whatever the scene had active.
    for (const ObjectHandle& model : _guns) show(model, false);
    if (const ObjectHandle* first = entry(_guns, 0)) show(*first, true);
    show(_priceButton, false);
    show(_buy, false);
    show(_select, true);
    progress::GunKeyBuffer key;
    // Item 0 is recorded as owned at no cost. applyPurchaseState therefore offers Select, not Buy,
    // when the player browses back to it.
    engine().store().setInt(progress::gunKey(0, key), 1);
}

void GunSelection::showBalance() {
    _coinsCash = engine().store().getInt(progress::kCoin);
    if (Text* t = _coins.get()) {
        // Restarts the text with a single space, so a balance of 250 reads " 250" and repeated
        // calls don't pile up digits.
        t->text.assign(1, ' ');
        appendInt(t->text, _coinsCash);
    }
}

void GunSelection::showItem(int item, bool shown) {
    if (const ObjectHandle* model = entry(_guns, item)) show(*model, shown);
    if (const ObjectHandle* stats = entry(_itemCharacteristics, item)) show(*stats, shown);
}

// An item past the end of the price list costs 0.
int GunSelection::priceOf(int item) const {
    const int* price = entry(_pricesGUN, item);
    return price ? *price : 0;
}

void GunSelection::showPriceTag(int item) {
    show(_priceButton, true);
    SceneObject* tag = _priceButton.get();
    SceneObject* label = tag ? tag->child(1) : nullptr;
    if (Text* t = label ? label->get<Text>() : nullptr) t->text = formatInt(priceOf(item));
}

// Consumables skip the ownership lookup and so show a price and Buy whenever they are browsed to.
// A weapon counts as owned from a stored value of 1 upwards.
void GunSelection::applyPurchaseState(int item) {
    bool owned = false;
    if (!isConsumable(item)) {
        progress::GunKeyBuffer key;
        owned = engine().store().getInt(progress::gunKey(item, key)) >= 1;
    }
    if (owned) {
        show(_priceButton, false);
        show(_buy, false);
        show(_select, true);
    } else {
        showPriceTag(item);
        show(_select, false);
        show(_buy, true);
    }
}

void GunSelection::buttonClicked() {
    if (AudioSource* click = object().get<AudioSource>()) click->play();
}

void GunSelection::right() {
    buttonClicked();
    // With six models the last index is 5, so a press there only clicks. An empty list makes
    // lastItem() -1 and stops here too.
    if (_current >= lastItem()) return;
    showItem(_current, false);
    showItem(_current + 1, true);
    setText(_gunNames, entry(gunNames, _current + 1));
    setText(_gunsAndPropsDescription, entry(gunsAndPropsDescriptions, _current + 1));
    if (TypewriterText* typing = typewriterOf(_gunsAndPropsDescription)) typing->next();
    // Moves only after the old and new items were addressed relative to it; the arrow and purchase
    // checks below need the new value.
    ++_current;
    show(_leftButton, true);
    show(_rightButton, true);
    if (_current == lastItem()) show(_rightButton, false);
    applyPurchaseState(_current);
}

void GunSelection::left() {
    buttonClicked();
    if (_current <= 0) return;
    showItem(_current, false);
    showItem(_current - 1, true);
    setText(_gunNames, entry(gunNames, _current - 1));
    setText(_gunsAndPropsDescription, entry(gunsAndPropsDescriptions, _current - 1));
    if (TypewriterText* typing = typewriterOf(_gunsAndPropsDescription)) typing->previous();
    --_current;
    if (_current > 0) {
        show(_leftButton, true);
        show(_rightButton, true);
    }
    // Item 0 is the left end. The right arrow keeps its state in this case, and it was already
    // shown when item 1 was reached.
    if (_current == 0) show(_leftButton, false);
    applyPurchaseState(_current);
}

// Charges for the shown item without asking whether it is owned; applyPurchaseState keeps Buy
// hidden for owned weapons.
void GunSelection::buy() {
    const int item = _current;
    const int price = priceOf(item);
    KeyValueStore& saved = engine().store();
    // The stored balance, not a copy taken when the shop opened: coins granted since then count.
    _coinsCash = saved.getInt(progress::kCoin);
    // A balance equal to the price is enough: 500 coins buy an item costing 500 and leave 0. A
    // refusal returns before anything is written.
    if (_coinsCash < price) {
        show(_notEnoughPanel, true);
        return;
    }
    show(_buy, false);
    show(_select, true);
    show(_priceButton, false);
    _coinsCash = saturatingSubtract(_coinsCash, price);
    if (Text* t = _coins.get()) t->text = formatInt(_coinsCash);
    // The coins taken and what they bought land together: a game killed mid-purchase keeps both or neither.
    const KeyValueStore::Transaction purchase(saved);
    saved.setInt(progress::kCoin, _coinsCash);
    if (!isConsumable(item)) {
        progress::GunKeyBuffer key;
        saved.setInt(progress::gunKey(item, key), 1);
        return;
    }
    // Reached by consumables only. Item 4 raises the grenade stock by one and item 5 the first-aid
    // stock.
    for (const ConsumableItem& consumable : kConsumableItems) {
        if (consumable.item == item) {
            saved.setInt(consumable.stockKey, saturatingAdd(saved.getInt(consumable.stockKey), 1));
        }
    }
}

void GunSelection::exitNotEnough() {
    show(_notEnoughPanel, false);
}

void GunSelection::back() {
    object().setActive(false);
    show(mainMenu, true);
    // True is a member that holds false, not the literal.
    engine().adMediation().initialise(True);
    engine().adMediation().showInterstitial(0);
}

void GunSelection::select() {
    buttonClicked();
    const int* slot = entry(weaponOrder, _current);
    if (!slot) return;  // a consumable: nothing to take into a mission
    // Stores the weapon slot, not the shop index: item 2 stores 6 with the default list.
    // Level_Manager::armStartingWeapon reads it back.
    engine().store().setInt(progress::kEquipeItem, *slot);
    show(levelSelectionPanel, true);
    object().setActive(false);
    y = 1;
}

void GunSelection::Level_Back() {
    // Reactivating the shop panel runs onEnable again, which refreshes the balance.
    show(Store, true);
    show(levelSelectionPanel, false);
    engine().adMediation().initialise(True);
    engine().adMediation().showInterstitial(0);
}

void GunSelection::Level_Select(int level) {
    // Must be stored before the play scene starts, because Level_Manager::onStart reads it to
    // choose the mission.
    engine().store().setInt(progress::kLevels, level);
    show(levelSelectionPanel, false);
    engine().adMediation().initialise(True);
    engine().adMediation().showBanner(0);
    if (LoadingScreen* loading = _loading_Penal.get()) loading->load(kPlayScene);
}

}  // namespace precinct
