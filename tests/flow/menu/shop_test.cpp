/*
 * Drives the shop through its buttons and checks what it shows, what it saves and which ads it
 * asks for. A test usually puts coins or ownership into the store first, opens the shop from the
 * main menu, browses right from item 0 and presses BUY, SELECT or BACK. It then reads back the
 * saved keys, the visible panels and the event counts. Prices come from shopItems(), so the coin
 * sums follow the table, while the item numbers are fixed here: 0 to 3 are treated as weapons, 4
 * and 5 as consumables.
 */
#include <climits>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/formats.h"
#include "flow/gun_selection.h"
#include "menu_fixture.h"
#include "platform/kits/typewriter_text.h"
#include "scenes/menu/shop_items.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class ShopTest : public MenuTest {
protected:
    void openShop() { ASSERT_EQ(click("PLAY"), ClickStatus::Clicked); }
    // Browses right from item 0 to `item`.
    void browseTo(int item) {
        // A failed ASSERT leaves only this helper, so the calling test would carry on at whichever
        // item was reached.
        for (int i = 0; i < item; ++i) ASSERT_EQ(click(">"), ClickStatus::Clicked);
    }
    // Looked up at each call, because a test may reload the scene and a kept reference would
    // belong to the old one.
    GunSelection& shop() { return component<GunSelection>("Store"); }
    int price(int item) { return shopItems()[static_cast<std::size_t>(item)].price; }
    std::string priceText() { return text("Price"); }  // the price tag's second child
    int itemCount() { return static_cast<int>(shopItems().size()); }
};

TEST_F(ShopTest, OpeningShowsItemZeroOwnedWithSelectAndTheBalance) {
    store().setInt("Coin", 75);
    openShop();
    // Nothing here buys item 0, yet its ownership is already saved once the shop is open.
    EXPECT_EQ(pref("Gun0"), 1);
    EXPECT_TRUE(shown("guns"));
    EXPECT_FALSE(shown("Main_Menu"));
    EXPECT_TRUE(shown("_guns0"));
    for (int i = 1; i < itemCount(); ++i) EXPECT_FALSE(shown("_guns" + std::to_string(i))) << i;
    EXPECT_FALSE(shown("_leftButton"));
    EXPECT_TRUE(shown("_rightButton"));
    EXPECT_TRUE(shown("_select"));
    EXPECT_FALSE(shown("_buy"));
    EXPECT_FALSE(shown("_priceButton"));
    // The readout on opening starts with a space; after a purchase it does not, as the
    // exact-balance test expects "0".
    EXPECT_EQ(text("_coins"), " 75");
    EXPECT_EQ(text("_gunNames"), "MP5");
}

TEST_F(ShopTest, BrowsingRightShowsEachItemWithItsPurchaseState) {
    openShop();
    TypewriterText& typing = component<TypewriterText>("_gunsAndPropsDescription");
    for (int item = 1; item < itemCount(); ++item) {
        // One press per pass, so pass n stands at item n and the checks on item - 1 cover the one
        // just left.
        click(">");
        const ShopItem& shown_item = shopItems()[static_cast<std::size_t>(item)];
        SCOPED_TRACE(std::string(shown_item.name));
        EXPECT_EQ(text("_gunNames"), shown_item.name);
        // The typewriter's strings must keep the order of shopItems(), as the same index picks
        // both.
        EXPECT_EQ(typing.current(), static_cast<std::size_t>(item));
        EXPECT_EQ(typing.currentString(), shown_item.description);
        EXPECT_TRUE(shown("_guns" + std::to_string(item)));
        EXPECT_FALSE(shown("_guns" + std::to_string(item - 1)));
        EXPECT_TRUE(shown("_itemCharacteristics" + std::to_string(item)));
        EXPECT_FALSE(shown("_itemCharacteristics" + std::to_string(item - 1)));
        // Nothing but item 0 is owned on a fresh install: every other item shows its price and Buy.
        EXPECT_TRUE(shown("_priceButton"));
        EXPECT_EQ(priceText(), formatInt(shown_item.price));
        EXPECT_TRUE(shown("_buy"));
        EXPECT_FALSE(shown("_select"));
        EXPECT_TRUE(shown("_leftButton"));
    }
}

