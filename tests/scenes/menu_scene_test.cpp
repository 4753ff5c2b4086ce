// The menu scene as built: every object a component field refers to exists once under that field's
// name, the per-item lists line up, hidden panels start hidden, and lock overlays cover their buttons.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/ad_manager.h"
#include "flow/gun_rotate.h"
#include "flow/gun_selection.h"
#include "flow/main_menu_controller.h"
#include "flow/unlock.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/kits/typewriter_text.h"
#include "platform/ui/button.h"
#include "platform/ui/button_click.h"
#include "platform/ui/ui_rect.h"
#include "scenes/game_scenes.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

// Loads the menu scene and runs no frame, so the tests see what the builder set up before any
// component has changed it.
class MenuSceneTest : public ::testing::Test {
protected:
    // The scenes must be registered before one can be loaded by index.
    MenuSceneTest() {
        registerGameScenes(engine);
        engine.loadSceneNow(0);
        menu = scene().findFirst<MainMenuController>(true);
        // The shop component sits on the Store panel, which starts hidden, so the search has to
        // take in inactive objects.
        shop = scene().findFirst<GunSelection>(true);
    }
    Scene& scene() { return engine.scene(); }
    // Counts hidden objects as well as visible ones: the tests expect 1 for panels such as Store
    // that are off at the start.
    int objectsNamed(std::string_view name) {
        int n = 0;
        scene().forEachObject([&](const SceneObject& o) { n += o.name == name ? 1 : 0; });
        return n;
    }
    // Turns a component field into its object, so it can share a table with the plain object
    // fields. An unset component gives an empty handle, which the table's loop then reports under
    // the field's name.
    template <class T>
    static ObjectHandle objectOf(const Handle<T>& component) {
        return component ? component->object().handle() : ObjectHandle{};
    }

    // Owns the scene that the two pointers below point into; loading another scene would leave
    // them dangling.
    Engine engine;
    MainMenuController* menu = nullptr;
    GunSelection* shop = nullptr;
};

// Pairs each field's handle with the name its object must have, then checks three things per row:
// the field is set, the name matches, and no other object bears it. Where a name is listed for
// several fields, the count of one also proves that they all refer to the same object.
TEST_F(MenuSceneTest, EveryFieldNamesOneObjectCalledAfterTheField) {
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(shop, nullptr);
    std::vector<std::pair<std::string, ObjectHandle>> fields = {
        {"guns", menu->guns},
        {"levelSelectionPanel", menu->levelSelectionPanel},
        {"btnSound", objectOf(menu->btnSound)},
        {"Sound_Penal", menu->Sound_Penal},
        {"Main_Menu", menu->Main_Menu},
        {"ExitPanel", menu->ExitPanel},
        {"coinsText", objectOf(menu->coinsText)},
        {"Freecoin", menu->Freecoin},
        {"Store", shop->Store},
        {"_loading_Penal", objectOf(shop->_loading_Penal)},
        {"levelSelectionPanel", shop->levelSelectionPanel},
        {"_leftButton", shop->_leftButton},
        {"_rightButton", shop->_rightButton},
        {"_notEnoughPanel", shop->_notEnoughPanel},
        {"_select", shop->_select},
        {"_buy", shop->_buy},
        {"_priceButton", shop->_priceButton},
        {"_coins", objectOf(shop->_coins)},
        {"_gunNames", objectOf(shop->_gunNames)},
        {"_gunsAndPropsDescription", objectOf(shop->_gunsAndPropsDescription)},
        // One object serves as the main menu for all three fields that name it, so that Play, the
        // shop's Back and the opening on the mission list hide and show the same panel.
        {"Main_Menu", menu->mainMenu},
        {"Main_Menu", shop->mainMenu},
        {"Store", menu->store},
    };
    // The list entries carry their index in the name: with six items these rows run from _guns0 to
    // _guns5.
    for (std::size_t i = 0; i < shop->_guns.size(); ++i)
        fields.emplace_back("_guns" + std::to_string(i), shop->_guns[i]);
    for (std::size_t i = 0; i < shop->_itemCharacteristics.size(); ++i)
        fields.emplace_back("_itemCharacteristics" + std::to_string(i), shop->_itemCharacteristics[i]);
    for (const auto& [name, handle] : fields) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(handle) << "the field is not set";
        EXPECT_EQ(handle->name, name);
        EXPECT_EQ(objectsNamed(name), 1);
    }
    // Lock names count from 0, so twenty missions give Locks0 to Locks19.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(objectsNamed("Locks" + std::to_string(i)), 1) << i;
    EXPECT_EQ(objectsNamed("AdManager"), 1);
    EXPECT_EQ(objectsNamed("MainMenuController"), 1);
}

