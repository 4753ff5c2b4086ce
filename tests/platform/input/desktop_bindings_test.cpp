/*
 * Tests the desktop bindings first as a table and then as live input. The table tests walk
 * desktopBindings() for unknown controls, double bindings, empty labels and rows absent from the
 * player's documentation. The live tests build SDL events, pass them to DesktopInput::handle, run
 * one engine frame and read the result from the engine's TouchControls. That frame is part of the
 * pattern, because presses, releases and axis values are judged per frame.
 */
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/input/control_names.h"
#include "platform/input/desktop_bindings.h"
#include "platform/input/desktop_input.h"
#include "sdl_events.h"

namespace precinct::testing {
namespace {

// findControl gives a negative index for an unknown name. The back key is let through separately,
// as it is read by its own call and not by a control name.
TEST(DesktopBindingsTable, EveryRowFeedsAControlTheGameKnows) {
    for (const DesktopBinding& b : desktopBindings())
        EXPECT_TRUE(b.control == kBackKey || findControl(b.control) >= 0)
            << b.label << " feeds " << b.control;
}

TEST(DesktopBindingsTable, NoInputFeedsTwoControls) {
    std::set<std::pair<DesktopSource, int>> seen;
    // The source is part of the key because codes are only compared within one source: a keyboard
    // key and a pad button may share a number. insert reports false in second when the pair was
    // already there.
    for (const DesktopBinding& b : desktopBindings())
        EXPECT_TRUE(seen.insert({b.source, b.code}).second) << b.label << " is bound twice";
}

TEST(DesktopBindingsTable, EveryRowHasALabelForThePlayer) {
    for (const DesktopBinding& b : desktopBindings()) EXPECT_FALSE(b.label.empty()) << b.control;
}

// The player's page lists every row: a key bound in code but missing there is a key nobody finds.
TEST(DesktopBindingsTable, DocsListEveryRow) {
    const char* root = std::getenv("PRECINCT_SOURCE_DIR");
    // Without the source path there is no page to compare with, so the test is skipped rather than
    // failed.
    if (!root) GTEST_SKIP() << "PRECINCT_SOURCE_DIR is not set (ctest sets it)";
    std::ifstream file(std::filesystem::path(root) / "docs" / "controls.md");
    ASSERT_TRUE(file) << "docs/controls.md is missing";
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    for (const DesktopBinding& b : desktopBindings()) {
        const std::string start = "| " + std::string(b.label) + " | ";
        const std::string control = b.control == kBackKey ? "back key" : "\"" + std::string(b.control) + "\"";
        const bool listed = std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            // The search begins right after the label cell and must match at that very position,
            // so a control named later in the row does not count. The quotes around the name also
            // stop a longer control name from passing as a shorter one.
            return line.starts_with(start) && line.find(control, start.size()) == start.size();
        });
        EXPECT_TRUE(listed) << "docs/controls.md has no row \"" << start << control << " |\"";
    }
}

class DesktopBindingsTest : public EngineTest {
protected:
    // The engine belongs to the base fixture, so it is already built when this member takes it.
    DesktopInput input{engine};
    TouchControls& controls = engine.controls();
    void frame() { engine.frame(1.0f / 60.0f); }
};

// The keys a desktop player expects, each with the control it must drive.
struct KeyCase {
    SDL_Scancode key;
    const char* control;
};

// Written out by hand rather than taken from desktopBindings(), so a changed or dropped binding
// fails here. Several keys may drive one control, as W and Up do for Forward.
const KeyCase kKeyCases[] = {
    {SDL_SCANCODE_W, "Forward"},
    {SDL_SCANCODE_UP, "Forward"},
    {SDL_SCANCODE_S, "Back"},
    {SDL_SCANCODE_DOWN, "Back"},
    {SDL_SCANCODE_A, "Left"},
    {SDL_SCANCODE_LEFT, "Left"},
    {SDL_SCANCODE_D, "Right"},
    {SDL_SCANCODE_RIGHT, "Right"},
    {SDL_SCANCODE_R, "Reload"},
    {SDL_SCANCODE_SPACE, "Jump"},
    {SDL_SCANCODE_LCTRL, "Crouch"},
    {SDL_SCANCODE_X, "Prone"},
    {SDL_SCANCODE_LSHIFT, "Sprint"},
    {SDL_SCANCODE_Q, "Lean Left"},
    {SDL_SCANCODE_E, "Lean Right"},
    {SDL_SCANCODE_F, "Use"},
    {SDL_SCANCODE_G, "Throw Grenade"},
    {SDL_SCANCODE_C, "Toggle Camera"},
    {SDL_SCANCODE_TAB, "Pause"},
    {SDL_SCANCODE_1, "Select Weapon 1"},
    {SDL_SCANCODE_2, "Select Weapon 2"},
    {SDL_SCANCODE_3, "Select Weapon 3"},
    {SDL_SCANCODE_4, "Select Weapon 4"},
    {SDL_SCANCODE_5, "Select Weapon 5"},
    {SDL_SCANCODE_6, "Select Weapon 6"},
    {SDL_SCANCODE_7, "Select Weapon 7"},
    {SDL_SCANCODE_8, "Select Weapon 8"},
    {SDL_SCANCODE_9, "Select Weapon 9"},
    {SDL_SCANCODE_0, "Select Weapon 0"},
    {SDL_SCANCODE_P, "Pause"},
};

