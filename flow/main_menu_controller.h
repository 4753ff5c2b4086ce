#pragma once
// The main-menu panel of the menu scene and its small dialogs: Play, the sound question, the exit
// confirmation, the store links and the free-coins button. When the scene opens after the player
// pressed Next in a mission and had confirmed a weapon in this run, it skips straight to the
// mission list.
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace precinct {

class MainMenuController : public Component {
public:
    // Set in the scene. The click sound is the AudioSource on this component's own object, which
    // stays active for the whole visit (the free-coins notice routines run on it).
    ObjectHandle guns;                 // the shop's 3D item display; shown by Play
    ObjectHandle levelSelectionPanel;  // the mission list
    ObjectHandle store;                // the shop panel; shown by Play
    Handle<Toggle> btnSound;           // on: sound on
    ObjectHandle Sound_Penal;          // the sound question (Yes turns the sound off)
    ObjectHandle Main_Menu;            // hidden by Play
    ObjectHandle ExitPanel;
    ObjectHandle mainMenu;  // hidden when the scene opens on the mission list; may be Main_Menu
    Handle<Text> coinsText;
    ObjectHandle Freecoin;  // the notice after free coins were granted

    // The store links: https://<storeHost>/store/apps/details?id=<applicationId> for Rate and
    // .../store/apps/dev?id=<publisherId> for More. Settings of the deployment, set in the scene;
    // the ids are URL-encoded, and a host that is not a plain host name opens nothing.
    std::string storeHost;
    std::string applicationId;
    std::string publisherId;

    void onStart() override;
    void onFrame() override;

    // Bound to the menu's controls.
    void buttonClick();
    void Play();
    void sOUNDpENAL();
    void SoundYes();
    void SoundNo();
    void ToggleSound(bool on);
    void Rate();
    void More();
    void MoreLink(std::string_view link);
    void FreeCoin();
    void coins();
    void Exit();
    void ExitYes();
    void ExitNo();

    // The addresses Rate and More open; empty when storeHost is not a plain host name.
    std::string rateLink() const;
    std::string moreLink() const;

private:
    Routine freeCoinNotice();

    bool True = false;  // the consent passed to the ad mediation service: never given in the menu
};

}  // namespace precinct