TEST_F(ShopTest, AtTheLastItemTheRightArrowHidesAndRightChangesNothing) {
    openShop();
    browseTo(itemCount() - 1);
    EXPECT_FALSE(shown("_rightButton"));
    const std::size_t clicks = count("sound", "click");
    // The arrow is hidden at this end, so the handler is called directly to prove that it stops at
    // the last index by itself.
    shop().right();
    frames(1);
    EXPECT_EQ(shop().current(), itemCount() - 1);
    EXPECT_EQ(text("_gunNames"), shopItems().back().name);
    EXPECT_EQ(count("sound", "click"), clicks + 1) << "only the click sound";
}

TEST_F(ShopTest, AtItemZeroTheLeftArrowHidesAndLeftChangesNothing) {
    openShop();
    browseTo(1);
    // Coming back from item 1 checks that the arrow is hidden again after it was shown, not just
    // hidden at the start.
    click("<");
    EXPECT_FALSE(shown("_leftButton"));
    EXPECT_TRUE(shown("_rightButton"));
    EXPECT_TRUE(shown("_select")) << "item 0 is always owned";
    EXPECT_FALSE(shown("_priceButton"));
    const std::size_t clicks = count("sound", "click");
    shop().left();
    frames(1);
    EXPECT_EQ(shop().current(), 0);
    EXPECT_TRUE(shown("_guns0"));
    EXPECT_EQ(count("sound", "click"), clicks + 1) << "only the click sound";
}

TEST_F(ShopTest, BuyingWithTheExactBalanceLeavesNothingAndOwnsTheWeapon) {
    // The lower limit of what is enough: a balance equal to the price buys, and the next test
    // shows that one coin less does not.
    store().setInt("Coin", price(1));
    openShop();
    browseTo(1);
    click("BUY");
    EXPECT_EQ(pref("Coin"), 0);
    EXPECT_EQ(pref("Gun1"), 1);
    EXPECT_EQ(text("_coins"), "0");
    EXPECT_FALSE(shown("_buy"));
    EXPECT_FALSE(shown("_priceButton"));
    EXPECT_TRUE(shown("_select"));
}

TEST_F(ShopTest, OneCoinShortOpensTheNotEnoughDialogAndWritesNothing) {
    store().setInt("Coin", price(1) - 1);
    openShop();
    browseTo(1);
    // Counted after browsing, since opening the shop may write keys of its own; only writes made
    // by BUY can change the total.
    const std::size_t writes = count("pref");
    click("BUY");
    EXPECT_TRUE(shown("_notEnoughPanel"));
    EXPECT_EQ(count("pref"), writes);
    EXPECT_EQ(pref("Coin"), price(1) - 1);
    click("OK");
    EXPECT_FALSE(shown("_notEnoughPanel"));
    EXPECT_TRUE(shown("_buy"));
}

// Each consumable is bought again and again, and each purchase adds one to its stock.
struct ConsumableCase {
    // Index into shopItems(), and also the number in the "Gun" key that must stay 0.
    int item;
    const char* stockKey;
};
// Found by the test framework through the argument's type, so a failure prints the stock key and
// not the raw bytes of the struct.
void PrintTo(const ConsumableCase& c, std::ostream* out) {
    *out << c.stockKey;
}
class ConsumableTest : public ShopTest, public ::testing::WithParamInterface<ConsumableCase> {};

TEST_P(ConsumableTest, BuyingTwiceTakesThePriceTwiceAndAddsTwoToTheStock) {
    const ConsumableCase c = GetParam();
    // The 7 left over shows that exactly two prices were taken: one purchase would leave the price
    // plus 7.
    store().setInt("Coin", 2 * price(c.item) + 7);
    openShop();
    browseTo(c.item);
    click("BUY");
    // After a purchase the item offers Select, so the test leaves it and returns to get Buy back.
    click("<");
    click(">");
    EXPECT_TRUE(shown("_buy")) << "a consumable shows Buy again when browsed back to";
    EXPECT_EQ(priceText(), formatInt(price(c.item)));
    click("BUY");
    EXPECT_EQ(pref("Coin"), 7);
    EXPECT_EQ(pref(c.stockKey), 2);
    EXPECT_EQ(pref("Gun" + std::to_string(c.item)), 0) << "consumables are never owned";
}

