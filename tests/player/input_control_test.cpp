/*
 * Feeds named axes and buttons into the engine's controls, runs frames, and checks the fields that
 * InputControl fills from them. Sticks go through a dead zone, and the look stick is accelerated
 * first; buttons and stick then add up to the movement, and mouse and stick to the look. Digital
 * controls split into hold, press and release fields, whose press and release last a single frame,
 * so those tests count frames exactly. The player hub shares the object because its restarting
 * flag, or its absence, freezes the mapping. Tests of smoothed sticks must let the axis settle
 * before they check a value.
 */
#include "player/input_control.h"

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene_object.h"
#include "player/fps_player.h"

namespace precinct::testing {
namespace {

// Cancels the factor 60 in the look formula: at normal speed a frame of this length gives a =
// x·|x|.
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTolerance = 1e-5f;

// The controls move a smoothed axis towards its raw value at TouchControls::kAxisSmoothingRate (3 units
// per real second), so a full deflection from rest needs 20 frames of 1/60 s; feeding a stick for this
// many frames lets the smoothed value settle exactly on the raw one.
constexpr int kSettleFrames = 30;

// The player object as the play scene has it for this component: the hub and the input mapping.
class InputControlTest : public EngineTest {
protected:
    // Both components sit on one object because InputControl looks for its hub there when it
    // starts.
    InputControlTest() {
        SceneObject& player = scene().create("Player");
        hub = &player.add<FPSPlayer>();
        input = &player.add<InputControl>();
    }
    void frame() { engine.frame(kFrame); }
    // Takes the frame length so the look tests can hold theirs constant. At 1/60 s the 30 frames
    // last 0.5 s, room for 1.5 units of axis travel where 1 is needed; longer frames give more.
    void settle(float dt = kFrame) { frames(kSettleFrames, dt); }
    TouchControls& controls() { return engine.controls(); }

