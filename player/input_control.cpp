/*
 * Polls the platform's controls and turns them into plain fields that gameplay code reads, such as
 * the walker's physics step. Buttons and sticks are merged into one movement value per axis, and
 * look sticks are accelerated and added to the mouse. The direction pad gives only axis values, so
 * its presses are worked out here from latches kept between calls. Nothing is read until `onStart`
 * has found the player on the same object.
 */
#include "player/input_control.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/input/touch_controls.h"
#include "platform/scene_object.h"
#include "platform/time.h"

namespace precinct {
namespace {

// Radial: lengths below `deadzone` read 0; from the edge the length grows linearly to 1 at full
// deflection, keeping the direction.
glm::vec2 applyDeadzone(glm::vec2 stick, float deadzone) {
    // With a `deadzone` of 0.2, a stick at 0.6 gives 0.4 / 0.8 = 0.5. The zero test prevents a
    // division by zero when `deadzone` is 0, and `deadzone` must stay below 1 for the same reason.
    const float length = glm::length(stick);
    if (length < deadzone || length == 0.0f) return glm::vec2(0.0f);
    return stick / length * ((length - deadzone) / (1.0f - deadzone));
}

// x·|x| scaled to the frame: a half-pushed stick turns a quarter as fast as a full one, and the turn
// per second does not depend on the frame rate. The factored form (x·0.125)·(|x|·8) is the game's own.
float accelerateLook(float x, float smoothFrameTime) {
    // At 60 frames per second a stick at 0.5 gives 0.0625 · 4 = 0.25, and a full one gives 1. Only
    // the second factor takes the absolute value, so the sign survives.
    return (x * 0.125f) * (std::abs(x) * 8.0f) * smoothFrameTime * 60.0f;
}

// Refers to the fields of one direction. Copies still write to the same fields, which is why the
// functions below can take it by value.
struct PadDirection {
    bool& hold;
    bool& press;
    bool& latch;
};

// One direction-pad axis. A press is given on the first frame of a push only. Pushing one way also
// clears the other way's press, so reversing the pad from one frame to the next cannot leave the first
// way's press true for a second frame.
void readPadAxis(float value, PadDirection positive, PadDirection negative) {
    // Only an exact zero ends a push and readies the next press.
    if (value == 0.0f) {
        for (PadDirection d : {positive, negative}) d.hold = d.press = d.latch = false;
        return;
    }
    PadDirection& pushed = value > 0.0f ? positive : negative;
    PadDirection& other = value > 0.0f ? negative : positive;
    other.hold = other.press = other.latch = false;
    pushed.hold = true;
    // Read before the latch is set: in two frames of the same push, `press` is true and then
    // false, while `hold` stays true.
    pushed.press = !pushed.latch;
    pushed.latch = true;
}

// Opposite buttons held together cancel out to 0, the same as neither.
float digitalAxis(bool negative, bool positive) {
    return negative == positive ? 0.0f : (positive ? 1.0f : -1.0f);
}

}  // namespace

void InputControl::onStart() {
    FPSPlayerComponent = object().get<FPSPlayer>();
}

void InputControl::onReadControls() {
    const FPSPlayer* player = FPSPlayerComponent.get();
    // Without a player, or during a restart, firing is released so that a held trigger doesn't
    // carry on. The other fields keep their last values, since nothing below runs.
    if (!player || player->restarting) {
        fireHold = false;
        return;
    }
    const TouchControls& in = engine().controls();

    leftHold = in.held("Left");
    rightHold = in.held("Right");
    forwardHold = in.held("Forward");
    backHold = in.held("Back");
    moveXButton = digitalAxis(leftHold, rightHold);
    moveYButton = digitalAxis(backHold, forwardHold);

    moveInput = applyDeadzone({in.axis("Joystick Move X"), in.axis("Joystick Move Y")}, deadzone);

    // Scales the stick's turn to the length of the frame; the mouse values below are added without
    // it.
    const float dt = time().smoothFrameTime();
    // The dead zone is applied after the acceleration, so the stick has to move further before it
    // counts. At 60 frames per second with a `deadzone` of 0.2, a stick at 0.4 becomes 0.16 and
    // reads 0, while 0.5 becomes 0.25 and reads 0.0625.
    lookInput = applyDeadzone(
        {accelerateLook(in.axis("Joystick Look X"), dt), accelerateLook(in.axis("Joystick Look Y"), dt)},
        deadzone);

    // Buttons and stick add up, and the clamp keeps both together from moving faster than one: 1 +
    // 0.5 gives 1.
    moveX = std::clamp(moveXButton + moveInput.x, -1.0f, 1.0f);
    moveY = std::clamp(moveYButton + moveInput.y, -1.0f, 1.0f);

    lookX = in.axisRaw("Mouse X") + lookInput.x;
    lookY = in.axisRaw("Mouse Y") + lookInput.y;

    // A trigger pulled past a tenth of its travel counts as held, so slight resting pressure
    // doesn't fire.
    fireHold = in.axisRaw("Xbox R Trigger") > 0.1f || in.held("Fire");
    zoomHold = in.axisRaw("Xbox L Trigger") > 0.1f || in.held("Zoom");

    // Right and up are the positive ends of the axes. The last field of each group is the latch
    // that must survive until the next call.
    readPadAxis(in.axis("Xbox Dpad X"), {xboxDpadRightHold, xboxDpadRightPress, xbdpRstate},
                {xboxDpadLeftHold, xboxDpadLeftPress, xbdpLstate});
    readPadAxis(in.axis("Xbox Dpad Y"), {xboxDpadUpHold, xboxDpadUpPress, xbdpUstate},
                {xboxDpadDownHold, xboxDpadDownPress, xbdpDstate});

    mouseWheel = in.axis("Mouse Scroll Wheel");

    // Read from the named controls alone; the trigger axes above set only the hold fields.
    firePress = in.wentDown("Fire");
    zoomPress = in.wentDown("Zoom");
    reloadPress = in.wentDown("Reload");
    fireModePress = in.wentDown("Fire Mode");
    jumpHold = in.held("Jump");
    jumpPress = in.wentDown("Jump");
    crouchHold = in.held("Crouch");
    proneHold = in.held("Prone");
    sprintHold = in.held("Sprint");
    leanLeftHold = in.held("Lean Left");
    leanRightHold = in.held("Lean Right");
    // Hold, press and release are kept apart, so a reader can tell a tap from a long hold.
    useHold = in.held("Use");
    usePress = in.wentDown("Use");
    usePressUp = in.wentUp("Use");
    toggleCameraHold = in.held("Toggle Camera");
    toggleCameraDown = in.wentDown("Toggle Camera");
    grenadeHold = in.held("Throw Grenade");
    meleePress = in.wentDown("Melee Attack");
    flashlightPress = in.wentDown("Toggle Flashlight");
    holsterPress = in.wentDown("Holster Weapon");
    dropPress = in.wentDown("Drop Weapon");
    bulletTimePress = in.wentDown("Bullet Time");
    deadzonePress = in.wentDown("Toggle Deadzone Aiming");
    helpPress = in.wentDown("Help");
    menuPress = in.wentDown("Main Menu");
    pausePress = in.wentDown("Pause");
    selectNextPress = in.wentDown("Select Next Weapon");
    selectPrevPress = in.wentDown("Select Previous Weapon");
    selectGrenPress = in.wentDown("Select Next Grenade");
    selectWeap1Press = in.wentDown("Select Weapon 1");
    selectWeap2Press = in.wentDown("Select Weapon 2");
    selectWeap3Press = in.wentDown("Select Weapon 3");
    selectWeap4Press = in.wentDown("Select Weapon 4");
    selectWeap5Press = in.wentDown("Select Weapon 5");
    selectWeap6Press = in.wentDown("Select Weapon 6");
    selectWeap7Press = in.wentDown("Select Weapon 7");
    selectWeap8Press = in.wentDown("Select Weapon 8");
    selectWeap9Press = in.wentDown("Select Weapon 9");
    selectWeap0Press = in.wentDown("Select Weapon 0");
}

// Gives the visitor each field under its own name; a new field has to be added by hand to be
// visited. The direction-pad latches are left out, as they only carry state from one call of
// `onReadControls` to the next.
void InputControl::listFields(FieldVisitor& f) const {
    f.field("FPSPlayerComponent", FPSPlayerComponent);
    f.field("fireHold", fireHold);
    f.field("firePress", firePress);
    f.field("reloadPress", reloadPress);
    f.field("fireModePress", fireModePress);
    f.field("jumpHold", jumpHold);
    f.field("jumpPress", jumpPress);
    f.field("crouchHold", crouchHold);
    f.field("proneHold", proneHold);
    f.field("sprintHold", sprintHold);
    f.field("zoomHold", zoomHold);
    f.field("zoomPress", zoomPress);
    f.field("leanLeftHold", leanLeftHold);
    f.field("leanRightHold", leanRightHold);
    f.field("useHold", useHold);
    f.field("usePress", usePress);
    f.field("usePressUp", usePressUp);
    f.field("toggleCameraHold", toggleCameraHold);
    f.field("toggleCameraDown", toggleCameraDown);
    f.field("grenadeHold", grenadeHold);
    f.field("deadzonePress", deadzonePress);
    f.field("meleePress", meleePress);
    f.field("flashlightPress", flashlightPress);
    f.field("holsterPress", holsterPress);
    f.field("dropPress", dropPress);
    f.field("bulletTimePress", bulletTimePress);
    f.field("moveHold", moveHold);
    f.field("movePress", movePress);
    f.field("throwHold", throwHold);
    f.field("helpPress", helpPress);
    f.field("menuPress", menuPress);
    f.field("pausePress", pausePress);
    f.field("selectNextPress", selectNextPress);
    f.field("selectPrevPress", selectPrevPress);
    f.field("selectGrenPress", selectGrenPress);
    f.field("selectWeap1Press", selectWeap1Press);
    f.field("selectWeap2Press", selectWeap2Press);
    f.field("selectWeap3Press", selectWeap3Press);
    f.field("selectWeap4Press", selectWeap4Press);
    f.field("selectWeap5Press", selectWeap5Press);
    f.field("selectWeap6Press", selectWeap6Press);
    f.field("selectWeap7Press", selectWeap7Press);
    f.field("selectWeap8Press", selectWeap8Press);
    f.field("selectWeap9Press", selectWeap9Press);
    f.field("selectWeap0Press", selectWeap0Press);
    f.field("mouseWheel", mouseWheel);
    f.field("leftHold", leftHold);
    f.field("rightHold", rightHold);
    f.field("forwardHold", forwardHold);
    f.field("backHold", backHold);
    f.field("moveXButton", moveXButton);
    f.field("moveYButton", moveYButton);
    f.field("deadzone", deadzone);
    f.field("moveInput", moveInput);
    f.field("lookInput", lookInput);
    f.field("moveX", moveX);
    f.field("moveY", moveY);
    f.field("lookX", lookX);
    f.field("lookY", lookY);
    f.field("xboxDpadLeftHold", xboxDpadLeftHold);
    f.field("xboxDpadRightHold", xboxDpadRightHold);
    f.field("xboxDpadUpHold", xboxDpadUpHold);
    f.field("xboxDpadDownHold", xboxDpadDownHold);
    f.field("xboxDpadLeftPress", xboxDpadLeftPress);
    f.field("xboxDpadRightPress", xboxDpadRightPress);
    f.field("xboxDpadUpPress", xboxDpadUpPress);
    f.field("xboxDpadDownPress", xboxDpadDownPress);
}

}  // namespace precinct