TEST_P(ConsumableTest, StockAtTheLargestSavedCountStaysThere) {
    const ConsumableCase c = GetParam();
    store().setInt("Coin", price(c.item));
    // One more would overflow an int, so the stock has to stop here; the purchase still goes
    // through and takes its price.
    store().setInt(c.stockKey, INT_MAX);
    openShop();
    browseTo(c.item);
    click("BUY");
    EXPECT_EQ(pref("Coin"), 0);
    EXPECT_EQ(pref(c.stockKey), INT_MAX);
}

INSTANTIATE_TEST_SUITE_P(Items, ConsumableTest,
                         ::testing::Values(ConsumableCase{4, "Grenade"}, ConsumableCase{5, "Health"}),
                         [](const auto& info) { return std::string(info.param.stockKey); });

TEST_F(ShopTest, CoinsGrantedAfterTheShopFirstOpenedAreSpentNotLost) {
    openShop();
    // The shop has been opened once and closed before the grant, so a balance remembered from that
    // first opening would be out of date when BUY is pressed.
    click("BACK");
    click("FREE COINS");
    click("OK");
    click("PLAY");
    EXPECT_EQ(text("_coins"), " 200") << "the readout refreshes when the shop shows again";
    browseTo(4);
    click("BUY");
    EXPECT_EQ(pref("Coin"), 200 - price(4));
}

TEST_F(ShopTest, SelectWritesTheWeaponSlotOfEachWeaponItemAndOpensTheMissionList) {
    // Marks items 1 to 3 as owned so that SELECT is offered without buying; item 0 needs no such
    // write.
    for (int item = 1; item < 4; ++item) store().setInt("Gun" + std::to_string(item), 1);
    for (int item = 0; item < 4; ++item) {
        SCOPED_TRACE(item);
        // A static outlives the scene reload, so without this reset the check for 1 below could
        // pass on the value left by the previous weapon.
        GunSelection::y = 0;
        // SELECT leaves the shop for the mission list, so each pass starts again from a newly
        // loaded menu.
        engine.loadSceneNow(0);
        frames(1);
        openShop();
        browseTo(item);
        ASSERT_EQ(click("SELECT"), ClickStatus::Clicked);
        // The saved value is the entry of weaponOrder for this item, which need not equal the
        // item's own index.
        EXPECT_EQ(pref("EquipeItem"), shop().weaponOrder[static_cast<std::size_t>(item)]);
        EXPECT_TRUE(shown("levelSelectionPanel"));
        EXPECT_FALSE(shown("Store"));
        EXPECT_EQ(GunSelection::y, 1);
    }
}

TEST_F(ShopTest, SelectAfterBuyingAConsumableEquipsNothing) {
    store().setInt("Coin", price(4));
    openShop();
    browseTo(4);
    click("BUY");
    ASSERT_EQ(click("SELECT"), ClickStatus::Clicked);
    // Counts writes instead of reading the value, because a read of 0 could not tell an unwritten
    // key from a saved slot 0.
    EXPECT_EQ(count("pref", "EquipeItem"), 0u);
    EXPECT_TRUE(shown("Store"));
    EXPECT_FALSE(shown("levelSelectionPanel"));
    EXPECT_EQ(GunSelection::y, 0);
}

TEST_F(ShopTest, BackReturnsToTheMainMenuWithAServiceInterstitial) {
    openShop();
    // Requests made while the menu and shop opened are left out; ElementsAre then demands exactly
    // these two, in this order.
    const std::size_t before = adRequests().size();
    click("BACK");
    EXPECT_FALSE(shown("Store"));
    EXPECT_TRUE(shown("Main_Menu"));
    EXPECT_THAT(adRequestsSince(before), ElementsAre("service.initialise", "service.showInterstitial"));
    EXPECT_EQ(lastAdDetail("service.initialise"), "no-consent");
    EXPECT_EQ(lastAdDetail("service.showInterstitial"), "0");
}

TEST_F(ShopTest, TheDisplayModelTurnsOneDegreeEachFrame) {
    openShop();
    SceneObject* model = find("_guns0");
    ASSERT_NE(model, nullptr);
    const float before = model->transform.localEulerAngles().y;
    // The turn goes by frames, not by seconds: 10 frames at 1 degree give 10 degrees, within a
    // small rounding tolerance.
    frames(10);
    EXPECT_NEAR(model->transform.localEulerAngles().y - before, 10.0f, 1e-3f);
}

}  // namespace
}  // namespace precinct::testing