// The lists are parallel: one item index reads a model, name, description, price and
// characteristics panel. A list of another length would shift or overrun the rest, so all are
// measured against the models.
TEST_F(MenuSceneTest, TheShopListsHaveOneEntryPerItemWithTheGamesNames) {
    const std::size_t items = shop->_guns.size();
    EXPECT_EQ(items, 6u);
    EXPECT_EQ(shop->gunNames.size(), items);
    EXPECT_EQ(shop->gunsAndPropsDescriptions.size(), items);
    EXPECT_EQ(shop->_pricesGUN.size(), items);
    EXPECT_EQ(shop->_itemCharacteristics.size(), items);
    EXPECT_THAT(shop->gunNames, ElementsAre("MP5", "SHOTGUN", "SNIPER", "M4", "GRENADE", "FIRST AID"));
    EXPECT_THAT(shop->weaponOrder, ElementsAre(4, 3, 6, 7));
    // The typewriter holds its own copy of the descriptions on the text's object. Both must agree
    // in content and order, or an item would be typed out with another item's text.
    const TypewriterText* typing = shop->_gunsAndPropsDescription->object().get<TypewriterText>();
    ASSERT_NE(typing, nullptr);
    EXPECT_EQ(typing->strings(), shop->gunsAndPropsDescriptions);
    for (const ObjectHandle& model : shop->_guns) EXPECT_NE(model->get<GunRotate>(), nullptr) << model->name;
    // The price text is reached by position, as the button's second child, so reordering the
    // button's children breaks this.
    SceneObject* priceText = shop->_priceButton->child(1);
    ASSERT_NE(priceText, nullptr);
    EXPECT_NE(priceText->get<Text>(), nullptr);
}

// Checks activity in the hierarchy, so a panel also counts as hidden when a parent is off. Only
// the main menu has to be visible.
TEST_F(MenuSceneTest, PanelsAndDialogsStartHidden) {
    for (const char* name : {"Store", "levelSelectionPanel", "Sound_Penal", "ExitPanel", "Freecoin",
                             "_notEnoughPanel", "_loading_Penal", "guns", "AdDebugPanel"}) {
        SceneObject* o = scene().findByName(name, true);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_FALSE(o->activeInHierarchy()) << name;
    }
    EXPECT_TRUE(menu->Main_Menu->activeInHierarchy());
    EXPECT_TRUE(menu->btnSound->isOn);
}

// Missions count from 1 and locks from 0: mission 1 pairs with Locks0 and mission 20 with Locks19,
// both by name and by place in the list.
TEST_F(MenuSceneTest, EachLockOverlayIsDrawnOverItsMissionButtonAndTheListHoldsThemInOrder) {
    const unlock* locks = scene().findFirst<unlock>(true);
    ASSERT_NE(locks, nullptr);
    ASSERT_EQ(locks->Locks.size(), 20u);
    for (int mission = 1; mission <= 20; ++mission) {
        SCOPED_TRACE(mission);
        SceneObject* button = scene().findByName("Mission" + std::to_string(mission), true);
        SceneObject* lock = scene().findByName("Locks" + std::to_string(mission - 1), true);
        ASSERT_NE(button, nullptr);
        ASSERT_NE(lock, nullptr);
        // Sibling order decides what is drawn on top, and it can be compared only under one
        // parent.
        ASSERT_EQ(button->parent(), lock->parent());
        // Kept in one variable so that both searches return iterators into the same range, which
        // is what makes comparing them with less-than valid.
        const auto siblings = button->parent()->children();
        const auto at = [&](const SceneObject* o) { return std::find(siblings.begin(), siblings.end(), o); };
        EXPECT_LT(at(button), at(lock)) << "the lock is drawn after its button";
        // Equal rectangles mean the lock covers the whole button, with no edge left showing.
        EXPECT_EQ(lock->get<UiRect>()->screenRect(), button->get<UiRect>()->screenRect());
        EXPECT_EQ(captionOf(*button->get<Button>()), std::to_string(mission));
        // Every lock is on as built; the list hides the open ones when it first shows.
        EXPECT_TRUE(lock->activeSelf());
        EXPECT_EQ(locks->Locks[static_cast<std::size_t>(mission - 1)].get(), lock);
    }
}

// Pins the host down completely: a root object with one component, the ad manager, and one child,
// its debug panel.
TEST_F(MenuSceneTest, TheAdFacadeIsAloneOnItsObject) {
    SceneObject* host = scene().findByName("AdManager");
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->components().size(), 1u);
    EXPECT_NE(host->get<AdManager>(), nullptr);
    EXPECT_EQ(host->parent(), nullptr);
    EXPECT_THAT(std::vector<std::string>({host->children().front()->name}), ElementsAre("AdDebugPanel"));
    EXPECT_EQ(host->children().size(), 1u);
}

// Each controller needs a sound source on its own object, not on a child or the button.
TEST_F(MenuSceneTest, ClickSoundsSitOnTheMenuAndShopObjects) {
    EXPECT_NE(menu->object().get<AudioSource>(), nullptr);
    EXPECT_NE(shop->object().get<AudioSource>(), nullptr);
    EXPECT_EQ(shop->Store.get(), &shop->object()) << "the shop hides its own object";
}

}  // namespace
}  // namespace precinct::testing