    Handle<FPSPlayer> hub;
    Handle<InputControl> input;
};

TEST_F(InputControlTest, FindsThePlayerHubOnItsObjectAtStart) {
    frame();
    EXPECT_EQ(input->FPSPlayerComponent, hub);
}

struct StickCase {
    const char* name;
    glm::vec2 stick;
    glm::vec2 expected;  // (length - 0.2) / 0.8 along the stick's direction, or 0 inside 0.2
};

const StickCase kSticks[] = {
    {"InsideTheDeadZone", {0.1f, 0.0f}, {0.0f, 0.0f}},
    {"JustBelowTheEdge", {0.0f, 0.19f}, {0.0f, 0.0f}},
    {"MidwayOut", {0.6f, 0.0f}, {0.5f, 0.0f}},
    {"MidwayOutBackwards", {0.0f, -0.6f}, {0.0f, -0.5f}},
    {"FullDeflection", {1.0f, 0.0f}, {1.0f, 0.0f}},
    // Radial, not per axis: length 1 keeps (0.6, 0.8); a per-axis zone would give (0.5, 0.75).
    {"FullDiagonal", {0.6f, 0.8f}, {0.6f, 0.8f}},
    // Length 0.5 becomes 0.375, so each axis is scaled by 0.75.
    {"HalfDiagonal", {-0.3f, 0.4f}, {-0.225f, 0.3f}},
    // Each axis alone is inside the zone, the length 0.25 is not: 0.0625 along (0.6, 0.8).
    {"SmallDiagonal", {0.15f, 0.2f}, {0.0375f, 0.05f}},
};

class MoveStickTest : public InputControlTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(MoveStickTest, MoveStickPassesThroughTheRadialDeadZone) {
    const StickCase& c = GetParam();
    controls().setAxis("Joystick Move X", c.stick.x);
    controls().setAxis("Joystick Move Y", c.stick.y);
    // The two axes approach their raw values at the same rate, so until both arrive the stick
    // points in the wrong direction and the radial result would be off.
    settle();
    EXPECT_NEAR(input->moveInput.x, c.expected.x, kTolerance);
    EXPECT_NEAR(input->moveInput.y, c.expected.y, kTolerance);
    // With no movement button held, the combined value equals the stick's share.
    EXPECT_NEAR(input->moveX, c.expected.x, kTolerance);
    EXPECT_NEAR(input->moveY, c.expected.y, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Sticks, MoveStickTest, ::testing::ValuesIn(kSticks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControlTest, AWiderDeadZoneStretchesTheRestToFullDeflection) {
    // The zone is a field of the component, so the scaling has to follow it rather than a fixed
    // 0.2.
    input->deadzone = 0.5f;
    controls().setAxis("Joystick Move X", 0.75f);
    settle();
    EXPECT_NEAR(input->moveX, 0.5f, kTolerance);  // (0.75 - 0.5) / 0.5
}

struct ButtonsCase {
    const char* name;
    bool left, right, forward, back;
    float moveXButton, moveYButton;
};

// Left and back count as -1, right and forward as +1, and the two on an axis are summed, so a held
// pair gives 0.
const ButtonsCase kButtons[] = {
    {"None", false, false, false, false, 0, 0},
    {"Left", true, false, false, false, -1, 0},
    {"Right", false, true, false, false, 1, 0},
    {"LeftAndRight", true, true, false, false, 0, 0},
    {"Forward", false, false, true, false, 0, 1},
    {"Back", false, false, false, true, 0, -1},
    {"ForwardAndBack", false, false, true, true, 0, 0},
    {"LeftAndForward", true, false, true, false, -1, 1},
    {"All", true, true, true, true, 0, 0},
};

class MoveButtonsTest : public InputControlTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(MoveButtonsTest, OppositeButtonsCancel) {
    const ButtonsCase& c = GetParam();
    controls().setButton("Left", c.left);
    controls().setButton("Right", c.right);
    controls().setButton("Forward", c.forward);
    controls().setButton("Back", c.back);
    // Buttons aren't smoothed, so one frame is enough and the results can be compared exactly.
    frame();
    EXPECT_EQ(input->leftHold, c.left);
    EXPECT_EQ(input->rightHold, c.right);
    EXPECT_EQ(input->forwardHold, c.forward);
    EXPECT_EQ(input->backHold, c.back);
    EXPECT_EQ(input->moveXButton, c.moveXButton);
    EXPECT_EQ(input->moveYButton, c.moveYButton);
    EXPECT_EQ(input->moveX, c.moveXButton);
    EXPECT_EQ(input->moveY, c.moveYButton);
}

INSTANTIATE_TEST_SUITE_P(Buttons, MoveButtonsTest, ::testing::ValuesIn(kButtons),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonPlusStickCase {
    const char* name;
    const char* button;  // "Left" or "Right"
    float stick;
    float moveX;  // clamp(button + (|stick| - 0.2) / 0.8 with the stick's sign, -1, 1)
};

// Half right gives (0.5 - 0.2) / 0.8 = 0.375, and -1 + 0.375 = -0.625. Full right on top of the
// button would be 2 and is clamped to 1. The stick passes its dead zone before the sum.
const ButtonPlusStickCase kButtonPlusStick[] = {
    {"LeftAgainstHalfRight", "Left", 0.5f, -0.625f},
    {"RightAgainstMidwayLeft", "Right", -0.6f, 0.5f},
    {"RightWithFullRightIsClamped", "Right", 1.0f, 1.0f},
    {"LeftWithFullLeftIsClamped", "Left", -1.0f, -1.0f},
};

class ButtonPlusStickTest : public InputControlTest,
                            public ::testing::WithParamInterface<ButtonPlusStickCase> {};

TEST_P(ButtonPlusStickTest, ButtonAndStickAddAndClamp) {
    const ButtonPlusStickCase& c = GetParam();
    controls().setButton(c.button, true);
    controls().setAxis("Joystick Move X", c.stick);
    settle();
    EXPECT_NEAR(input->moveX, c.moveX, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Sums, ButtonPlusStickTest, ::testing::ValuesIn(kButtonPlusStick),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookCase {
    const char* name;
    float stick;
    float frame;  // real frame length, held constant, so the smoothed frame time equals it
    float timeScale;
    float expected;  // a = x·|x|·(frame × time scale)·60, then (|a| - 0.2) / 0.8 with a's sign
};

// The order of the two steps shows in OutsideZoneButSlowed: 0.4 is outside the zone, but
// acceleration makes it 0.16, which is inside. LongerFrame doubles 0.25 to 0.5, giving (0.5 - 0.2)
// / 0.8 = 0.375; halving the time scale takes it back to 0.25 and so to 0.0625.
const LookCase kLooks[] = {
    {"HalfStick", 0.5f, 1.0f / 60.0f, 1.0f, 0.0625f},             // a = 0.25
    {"HalfStickLeft", -0.5f, 1.0f / 60.0f, 1.0f, -0.0625f},       // a = -0.25
    {"FullStick", 1.0f, 1.0f / 60.0f, 1.0f, 1.0f},                // a = 1
    {"OutsideZoneButSlowed", 0.4f, 1.0f / 60.0f, 1.0f, 0.0f},     // a = 0.16
    {"LongerFrame", 0.5f, 1.0f / 30.0f, 1.0f, 0.375f},            // a = 0.5
    {"LongerFrameHalfSpeed", 0.5f, 1.0f / 30.0f, 0.5f, 0.0625f},  // a = 0.25
    {"Paused", 1.0f, 1.0f / 60.0f, 0.0f, 0.0f},                   // a = 0
};

class LookStickTest : public InputControlTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(LookStickTest, LookStickIsAcceleratedThenDeadZoned) {
    const LookCase& c = GetParam();
    hub->allowBulletTime = false;  // it would ease any other time scale back to 1
    engine.frame(c.frame);         // and its start sets the time scale to 1
    engine.time().setTimeScale(c.timeScale);
    controls().setAxis("Joystick Look X", c.stick);
    settle(c.frame);
    // The expected values rest on the smoothed frame time having reached its constant value, so a
    // failure here means the setup is off, not the look formula.
    ASSERT_NEAR(engine.time().smoothFrameTime(), c.frame * c.timeScale, 1e-7f);
    EXPECT_NEAR(input->lookInput.x, c.expected, kTolerance);
    EXPECT_NEAR(input->lookX, c.expected, kTolerance);
    EXPECT_EQ(input->lookY, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookStickTest, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControlTest, MouseMovementAddsToTheLookStickUnsmoothed) {
    controls().setAxis("Joystick Look X", 0.5f);
    settle();
    // The stick keeps its settled 0.0625, and the mouse adds its full 3 in one frame, where a
    // smoothed axis could move by just 0.05. A mouse axis lasts for the frame it is fed in, while
    // the stick's value stays.
    controls().setAxis("Mouse X", 3.0f);
    controls().setAxis("Mouse Y", -2.0f);
    frame();
    EXPECT_NEAR(input->lookX, 3.0625f, kTolerance);
    EXPECT_EQ(input->lookY, -2.0f);
    frame();  // no movement fed for this frame
    EXPECT_NEAR(input->lookX, 0.0625f, kTolerance);
}

struct TriggerCase {
    const char* name;
    float trigger;  // raw level, read in its first frame before any smoothing could reach it
    bool button;
    bool hold;  // raw trigger > 0.1, or the button held
};

// The threshold itself doesn't count as pulled. In one frame a smoothed axis could reach no more
// than 3 / 60 = 0.05, below the threshold, so PastThreshold passes just when the raw level is
// read.
const TriggerCase kTriggers[] = {
    {"Released", 0.0f, false, false},     {"AtThreshold", 0.1f, false, false},
    {"PastThreshold", 0.2f, false, true}, {"ButtonAlone", 0.0f, true, true},
    {"Both", 1.0f, true, true},
};

class TriggerTest : public InputControlTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerTest, RawTriggerOrButtonHolds) {
    const TriggerCase& c = GetParam();
    controls().setAxis("Xbox R Trigger", c.trigger);
    controls().setButton("Fire", c.button);
    controls().setAxis("Xbox L Trigger", c.trigger);
    controls().setButton("Zoom", c.button);
    frame();
    EXPECT_EQ(input->fireHold, c.hold);
    EXPECT_EQ(input->zoomHold, c.hold);
}

INSTANTIATE_TEST_SUITE_P(Triggers, TriggerTest, ::testing::ValuesIn(kTriggers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControlTest, RestartingStopsFiringAndFreezesEverythingElse) {
    controls().setButton("Fire", true);
    controls().setButton("Jump", true);
    controls().setButton("Left", true);
    controls().setAxis("Joystick Look X", 1.0f);
    settle();
    // Establishes the state that is to be frozen; without it the checks below could pass on fields
    // that had not been set.
    ASSERT_TRUE(input->fireHold);
    ASSERT_TRUE(input->jumpHold);
    ASSERT_EQ(input->moveX, -1.0f);
    ASSERT_NEAR(input->lookX, 1.0f, kTolerance);

    // The controls change after the flag is set, so a field that still follows them gives itself
    // away: jump and left must stay down though released, and crouch must stay up though pressed.
    hub->restarting = true;
    controls().setButton("Jump", false);
    controls().setButton("Left", false);
    controls().setButton("Crouch", true);
    controls().setAxis("Joystick Look X", 0.0f);
    frame();
    EXPECT_FALSE(input->fireHold);  // the fire button is still down
    EXPECT_TRUE(input->jumpHold);
    EXPECT_FALSE(input->crouchHold);
    EXPECT_TRUE(input->leftHold);
    EXPECT_EQ(input->moveX, -1.0f);
    EXPECT_NEAR(input->lookX, 1.0f, kTolerance);

    hub->restarting = false;
    // One frame after the flag clears, the fields take the controls as they now are, not as they
    // were when frozen.
    frame();
    EXPECT_TRUE(input->fireHold);
    EXPECT_FALSE(input->jumpHold);
    EXPECT_TRUE(input->crouchHold);
    EXPECT_EQ(input->moveX, 0.0f);
    EXPECT_EQ(input->lookX, 0.0f);
}

TEST_F(InputControlTest, WithoutAPlayerHubOnlyFiringStops) {
    controls().setButton("Fire", true);
    controls().setButton("Sprint", true);
    frame();
    ASSERT_TRUE(input->fireHold);
    // Removes the hub component; the input component stays and keeps running. Sprint is released
    // after the hub has gone, so sprintHold staying true shows that a missing hub freezes the
    // fields just as restarting does.
    scene().destroy(*hub);
    frame();  // the hub is freed at the end of this frame
    controls().setButton("Sprint", false);
    frame();
    EXPECT_FALSE(hub);
    EXPECT_FALSE(input->fireHold);
    EXPECT_TRUE(input->sprintHold);
}

TEST_F(InputControlTest, ControlsAreReadWhilePaused) {
    engine.time().setTimeScale(0.0f);
    controls().setButton("Pause", true);
    frame();
    EXPECT_TRUE(input->pausePress);
}

// One frame of a direction-pad axis and what the four fields of that axis read in it.
struct PadFrame {
    float axis;
    bool positiveHold, positivePress, negativeHold, negativePress;
};

struct PadCase {
    const char* name;
    const char* axis;
    // Pointers to members let one test body check either axis; the row says which four fields
    // belong to it. Positive is right or up, negative left or down.
    bool InputControl::*positiveHold;
    bool InputControl::*positivePress;
    bool InputControl::*negativeHold;
    bool InputControl::*negativePress;
    std::vector<PadFrame> frames;
};

constexpr auto kRightHold = &InputControl::xboxDpadRightHold;
constexpr auto kRightPress = &InputControl::xboxDpadRightPress;
constexpr auto kLeftHold = &InputControl::xboxDpadLeftHold;
constexpr auto kLeftPress = &InputControl::xboxDpadLeftPress;
constexpr auto kUpHold = &InputControl::xboxDpadUpHold;
constexpr auto kUpPress = &InputControl::xboxDpadUpPress;
constexpr auto kDownHold = &InputControl::xboxDpadDownHold;
constexpr auto kDownPress = &InputControl::xboxDpadDownPress;

// A press belongs to the frame in which the direction begins, a hold to the frames in which it
// lasts. In RightPushedTwice the frame at 0 ends the first push, so the fourth frame reports a
// press again.
const PadCase kPads[] = {
    {"RightHeld",
     "Xbox Dpad X",
     kRightHold,
     kRightPress,
     kLeftHold,
     kLeftPress,
     {{1, true, true, false, false},
      {1, true, false, false, false},
      {1, true, false, false, false},
      {1, true, false, false, false}}},
    {"RightPushedTwice",
     "Xbox Dpad X",
     kRightHold,
     kRightPress,
     kLeftHold,
     kLeftPress,
     {{1, true, true, false, false},
      {1, true, false, false, false},
      {0, false, false, false, false},
      {1, true, true, false, false},
      {1, true, false, false, false}}},
    // Each reversal is a new push: the other way's press shows for its one frame only.
    {"RightLeftRight",
     "Xbox Dpad X",
     kRightHold,
     kRightPress,
     kLeftHold,
     kLeftPress,
     {{1, true, true, false, false},
      {-1, false, false, true, true},
      {1, true, true, false, false},
      {1, true, false, false, false}}},
    {"UpHeld",
     "Xbox Dpad Y",
     kUpHold,
     kUpPress,
     kDownHold,
     kDownPress,
     {{1, true, true, false, false}, {1, true, false, false, false}, {0, false, false, false, false}}},
    {"DownHeldThenUp",
     "Xbox Dpad Y",
     kUpHold,
     kUpPress,
     kDownHold,
     kDownPress,
     {{-1, false, false, true, true},
      {-1, false, false, true, false},
      {-1, false, false, true, false},
      {1, true, true, false, false}}},
    // The pad counts any deflection, however small.
    {"LightTouchLeft",
     "Xbox Dpad X",
     kRightHold,
     kRightPress,
     kLeftHold,
     kLeftPress,
     {{-0.05f, false, false, true, true}, {-0.05f, false, false, true, false}}},
};

class PadTest : public InputControlTest, public ::testing::WithParamInterface<PadCase> {};

// The smoothed pad axis takes the raw value's sign in its first frame (it snaps to 0 on a reversal and
// then moves towards the raw value), so each row's sign is what the component sees in that frame.
TEST_P(PadTest, PressShowsOnTheFirstFrameOfEachPushOnly) {
    const PadCase& c = GetParam();
    // The rows are successive frames of one run, so a row's press depends on the row before it.
    // There is no settling here: an extra frame would use up the press.
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
        const PadFrame& f = c.frames[i];
        controls().setAxis(c.axis, f.axis);
        frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        // The .* operator binds more loosely than the dot, so c.positiveHold is looked up first
        // and then applied to the component.
        EXPECT_EQ((*input).*c.positiveHold, f.positiveHold);
        EXPECT_EQ((*input).*c.positivePress, f.positivePress);
        EXPECT_EQ((*input).*c.negativeHold, f.negativeHold);
        EXPECT_EQ((*input).*c.negativePress, f.negativePress);
    }
}

INSTANTIATE_TEST_SUITE_P(Pads, PadTest, ::testing::ValuesIn(kPads),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputControlTest, UseGivesPressHoldAndReleaseEdges) {
    struct UseFrame {
        bool down, hold, press, up;
    };
    // In order: the button fed in, then the hold, press and release expected. Press shows in the
    // first frame down, release in the first frame up, and the last row shows that the release is
    // over a frame later.
    const UseFrame kFrames[] = {
        {true, true, true, false},   {true, true, false, false},   {true, true, false, false},
        {false, false, false, true}, {false, false, false, false},
    };
    for (std::size_t i = 0; i < std::size(kFrames); ++i) {
        const UseFrame& f = kFrames[i];
        controls().setButton("Use", f.down);
        frame();
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(input->useHold, f.hold);
        EXPECT_EQ(input->usePress, f.press);
        EXPECT_EQ(input->usePressUp, f.up);
    }
}

// Every button of the mapping, checked on the first and second frame it is held: a hold field reads
// true on both, a press field on the first only. A wrong or shared name fails its own row.
struct ButtonMapCase {
    const char* control;
    bool InputControl::*field;
    bool isPress;
};

// Jump and Toggle Camera appear twice because they fill both a hold and a press field. The holds
// of Fire and Zoom are left to TriggerTest, since a trigger can set them too, and Use has a test
// of its own.
const ButtonMapCase kButtonMap[] = {
    {"Fire", &InputControl::firePress, true},
    {"Zoom", &InputControl::zoomPress, true},
    {"Reload", &InputControl::reloadPress, true},
    {"Fire Mode", &InputControl::fireModePress, true},
    {"Jump", &InputControl::jumpHold, false},
    {"Jump", &InputControl::jumpPress, true},
    {"Crouch", &InputControl::crouchHold, false},
    {"Prone", &InputControl::proneHold, false},
    {"Sprint", &InputControl::sprintHold, false},
    {"Lean Left", &InputControl::leanLeftHold, false},
    {"Lean Right", &InputControl::leanRightHold, false},
    {"Toggle Camera", &InputControl::toggleCameraHold, false},
    {"Toggle Camera", &InputControl::toggleCameraDown, true},
    {"Throw Grenade", &InputControl::grenadeHold, false},
    {"Melee Attack", &InputControl::meleePress, true},
    {"Toggle Flashlight", &InputControl::flashlightPress, true},
    {"Holster Weapon", &InputControl::holsterPress, true},
    {"Drop Weapon", &InputControl::dropPress, true},
    {"Bullet Time", &InputControl::bulletTimePress, true},
    {"Toggle Deadzone Aiming", &InputControl::deadzonePress, true},
    {"Help", &InputControl::helpPress, true},
    {"Main Menu", &InputControl::menuPress, true},
    {"Pause", &InputControl::pausePress, true},
    {"Select Next Weapon", &InputControl::selectNextPress, true},
    {"Select Previous Weapon", &InputControl::selectPrevPress, true},
    {"Select Next Grenade", &InputControl::selectGrenPress, true},
    {"Select Weapon 1", &InputControl::selectWeap1Press, true},
    {"Select Weapon 2", &InputControl::selectWeap2Press, true},
    {"Select Weapon 3", &InputControl::selectWeap3Press, true},
    {"Select Weapon 4", &InputControl::selectWeap4Press, true},
    {"Select Weapon 5", &InputControl::selectWeap5Press, true},
    {"Select Weapon 6", &InputControl::selectWeap6Press, true},
    {"Select Weapon 7", &InputControl::selectWeap7Press, true},
    {"Select Weapon 8", &InputControl::selectWeap8Press, true},
    {"Select Weapon 9", &InputControl::selectWeap9Press, true},
    {"Select Weapon 0", &InputControl::selectWeap0Press, true},
};

class ButtonMapTest : public InputControlTest, public ::testing::WithParamInterface<ButtonMapCase> {
protected:
    bool field() { return (*input).*GetParam().field; }
};

TEST_P(ButtonMapTest, ButtonFillsItsField) {
    const ButtonMapCase& c = GetParam();
    // A frame with nothing held comes first, so a field that starts out true is caught.
    frame();
    EXPECT_FALSE(field());
    controls().setButton(c.control, true);
    frame();
    EXPECT_TRUE(field());
    frame();
    // In the second frame held, a press is over and a hold goes on, hence the negation.
    EXPECT_EQ(field(), !c.isPress);
    controls().setButton(c.control, false);
    frame();
    EXPECT_FALSE(field());
}

TEST_P(ButtonMapTest, OtherButtonsLeaveItFalse) {
    const ButtonMapCase& c = GetParam();
    // Holds down the other buttons together, so a field that listens to one of them as well turns
    // true. Rows are skipped by the text of their control name, not by position: for a Jump row
    // both Jump entries are left out.
    for (const ButtonMapCase& other : kButtonMap)
        if (std::string_view(other.control) != c.control) controls().setButton(other.control, true);
    frame();
    EXPECT_FALSE(field());
}

// Test names can't contain spaces, so they are stripped from the control's name. The suffix keeps
// rows with the same control apart: Jump yields JumpHold and JumpPress. A press and a hold row may
// share a control, but two rows of the same kind may not.
INSTANTIATE_TEST_SUITE_P(Buttons, ButtonMapTest, ::testing::ValuesIn(kButtonMap), [](const auto& info) {
    std::string name = info.param.control;
    std::erase(name, ' ');
    return name + (info.param.isPress ? "Press" : "Hold");
});

TEST_F(InputControlTest, ScrollWheelIsThisFramesMovement) {
    // The full 2 arrives in the first frame, so the wheel isn't smoothed, and with nothing fed in
    // the second frame it drops back to 0.
    controls().setAxis("Mouse Scroll Wheel", 2.0f);
    frame();
    EXPECT_EQ(input->mouseWheel, 2.0f);
    frame();
    EXPECT_EQ(input->mouseWheel, 0.0f);
}

TEST_F(InputControlTest, UnfedActionsStayFalse) {
    // Goes through the engine's own list of controls rather than kButtonMap, so buttons without a
    // row there are held as well. Axes are skipped, as setButton is meant for buttons.
    for (const ControlName& control : kControlNames)
        if (control.kind == ControlKind::Button) controls().setButton(control.name, true);
    frame();
    EXPECT_FALSE(input->moveHold);
    EXPECT_FALSE(input->movePress);
    EXPECT_FALSE(input->throwHold);
}

}  // namespace
}  // namespace precinct::testing
