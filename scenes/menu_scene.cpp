/*
 * Builds the menu's object tree in code and wires it up: buttons get handlers that call the
 * controllers' methods, and the controllers get handles to the panels and texts they work on.
 * MainMenuController and GunSelection share screens, so both receive the main menu and the mission
 * list. The shop's lists are filled from shopItems(), so one index means the same item in the
 * models, stat panels, names, descriptions and prices. When the build ends the main menu is the
 * one screen left active, and the handlers and components take over from there.
 */
#include "scenes/menu_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "flow/ad_manager.h"
#include "flow/gun_rotate.h"
#include "flow/gun_selection.h"
#include "flow/main_menu_controller.h"
#include "flow/mission_table.h"
#include "flow/unlock.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/kits/loading_screen.h"
#include "platform/kits/typewriter_text.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/scene.h"
#include "platform/ui/canvas.h"
#include "scenes/menu/menu_settings.h"
#include "scenes/menu/menu_ui.h"
#include "scenes/menu/shop_items.h"

namespace precinct {
namespace {

using namespace menu_ui;

constexpr glm::vec2 kWideButton{360.0f, 80.0f};
constexpr glm::vec2 kDialogButton{220.0f, 70.0f};
constexpr glm::vec2 kSmallButton{160.0f, 60.0f};
constexpr glm::vec2 kArrowButton{90.0f, 90.0f};
// With the 160 x 60 of kSmallButton, a button centred here spans x -620 to -460 and y -340 to
// -280, which leaves 20 units to the left and bottom edges of the canvas.
constexpr glm::vec2 kBottomLeft{-540.0f, -310.0f};  // where each screen's BACK sits
constexpr float kTypingSpeed = 40.0f;               // code points per second of the descriptions

// Gives a controller's object its own source for the click. It must not play on enable: the store
// starts hidden, and showing it would then click by itself.
void addClickSound(SceneObject& object) {
    AudioSource& click = object.add<AudioSource>();
    click.setClip(AudioClip::make("click", 0.08f));
    click.playOnEnable = false;
}

// The ad facade, alone on its object: a second copy destroys the whole object it sits on.
void buildAdFacade(Scene& scene) {
    SceneObject& host = scene.create("AdManager");
    AdManager& ads = host.add<AdManager>();
    ads.bannerAdId = menu_settings::kBannerAdId;
    ads.interstitialAdId = menu_settings::kInterstitialAdId;
    ads.rewardVideoAdId = menu_settings::kRewardVideoAdId;
    ads.isDebug = menu_settings::kAdDebugPanel;

    // The debug buttons, 100 x 60 at their top-left corners, on a canvas of their own above the menu.
    SceneObject& debug = scene.create("AdDebugPanel", &host);
    debug.add<Canvas>().sortOrder = 100;
    struct DebugButton {
        const char* caption;
        glm::vec2 topLeft;
        void (AdManager::*op)();
    };
    // Corners are measured right and down from the top left of the canvas. The table is local, but
    // call() copies the method pointer into the handler, so no button refers to it after this
    // function returns.
    const DebugButton buttons[] = {
        {"Load Full", {20, 0}, &AdManager::loadInterstitial},
        {"Load Video", {20, 80}, &AdManager::loadRewardVideo},
        {"Show Banner", {20, 160}, &AdManager::showBannerAd},
        {"Show Full", {200, 0}, &AdManager::showInterstitial},
        {"Show Video", {200, 80}, &AdManager::showRewardVideo},
        {"Hide Banner", {200, 160}, &AdManager::hideBannerAd},
    };
    const glm::vec2 size{100.0f, 60.0f};
    for (const DebugButton& b : buttons) {
        // Turns the corner into the centre offset that button() takes, with y growing upward.
        // "Show Video" at {200, 80} gives x = 200 + 50 - 640 = -390 and y = 360 - 80 - 30 = 250.
        const glm::vec2 centre{b.topLeft.x + size.x / 2 - kReferenceResolution.x / 2,
                               kReferenceResolution.y / 2 - b.topLeft.y - size.y / 2};
        button(scene, debug, std::string(b.caption), centre, size, b.caption, call(ads, b.op));
    }
    debug.setActive(false);
    ads.debugPanel = debug.handle();
}

void buildCameraAndLight(Scene& scene) {
    SceneObject& camera = scene.create("Main Camera");
    camera.tag = kMainCameraTag;
    Camera& view = camera.add<Camera>();
    // The clear colour is also that of the full-screen panels, so the shop, where the camera's
    // picture shows through, keeps the same background as the other screens.
    view.clearFlags = CameraClearFlags::SolidColor;
    view.backgroundColor = kBackdrop;
    // The clip range has to hold the models while they turn. They stand 1.3 ahead of the camera
    // and the longest, the sniper, reaches 0.7 from its axis, so it stays between about 0.6 and
    // 2.0.
    view.nearClip = 0.05f;
    view.farClip = 50.0f;

    SceneObject& sun = scene.create("Directional Light");
    sun.transform.setLocalEulerAngles({40.0f, 30.0f, 0.0f});
    Light& light = sun.add<Light>();
    light.type = LightType::Directional;
}

// The turning 3D models of the shop's items, in front of the camera at the origin, a little low so
// the item's name stays clear above them; all hidden as built.
SceneObject& buildShopDisplay(Scene& scene, GunSelection& shop) {
    // Hiding works on two levels: the root returned here goes to the main menu controller, the
    // single models to GunSelection. A model is visible only while both it and the root are
    // active.
    SceneObject& guns = scene.create("guns");
    guns.transform.setLocalPosition({0.0f, -0.05f, 1.3f});
    int index = 0;
    for (const ShopItem& item : shopItems()) {
        SceneObject& model = buildItemModel(scene, guns, "_guns" + std::to_string(index++), item);
        // The turning sits on the model's root, so its parts move as one piece.
        model.add<GunRotate>();
        model.setActive(false);
        shop._guns.push_back(model.handle());
    }
    guns.setActive(false);
    return guns;
}

// A hidden dialog: a dimmed full-screen blocker with a box and its message. Buttons go on the result.
SceneObject& buildDialog(Scene& scene, SceneObject& canvas, std::string name, std::string_view message) {
    // Callers put their buttons on the returned full-screen panel, not on the box, so offsets
    // count from the screen's centre. The box reaches 320 to each side and 160 up and down; a
    // dialog button at y -80 is 70 high and ends at -115, inside it.
    SceneObject& dialog = panel(scene, canvas, std::move(name), kDim);
    picture(scene, dialog, "Box", {0.0f, 0.0f}, {640.0f, 320.0f}, kDialog);
    label(scene, dialog, "Message", {0.0f, 60.0f}, {600.0f, 100.0f}, message, 36);
    dialog.setActive(false);
    return dialog;
}

// Must run before the shop is wired, because buildMenuScene() copies `menu.Main_Menu`, set here,
// into the shop. Both handles name the same panel.
void buildMainMenu(Scene& scene, SceneObject& canvas, MainMenuController& menu) {
    SceneObject& mainMenu = panel(scene, canvas, "Main_Menu", kBackdrop);
    menu.Main_Menu = mainMenu.handle();
    menu.mainMenu = mainMenu.handle();

    label(scene, mainMenu, "Title", {0.0f, 240.0f}, {900.0f, 120.0f}, "PRECINCT", 96);
    picture(scene, mainMenu, "CoinIcon", {-590.0f, 320.0f}, {48.0f, 48.0f}, kAccent, "coin");
    menu.coinsText = Handle<Text>(&label(scene, mainMenu, "coinsText", {-460.0f, 320.0f}, {200.0f, 50.0f},
                                         "0", 36, TextAlignment::MiddleLeft));

    // Each call makes a fresh handler. The reference to `menu` is used only while building; the
    // handler holds a Handle instead, so it does nothing once the controller is gone.
    const auto click = [&menu] { return call(menu, &MainMenuController::buttonClick); };
    button(scene, mainMenu, "PlayButton", {0.0f, 90.0f}, kWideButton, "PLAY",
           both(click(), call(menu, &MainMenuController::Play)));
    button(scene, mainMenu, "FreeCoinsButton", {0.0f, -10.0f}, kWideButton, "FREE COINS",
           both(click(), call(menu, &MainMenuController::FreeCoin)));
    button(scene, mainMenu, "RateButton", {-95.0f, -110.0f}, {170.0f, 70.0f}, "RATE",
           both(click(), call(menu, &MainMenuController::Rate)));
    button(scene, mainMenu, "MoreGamesButton", {95.0f, -110.0f}, {170.0f, 70.0f}, "MORE GAMES",
           both(click(), call(menu, &MainMenuController::More)));
    button(scene, mainMenu, "ExitButton", {0.0f, -210.0f}, kWideButton, "EXIT",
           both(click(), call(menu, &MainMenuController::Exit)));
    button(scene, mainMenu, "VolumeButton", {380.0f, 320.0f}, kSmallButton, "VOLUME",
           both(click(), call(menu, &MainMenuController::sOUNDpENAL)));
    // call() passes either nothing or a fixed argument, while a toggle passes its new state, so
    // this handler is written out with the same check that the controller still lives.
    Toggle& sound = toggle(scene, mainMenu, "btnSound", {550.0f, 320.0f}, kSmallButton, "SOUND", true,
                           [target = Handle<MainMenuController>(&menu)](bool on) {
                               if (MainMenuController* m = target.get()) m->ToggleSound(on);
                           });
    menu.btnSound = Handle<Toggle>(&sound);
}

// Nothing wired here closes a dialog by itself: each answer runs buttonClick and then its own
// controller method, and any closing is up to that method. The controller gets each dialog's
// handle for this.
void buildMenuDialogs(Scene& scene, SceneObject& canvas, MainMenuController& menu) {
    const auto click = [&menu] { return call(menu, &MainMenuController::buttonClick); };

    SceneObject& soundQuestion = buildDialog(scene, canvas, "Sound_Penal", "TURN THE SOUND OFF?");
    button(scene, soundQuestion, "YesButton", {-120.0f, -80.0f}, kDialogButton, "YES",
           both(click(), call(menu, &MainMenuController::SoundYes)));
    button(scene, soundQuestion, "NoButton", {120.0f, -80.0f}, kDialogButton, "NO",
           both(click(), call(menu, &MainMenuController::SoundNo)));
    menu.Sound_Penal = soundQuestion.handle();

    SceneObject& notice = buildDialog(scene, canvas, "Freecoin", "YOU GOT 200 FREE COINS!");
    button(scene, notice, "OkButton", {0.0f, -80.0f}, kDialogButton, "OK",
           both(click(), call(menu, &MainMenuController::coins)));
    menu.Freecoin = notice.handle();

    SceneObject& exit = buildDialog(scene, canvas, "ExitPanel", "DO YOU WANT TO EXIT?");
    button(scene, exit, "YesButton", {-120.0f, -80.0f}, kDialogButton, "YES",
           both(click(), call(menu, &MainMenuController::ExitYes)));
    button(scene, exit, "NoButton", {120.0f, -80.0f}, kDialogButton, "NO",
           both(click(), call(menu, &MainMenuController::ExitNo)));
    menu.ExitPanel = exit.handle();
}

// One stat panel per item: a label and a bar per stat. Only item 0's shows as built.
void buildItemCharacteristics(Scene& scene, SceneObject& store, GunSelection& shop) {
    int index = 0;
    for (const ShopItem& item : shopItems()) {
        SceneObject& stats = element(scene, store, "_itemCharacteristics" + std::to_string(index),
                                     {-430.0f, 10.0f}, {340.0f, 240.0f});
        stats.add<Image>().color = kDialog;
        // The rows sit at y 70, 0 and -70 in a panel that reaches 120 either way from its centre.
        // A fourth stat would land at -140, outside it.
        float y = 70.0f;
        for (const ItemStat& stat : item.stats) {
            label(scene, stats, std::string(stat.label), {-70.0f, y}, {180.0f, 40.0f}, stat.label, 24,
                  TextAlignment::MiddleLeft);
            picture(scene, stats, std::string(stat.label) + " Track", {90.0f, y}, {120.0f, 16.0f}, kBackdrop);
            // The bar has the place and size of its track and is made after it, so it is drawn on
            // top and the track shows where the bar is not filled. The MP5's damage of 0.45 fills
            // 54 of the 120 units.
            picture(scene, stats, std::string(stat.label) + " Bar", {90.0f, y}, {120.0f, 16.0f}, kAccent,
                    "bar")
                .setFillAmount(stat.value);
            y -= 70.0f;
        }
        // This matches the name and description that buildShop() starts with, which are also the
        // first item's.
        stats.setActive(index == 0);
        shop._itemCharacteristics.push_back(stats.handle());
        ++index;
    }
}

void buildShop(Scene& scene, SceneObject& store, GunSelection& shop) {
    // The name and description start as the first item's, so the item list must not be empty:
    // front() on an empty span is undefined.
    const ShopItem& first = shopItems().front();
    const auto click = [&shop] { return call(shop, &GunSelection::buttonClicked); };

    label(scene, store, "ShopTitle", {0.0f, 320.0f}, {600.0f, 60.0f}, "WEAPON SHOP", 40);
    picture(scene, store, "ShopCoinIcon", {440.0f, 320.0f}, {48.0f, 48.0f}, kAccent, "coin");
    shop._coins = Handle<Text>(
        &label(scene, store, "_coins", {560.0f, 320.0f}, {180.0f, 50.0f}, "", 36, TextAlignment::MiddleLeft));
    shop._gunNames =
        Handle<Text>(&label(scene, store, "_gunNames", {0.0f, 240.0f}, {600.0f, 70.0f}, first.name, 56));

    Text& description = label(scene, store, "_gunsAndPropsDescription", {0.0f, -230.0f}, {1000.0f, 50.0f},
                              first.description, 28);
    // The typewriter's lines follow item order, like `gunsAndPropsDescriptions` further down, so
    // one index finds the same text in both. At 40 code points per second the grenade's line of 37
    // characters takes just under a second.
    TypewriterText& typing = description.object().add<TypewriterText>();
    typing.charactersPerSecond = kTypingSpeed;
    std::vector<std::string> lines;
    for (const ShopItem& item : shopItems()) lines.emplace_back(item.description);
    typing.setStrings(std::move(lines));
    shop._gunsAndPropsDescription = Handle<Text>(&description);

    buildItemCharacteristics(scene, store, shop);

    // The shop keeps the button's object rather than its Button, so switching it off takes the
    // image and caption along. The arrows call their methods directly, without buttonClicked in
    // front as on Buy.
    shop._leftButton = button(scene, store, "_leftButton", {-260.0f, 10.0f}, kArrowButton, "<",
                              call(shop, &GunSelection::left))
                           .object()
                           .handle();
    shop._rightButton = button(scene, store, "_rightButton", {260.0f, 10.0f}, kArrowButton, ">",
                               call(shop, &GunSelection::right))
                            .object()
                            .handle();

    // The price tag: a coin icon first, the price text second.
    SceneObject& priceTag = element(scene, store, "_priceButton", {430.0f, -110.0f}, {220.0f, 60.0f});
    priceTag.add<Image>().color = kDialog;
    picture(scene, priceTag, "PriceCoinIcon", {-70.0f, 0.0f}, {40.0f, 40.0f}, kAccent, "coin");
    label(scene, priceTag, "Price", {30.0f, 0.0f}, {140.0f, 50.0f}, "", 32);
    shop._priceButton = priceTag.handle();

    // Buy and Select share a place: the shop shows one of them at a time.
    shop._buy = button(scene, store, "_buy", {430.0f, -190.0f}, kDialogButton, "BUY",
                       both(click(), call(shop, &GunSelection::buy)))
                    .object()
                    .handle();
    shop._select = button(scene, store, "_select", {430.0f, -190.0f}, kDialogButton, "SELECT",
                          call(shop, &GunSelection::select))
                       .object()
                       .handle();
    button(scene, store, "ShopBackButton", kBottomLeft, kSmallButton, "BACK",
           call(shop, &GunSelection::back));

    // The parent is the store, not the canvas, so this dialog disappears with the shop. It is made
    // after the shop's buttons and stretches over the whole store, so its dimmed image covers them
    // and takes their presses while it is open.
    SceneObject& notEnough = buildDialog(scene, store, "_notEnoughPanel", "NOT ENOUGH COINS");
    button(scene, notEnough, "OkButton", {0.0f, -80.0f}, kDialogButton, "OK",
           both(click(), call(shop, &GunSelection::exitNotEnough)));
    shop._notEnoughPanel = notEnough.handle();

    // Cleared first so that entry i is item i whatever the component already held. These lists
    // must stay as long as `_guns` and `_itemCharacteristics`, which are filled from the same
    // items.
    shop.gunNames.clear();
    shop.gunsAndPropsDescriptions.clear();
    shop._pricesGUN.clear();
    for (const ShopItem& item : shopItems()) {
        shop.gunNames.emplace_back(item.name);
        shop.gunsAndPropsDescriptions.emplace_back(item.description);
        shop._pricesGUN.push_back(item.price);
    }
}

// Twenty mission buttons in four rows of five; each lock overlay follows its button, so it is drawn
// over it and takes the presses meant for a locked mission. Every lock is on as built: `unlock` hides
// those of the missions the saved progress has opened.
SceneObject& buildMissionList(Scene& scene, SceneObject& canvas, GunSelection& shop) {
    SceneObject& list = panel(scene, canvas, "levelSelectionPanel", kBackdrop);
    unlock& locks = list.add<unlock>();
    label(scene, list, "MissionTitle", {0.0f, 300.0f}, {700.0f, 70.0f}, "SELECT MISSION", 48);
    constexpr int kColumns = 5;
    const glm::vec2 size{140.0f, 100.0f};
    for (int mission = 1; mission <= kMissionCount; ++mission) {
        // Missions count from 1, so 1 is taken off before splitting. Mission 7 gives column 6 % 5
        // = 1 and row 6 / 5 = 1, hence the centre {-180, 40}; mission 20 lands at {360, -220}. A
        // fifth row would be centred at -350 and run over the canvas's lower edge at -360.
        const int column = (mission - 1) % kColumns;
        const int row = (mission - 1) / kColumns;
        const glm::vec2 centre{-360.0f + 180.0f * static_cast<float>(column),
                               170.0f - 130.0f * static_cast<float>(row)};
        // The number is copied into the handler, so each button keeps its own mission while the
        // loop variable moves on.
        button(scene, list, "Mission" + std::to_string(mission), centre, size, std::to_string(mission),
               call(shop, &GunSelection::Level_Select, mission));
        // Locks are numbered from 0: mission 1 has Locks0 at index 0, mission 20 has Locks19 at
        // index 19. The loop pushes them in mission order, which keeps name, index and mission in
        // step.
        Image& lock =
            picture(scene, list, "Locks" + std::to_string(mission - 1), centre, size, kLockShade, "lock");
        locks.Locks.push_back(lock.object().handle());
    }
    button(scene, list, "MissionBackButton", kBottomLeft, kSmallButton, "BACK",
           call(shop, &GunSelection::Level_Back));
    list.setActive(false);
    return list;
}

// Returns the component instead of the panel, since that is what the shop holds to start a load.
// The bar is made after its track at the same place and size, so progress is drawn over it.
LoadingScreen& buildLoadingPanel(Scene& scene, SceneObject& canvas) {
    SceneObject& loadingPanel = panel(scene, canvas, "_loading_Penal", kBackdrop);
    label(scene, loadingPanel, "LoadingTitle", {0.0f, 80.0f}, {800.0f, 100.0f}, "PRECINCT", 72);
    picture(scene, loadingPanel, "ProgressTrack", {0.0f, -120.0f}, {800.0f, 24.0f}, kDialog);
    Image& bar =
        picture(scene, loadingPanel, "ProgressBar", {0.0f, -120.0f}, {800.0f, 24.0f}, kAccent, "bar");
    Text& text = label(scene, loadingPanel, "ProgressText", {0.0f, -180.0f}, {400.0f, 50.0f}, "", 28);
    LoadingScreen& loading = loadingPanel.add<LoadingScreen>();
    loading.progressBar = Handle<Image>(&bar);
    loading.progressText = Handle<Text>(&text);
    loadingPanel.setActive(false);
    return loading;
}

}  // namespace

// The order of the steps matters: the main menu comes before the shop, which takes its handle, and
// the models, stat panels and mission list need the GunSelection made in between.
void buildMenuScene(Scene& scene) {
    buildAdFacade(scene);
    buildCameraAndLight(scene);

    SceneObject& controller = scene.create("MainMenuController");
    MainMenuController& menu = controller.add<MainMenuController>();
    addClickSound(controller);
    menu.storeHost = menu_settings::kStoreHost;
    menu.applicationId = menu_settings::kApplicationId;
    menu.publisherId = menu_settings::kPublisherId;

    SceneObject& canvas = scene.create("MenuCanvas");
    canvas.add<Canvas>();

    buildMainMenu(scene, canvas, menu);

    // The shop panel has no backdrop of its own: the turning model shows through its middle.
    SceneObject& store = stretched(scene, canvas, "Store");
    GunSelection& shop = store.add<GunSelection>();
    addClickSound(store);
    shop.Store = store.handle();
    shop.mainMenu = menu.Main_Menu;
    menu.store = store.handle();
    menu.guns = buildShopDisplay(scene, shop).handle();
    buildShop(scene, store, shop);

    SceneObject& missionList = buildMissionList(scene, canvas, shop);
    shop.levelSelectionPanel = missionList.handle();
    menu.levelSelectionPanel = missionList.handle();

    // Later siblings are drawn over earlier ones, so the dialogs follow the menu, the shop and the
    // mission list, and the loading panel comes last to cover them all.
    buildMenuDialogs(scene, canvas, menu);
    shop._loading_Penal = Handle<LoadingScreen>(&buildLoadingPanel(scene, canvas));
    store.setActive(false);
}

}  // namespace precinct
