/*
 * Runs the menu's buttons by switching panels on and off, writing a few saved entries and opening
 * web links. onStart decides what the player meets first: the main menu, or the mission list with
 * an interstitial ad. Rate and More share one path, in which storeLink builds the address and
 * openStoreLink opens it. An empty string passed between them means the host was refused. Sound
 * choices act on the engine's listener volume, which onStart puts back to 1.
 */
#include "flow/main_menu_controller.h"

#include "common/formats.h"
#include "common/saturating.h"
#include "flow/ad_manager.h"
#include "flow/gun_selection.h"
#include "flow/level_manager.h"
#include "flow/progress_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store/key_value_store.h"

namespace precinct {
namespace {

// An empty handle is passed over, so a panel that was not set in the scene is simply not switched.
void show(const ObjectHandle& object, bool shown) {
    if (SceneObject* o = object.get()) o->setActive(shown);
}

// Letters, digits, dots and hyphens only: nothing that could end the host part of the address.
bool plainHostName(std::string_view host) {
    // Without this test an empty setting would pass the loop below and leave an address with no
    // host.
    if (host.empty()) return false;
    for (char c : host) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // A host with a port is refused for its colon, and one with a path for its slash.
        if (!letter && !digit && c != '.' && c != '-') return false;
    }
    return true;
}

// Percent-encodes everything but the unreserved characters of a URL.
void appendUrlEncoded(std::string& out, std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    for (char ch : text) {
        // char may be signed; a byte of 0x80 or more would then be negative, and c >> 4 below
        // would index in front of kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += ch;
        } else {
            out += '%';
            // High half first: '&' is 0x26 and becomes "%26". Text in UTF-8 is encoded byte by
            // byte, so one accented letter gives two such groups.
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
}

// Only `id` is encoded. `path` goes in as it stands, so callers must pass one that is already
// valid in a URL.
std::string storeLink(std::string_view host, std::string_view path, std::string_view id) {
    if (!plainHostName(host)) return {};
    std::string link = "https://";
    link += host;
    link += path;
    link += "?id=";
    appendUrlEncoded(link, id);
    return link;
}

void openStoreLink(Engine& engine, const std::string& link) {
    if (link.empty()) {
        logWarning("store link not opened: the store host setting is not a plain host name");
        return;
    }
    engine.links().open(link);
}

}  // namespace

void MainMenuController::onStart() {
    if (Level_Manager::next1 == 1 && GunSelection::y == 1) {
        show(levelSelectionPanel, true);
        show(mainMenu, false);
        if (AdManager* ads = AdManager::instance.get()) ads->showInterstitial();
    }
    if (Text* t = coinsText.get()) t->text = formatInt(engine().store().getInt(progress::kCoin));
    engine().setListenerVolume(1);
}

// Reads a held state rather than a single press, so the panel is shown again in every frame while
// it lasts.
void MainMenuController::onFrame() {
    if (engine().controls().backHeld()) show(ExitPanel, true);
}

void MainMenuController::buttonClick() {
    if (AudioSource* click = object().get<AudioSource>()) click->play();
}

void MainMenuController::Play() {
    show(guns, true);
    show(store, true);
    show(Main_Menu, false);
}

void MainMenuController::sOUNDpENAL() {
    show(Sound_Penal, true);
}

// Changes only the volume; unlike ToggleSound it leaves the saved "Sound" entry alone.
void MainMenuController::SoundYes() {
    show(Sound_Penal, false);
    engine().setListenerVolume(0);
}

void MainMenuController::SoundNo() {
    show(Sound_Penal, false);
    engine().setListenerVolume(1);
}

void MainMenuController::ToggleSound(bool on) {
    engine().store().setInt(progress::kSound, on ? 1 : 0);
    engine().setListenerVolume(on ? 1.0f : 0.0f);
    // The volume is already up at this point, so the click can be heard; switching off makes no
    // click.
    if (on) buttonClick();
}

std::string MainMenuController::rateLink() const {
    return storeLink(storeHost, "/store/apps/details", applicationId);
}

std::string MainMenuController::moreLink() const {
    return storeLink(storeHost, "/store/apps/dev", publisherId);
}

void MainMenuController::Rate() {
    openStoreLink(engine(), rateLink());
}

void MainMenuController::More() {
    openStoreLink(engine(), moreLink());
}

void MainMenuController::MoreLink(std::string_view link) {
    buttonClick();
    engine().links().open(link);
}

void MainMenuController::FreeCoin() {
    engine().adMediation().initialise(True);
    if (AdManager* ads = AdManager::instance.get()) ads->showInterstitial();
    KeyValueStore& saved = engine().store();
    // A plain + on a balance near the top of int would overflow, which is undefined for signed
    // numbers.
    saved.setInt(progress::kCoin, saturatingAdd(saved.getInt(progress::kCoin), 200));
    startRoutine(freeCoinNotice());
}

Routine MainMenuController::freeCoinNotice() {
    show(Freecoin, true);
    co_await waitSeconds(2);
    show(Freecoin, false);
}

void MainMenuController::coins() {
    show(Freecoin, false);
}

void MainMenuController::Exit() {
    show(ExitPanel, true);
}

void MainMenuController::ExitYes() {
    engine().app().quit();
}

void MainMenuController::ExitNo() {
    show(ExitPanel, false);
}

}  // namespace precinct
