#pragma once
// The one place the player's controls are read. Once per frame, in the controls pass before the
// physics steps, it asks the engine's named controls for the game's axes and buttons and stores the
// answers here; every other player and weapon component reads these fields, so the whole game runs
// on one snapshot of the controls per frame, and a press moves the body in the frame it lands.
//
// "Hold" fields are true on every frame the control is down, "Press" fields only on the frame it goes
// down. Only this component writes them. While the player hub is absent or restarting, `fireHold`
// drops to false and every other field keeps its last value.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "player/fps_player.h"

namespace precinct {

class InputControl : public Component {
public:
    // The player hub on this object, found at start.
    Handle<FPSPlayer> FPSPlayerComponent;

    bool fireHold = false;
    bool firePress = false;
    bool reloadPress = false;
    bool fireModePress = false;

    bool jumpHold = false;
    bool jumpPress = false;
    bool crouchHold = false;
    bool proneHold = false;
    bool sprintHold = false;

    // Aim down the sights, or block with empty hands or a melee weapon.
    bool zoomHold = false;
    bool zoomPress = false;

    bool leanLeftHold = false;
    bool leanRightHold = false;

    // usePressUp: the use control was released this frame.
    bool useHold = false;
    bool usePress = false;
    bool usePressUp = false;

    // The first/third-person view switch.
    bool toggleCameraHold = false;
    bool toggleCameraDown = false;

    bool grenadeHold = false;

    bool deadzonePress = false;
    bool meleePress = false;
    bool flashlightPress = false;
    bool holsterPress = false;
    bool dropPress = false;
    bool bulletTimePress = false;

    // Named by the game but fed by no control: they stay false.
    bool moveHold = false;
    bool movePress = false;
    bool throwHold = false;

    bool helpPress = false;
    bool menuPress = false;
    bool pausePress = false;

    bool selectNextPress = false;
    bool selectPrevPress = false;
    bool selectGrenPress = false;

    // Direct weapon slots.
    bool selectWeap1Press = false;
    bool selectWeap2Press = false;
    bool selectWeap3Press = false;
    bool selectWeap4Press = false;
    bool selectWeap5Press = false;
    bool selectWeap6Press = false;
    bool selectWeap7Press = false;
    bool selectWeap8Press = false;
    bool selectWeap9Press = false;
    bool selectWeap0Press = false;

    // The scroll axis of this frame.
    float mouseWheel = 0.0f;

    // The digital movement buttons.
    bool leftHold = false;
    bool rightHold = false;
    bool forwardHold = false;
    bool backHold = false;

    // -1, 0 or +1 from the digital buttons: 0 when neither or both of a pair are held.
    float moveXButton = 0.0f;
    float moveYButton = 0.0f;

    // Radial dead zone of both sticks, in [0, 1): stick lengths below it read 0, and the rest is
    // stretched so full deflection still reads 1.
    float deadzone = 0.2f;

    // The movement stick after the dead zone; the look stick after acceleration and the dead zone.
    glm::vec2 moveInput{0.0f};
    glm::vec2 lookInput{0.0f};

    // Final strafe (+ right) and forward (+ forward) movement, each in [-1, 1].
    float moveX = 0.0f;
    float moveY = 0.0f;

    // Final look: the raw mouse movement plus `lookInput`; unbounded.
    float lookX = 0.0f;
    float lookY = 0.0f;

    bool xboxDpadLeftHold = false;
    bool xboxDpadRightHold = false;
    bool xboxDpadUpHold = false;
    bool xboxDpadDownHold = false;

    // True for exactly one frame per push of that direction.
    bool xboxDpadLeftPress = false;
    bool xboxDpadRightPress = false;
    bool xboxDpadUpPress = false;
    bool xboxDpadDownPress = false;

    void listFields(FieldVisitor& f) const override;
    void onStart() override;
    void onReadControls() override;

private:
    // Set while a direction is pushed and its press has been given.
    bool xbdpLstate = false;
    bool xbdpRstate = false;
    bool xbdpUstate = false;
    bool xbdpDstate = false;
};

}  // namespace precinct