// The fixture already derives from gtest's Test, so the parameter comes through the interface
// class alone.
class KeyBindingTest : public DesktopBindingsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyBindingTest, KeyDrivesItsControl) {
    const KeyCase& c = GetParam();
    input.handle(sdl::key(c.key, true));
    // Press and release are put in separate frames so each edge can be seen alone: wentDown and
    // wentUp tell of a change in this frame, held of the state at its end.
    frame();
    EXPECT_TRUE(controls.wentDown(c.control));
    EXPECT_TRUE(controls.held(c.control));
    input.handle(sdl::key(c.key, false));
    frame();
    EXPECT_TRUE(controls.wentUp(c.control));
    EXPECT_FALSE(controls.held(c.control));
}

// "Select Weapon 1" from key 1 reads as Select_Weapon_1_30 (the scancode keeps names unique).
std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& info) {
    std::string name = info.param.control;
    // gtest accepts only letters, digits and underscores in parameter names. The cast is needed
    // because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(static_cast<int>(info.param.key));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyBindingTest, ::testing::ValuesIn(kKeyCases), keyCaseName);

TEST_F(DesktopBindingsTest, EscapeIsTheBackKey) {
    input.handle(sdl::key(SDL_SCANCODE_ESCAPE, true));
    frame();
    EXPECT_TRUE(controls.backWentDown());
}

TEST_F(DesktopBindingsTest, AControlStaysHeldWhileAnyOfItsKeysIs) {
    input.handle(sdl::key(SDL_SCANCODE_W, true));
    input.handle(sdl::key(SDL_SCANCODE_UP, true));
    // All three events fall in one frame. A single flag per control would be cleared by this
    // release, though Up is still down.
    input.handle(sdl::key(SDL_SCANCODE_W, false));
    frame();
    EXPECT_TRUE(controls.held("Forward"));
    input.handle(sdl::key(SDL_SCANCODE_UP, false));
    frame();
    EXPECT_FALSE(controls.held("Forward"));
}

TEST_F(DesktopBindingsTest, KeyRepeatsAreNoNewPresses) {
    input.handle(sdl::key(SDL_SCANCODE_R, true));
    frame();
    // The last argument marks the event as a keyboard repeat. The key stays held, but no new press
    // may be reported, or holding Reload would trigger it again and again.
    input.handle(sdl::key(SDL_SCANCODE_R, true, true));
    frame();
    EXPECT_TRUE(controls.held("Reload"));
    EXPECT_FALSE(controls.wentDown("Reload"));
}

TEST_F(DesktopBindingsTest, MouseButtonsFireAndZoom) {
    input.handle(sdl::mouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    input.handle(sdl::mouseButton(SDL_BUTTON_RIGHT, true, 10, 10));
    frame();
    EXPECT_TRUE(controls.held("Fire"));
    EXPECT_TRUE(controls.held("Zoom"));
    input.handle(sdl::mouseButton(SDL_BUTTON_LEFT, false, 10, 10));
    input.handle(sdl::mouseButton(SDL_BUTTON_RIGHT, false, 10, 10));
    frame();
    EXPECT_FALSE(controls.held("Fire"));
    EXPECT_FALSE(controls.held("Zoom"));
}

TEST_F(DesktopBindingsTest, MouseMotionLooksOnlyWhileTheCursorIsLocked) {
    // The last two numbers are the movement and the first two the pointer position; only the
    // movement counts for the axes.
    input.handle(sdl::mouseMotion(100, 100, 10, 20));
    frame();
    EXPECT_EQ(controls.axisRaw("Mouse X"), 0.0f) << "a free pointer is for the menus";

    controls.setCursorLocked(true);
    // Two events before one frame must add up: 10 pixels each gives 20 across, and 20 each gives
    // 40 down. The vertical sign flips because SDL's y grows downwards.
    input.handle(sdl::mouseMotion(100, 100, 10, 20));
    input.handle(sdl::mouseMotion(100, 100, 10, 20));
    frame();
    EXPECT_FLOAT_EQ(controls.axisRaw("Mouse X"), 2 * 10 * kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(controls.axisRaw("Mouse Y"), -2 * 20 * kMouseAxisPerPixel)
        << "moving the mouse back looks down";
}

TEST_F(DesktopBindingsTest, WheelNotchesScroll) {
    input.handle(sdl::wheel(2));
    frame();
    EXPECT_FLOAT_EQ(controls.axisRaw("Mouse Scroll Wheel"), 2 * kWheelPerNotch);
    // The flag marks a flipped wheel, so one notch counts as minus one. The expected value also
    // shows that the two notches of the previous frame are gone; carried over, the sum would be
    // plus one.
    input.handle(sdl::wheel(1, true));
    frame();
    EXPECT_FLOAT_EQ(controls.axisRaw("Mouse Scroll Wheel"), -kWheelPerNotch)
        << "a flipped wheel reports reversed";
}

struct PadAxisCase {
    SDL_GameControllerAxis axis;
    std::int16_t value;
    const char* control;
    // The raw value divided by 32767, with the sign turned for stick y. The raw range is uneven:
    // -32768 would give about 1.00003, so the expected 1.0 holds only if the result is limited to
    // full deflection.
    float expected;
};

// SDL's stick y grows towards the player; pushing a stick away reads as forward / up.
const PadAxisCase kPadAxisCases[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, 32767, "Joystick Move X", 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Joystick Move Y", 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, -16384, "Joystick Look X", -16384.0f / 32767.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, 32767, "Joystick Look Y", -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, "Xbox R Trigger", 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 8192, "Xbox L Trigger", 8192.0f / 32767.0f},
};

class PadAxisTest : public DesktopBindingsTest, public ::testing::WithParamInterface<PadAxisCase> {};

TEST_P(PadAxisTest, AxisFeedsItsControlUpToFullDeflection) {
    const PadAxisCase& c = GetParam();
    input.handle(sdl::padAxis(c.axis, c.value));
    frame();
    // The tolerance is smaller than the 0.00003 by which an unlimited -32768 would overshoot, so a
    // lost limit still fails.
    EXPECT_NEAR(controls.axisRaw(c.control), c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Pad, PadAxisTest, ::testing::ValuesIn(kPadAxisCases));

// The axis is the sum of the buttons held, right as plus one and left as minus one. Right alone
// gives 1, both give 0, and letting go of right leaves -1, so a press must not simply overwrite
// the axis.
TEST_F(DesktopBindingsTest, DirectionPadButtonsMakeTheDpadAxes) {
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true));
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
    frame();
    EXPECT_EQ(controls.axisRaw("Xbox Dpad X"), 1.0f);
    EXPECT_EQ(controls.axisRaw("Xbox Dpad Y"), -1.0f);
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    frame();
    EXPECT_EQ(controls.axisRaw("Xbox Dpad X"), 0.0f) << "left and right together cancel";
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false));
    frame();
    EXPECT_EQ(controls.axisRaw("Xbox Dpad X"), -1.0f);
}

TEST_F(DesktopBindingsTest, PadButtonsPressTheirControls) {
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_A, true));
    input.handle(sdl::padButton(SDL_CONTROLLER_BUTTON_START, true));
    frame();
    EXPECT_TRUE(controls.wentDown("Jump"));
    EXPECT_TRUE(controls.wentDown("Pause"));
}

TEST_F(DesktopBindingsTest, LosingFocusLetsGoOfEverything) {
    input.handle(sdl::key(SDL_SCANCODE_W, true));
    input.handle(sdl::mouseButton(SDL_BUTTON_LEFT, true, 10, 10));
    frame();
    // No release events are sent here: a window without focus may never receive them, so the focus
    // event alone has to clear what is held, or the player would keep walking and firing.
    input.handle(sdl::window(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_FALSE(controls.held("Forward"));
    EXPECT_FALSE(controls.held("Fire"));
}

}  // namespace
}  // namespace precinct::testing
