/*
 * Checks the touch layout first as data and then as something fingers operate. The data cases read
 * touchLayout() directly and test names, bounds, overlaps and thumb reach. The TouchTest cases put
 * fingers down, move them and lift them by id on the engine's controls, run a frame and read the
 * axes and buttons that result. Positions are fractions of the screen with y up, so pixel regions
 * need scaling before they can be compared with a widget.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/input/control_names.h"
#include "platform/input/touch_layout.h"

namespace precinct::testing {
namespace {

// Tests keep the returned reference, so touchLayout() must give a view of storage that outlives
// the call.
const TouchWidget& widget(std::string_view name) {
    for (const TouchWidget& w : touchLayout())
        if (w.name == name) return w;
    ADD_FAILURE() << "no widget " << name;
    // A reference has to be returned even after a failed lookup, so the first widget stands in;
    // the layout must not be empty.
    return touchLayout().front();
}

TEST(TouchLayout, EveryWidgetFeedsKnownControlsAndLiesOnScreen) {
    for (const TouchWidget& w : touchLayout()) {
        SCOPED_TRACE(std::string(w.name));
        // A button feeds the control that bears its own name, while the other kinds feed two axes
        // named separately.
        if (w.kind == TouchWidgetKind::Button) {
            EXPECT_GE(findControl(w.name), 0);
        } else {
            EXPECT_GE(findControl(w.axisX), 0);
            EXPECT_GE(findControl(w.axisY), 0);
        }
        EXPECT_GE(w.area.min().x, 0.0f);
        EXPECT_GE(w.area.min().y, 0.0f);
        EXPECT_LE(w.area.max().x, 1.0f);
        EXPECT_LE(w.area.max().y, 1.0f);
    }
}

TEST(TouchLayout, ButtonsDoNotOverlap) {
    const auto layout = touchLayout();
    // Starting j after i compares each pair once and never a widget with itself.
    for (std::size_t i = 0; i < layout.size(); ++i)
        for (std::size_t j = i + 1; j < layout.size(); ++j) {
            // Sticks and the look zone may lie under buttons, so only pairs of buttons are held to
            // this.
            if (layout[i].kind != TouchWidgetKind::Button || layout[j].kind != TouchWidgetKind::Button)
                continue;
            const Rect& a = layout[i].area;
            const Rect& b = layout[j].area;
            // Two areas are apart when one ends before the other starts on either axis. Sharing an
            // edge is allowed: 0.1 to 0.2 and 0.2 to 0.3 do not overlap.
            const bool apart = a.max().x <= b.min().x || b.max().x <= a.min().x || a.max().y <= b.min().y ||
                               b.max().y <= a.min().y;
            EXPECT_TRUE(apart) << layout[i].name << " overlaps " << layout[j].name;
        }
}

// Where a thumb reaches on a phone held in landscape, on a 1280 x 720 screen: the right thumb covers
// the lower right (the right half, up to 70% of the height), the left thumb the lower left.
constexpr glm::vec2 kScreen{1280, 720};
// A Rect is built from position and size, not from two corners, so this covers x from 640 to 1280
// and y from 0 to 504.
constexpr Rect kRightThumb{{0.5f * kScreen.x, 0.0f}, {0.5f * kScreen.x, 0.7f * kScreen.y}};
constexpr Rect kLeftThumb{{0.0f, 0.0f}, {0.5f * kScreen.x, 0.7f * kScreen.y}};

// Edges count as inside, so a widget may touch the border of its region.
bool inside(const Rect& outer, const Rect& inner) {
    return inner.min().x >= outer.min().x && inner.min().y >= outer.min().y &&
           inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

struct ReachCase {
    const char* control;
    const Rect* region;
};

// What the weapons need, and the move stick, each with the thumb that works it.
constexpr ReachCase kReachCases[] = {
    {"Fire", &kRightThumb},
    {"Zoom", &kRightThumb},
    {"Reload", &kRightThumb},
    {"Select Next Weapon", &kRightThumb},
    {"Select Previous Weapon", &kRightThumb},
    {"Fire Mode", &kRightThumb},
    {"Throw Grenade", &kRightThumb},
    {"Melee Attack", &kRightThumb},
    {"Use", &kRightThumb},
    {"Move Stick", &kLeftThumb},
};

TEST(TouchLayout, EachWeaponControlIsWithinItsThumbsReach) {
    for (const ReachCase& c : kReachCases) {
        SCOPED_TRACE(c.control);
        const auto layout = touchLayout();
        // widget() returns the first match, so a second widget of the same name would go unnoticed
        // without this count.
        const auto count = std::count_if(layout.begin(), layout.end(),
                                         [&](const TouchWidget& w) { return w.name == c.control; });
        ASSERT_EQ(count, 1) << "the layout has it once";
        const TouchWidget& w = widget(c.control);
        if (w.kind == TouchWidgetKind::Button) {
            EXPECT_GE(findControl(w.name), 0) << "a name the game reads";
        }
        // The area's fractions are scaled to pixels first: a position of 0.5 across becomes 640.
        EXPECT_TRUE(inside(*c.region, Rect{w.area.position * kScreen, w.area.size * kScreen}));
    }
}

// Fingers on the layout, read through the engine's controls one frame later.
class TouchTest : public EngineTest {
protected:
    TouchControls& controls = engine.controls();
    const TouchWidget& stick = widget("Move Stick");
    const TouchWidget& look = widget("Look Zone");
    const TouchWidget& fire = widget("Fire");
    // Must stay below stick, which it reads while the members are being initialised.
    glm::vec2 stickStart = stick.area.center();
};

TEST_F(TouchTest, StickReadsTheDeflectionFromWhereTheFingerWentDown) {
    controls.touchDown(1, stickStart);
    // The reading is the offset divided by the radius, separately in x and y, so half a radius
    // right and a quarter down give 0.5 and -0.25.
    controls.touchMove(1, stickStart + glm::vec2(0.5f * kStickRadius.x, -0.25f * kStickRadius.y));
    frames(1);
    EXPECT_NEAR(controls.axisRaw("Joystick Move X"), 0.5f, 1e-5f);
    EXPECT_NEAR(controls.axisRaw("Joystick Move Y"), -0.25f, 1e-5f);
}

TEST_F(TouchTest, StickDeflectionIsCutToUnitLength) {
    controls.touchDown(1, stickStart);
    // An offset of (3, 4) radii has length 5 and is scaled down to (0.6, 0.8), which keeps its
    // direction. Cutting each axis to 1 on its own would give (1, 1).
    controls.touchMove(1, stickStart + glm::vec2(3.0f * kStickRadius.x, 4.0f * kStickRadius.y));
    frames(1);
    EXPECT_NEAR(controls.axisRaw("Joystick Move X"), 0.6f, 1e-5f);
    EXPECT_NEAR(controls.axisRaw("Joystick Move Y"), 0.8f, 1e-5f);
}

TEST_F(TouchTest, LiftingTheStickFingerCentresIt) {
    controls.touchDown(1, stickStart);
    controls.touchMove(1, stickStart + glm::vec2(kStickRadius.x, 0));
    frames(1);
    controls.touchUp(1);
    frames(1);
    EXPECT_EQ(controls.axisRaw("Joystick Move X"), 0.0f);
    // The smoothed value is zero at once too, since a raw value of 0 skips the smoothing.
    EXPECT_EQ(controls.axis("Joystick Move X"), 0.0f);
}

TEST_F(TouchTest, SecondFingerOnATakenStickIsIgnored) {
    controls.touchDown(1, stickStart);
    controls.touchDown(2, stickStart + glm::vec2(0.01f, 0));
    // A full radius to the right would read 1 if the second finger had taken the stick over.
    controls.touchMove(2, stickStart + glm::vec2(kStickRadius.x, 0));
    frames(1);
    EXPECT_EQ(controls.axisRaw("Joystick Move X"), 0.0f);
}

TEST_F(TouchTest, ButtonIsHeldWhileAFingerIsOnIt) {
    controls.touchDown(1, fire.area.center());
    frames(1);
    EXPECT_TRUE(controls.wentDown("Fire"));
    // The second finger lands before the first lifts, so the button is never without a finger.
    controls.touchDown(2, fire.area.center());
    controls.touchUp(1);
    frames(1);
    EXPECT_TRUE(controls.held("Fire")) << "the second finger still holds it";
    controls.touchUp(2);
    frames(1);
    EXPECT_TRUE(controls.wentUp("Fire"));
}

TEST_F(TouchTest, SlidingOffAButtonReleasesIt) {
    controls.touchDown(1, fire.area.center());
    frames(1);
    // Just outside the top right corner of the button.
    controls.touchMove(1, fire.area.max() + glm::vec2(0.001f, 0.001f));
    frames(1);
    EXPECT_FALSE(controls.held("Fire"));
    EXPECT_FALSE(controls.held("Jump")) << "sliding onto another button does not press it";
}

TEST_F(TouchTest, ButtonOverTheLookZoneTakesTheFinger) {
    controls.touchDown(1, fire.area.center());
    // If the look zone had the finger as well, this movement would read as a turn.
    controls.touchMove(1, fire.area.center() + glm::vec2(0.01f, 0));
    frames(1);
    EXPECT_EQ(controls.axisRaw("Joystick Look X"), 0.0f);
}

TEST_F(TouchTest, LookZoneReadsFingerSpeedAndStopsAfterTheFingerLifts) {
    const glm::vec2 start = look.area.center();
    controls.touchDown(1, start + glm::vec2(0, 0.3f));  // above the buttons
    const float dt = 1.0f / 60.0f;
    // A quarter of full speed rightwards for one frame.
    controls.touchMove(1, start + glm::vec2(0.25f * kLookZoneFullSpeed.x * dt, 0.3f));
    frames(1, dt);
    EXPECT_NEAR(controls.axisRaw("Joystick Look X"), 0.25f, 1e-4f);
    // The finger has not moved since the last frame, so its speed is zero although it is still
    // down.
    frames(1, dt);
    EXPECT_EQ(controls.axisRaw("Joystick Look X"), 0.0f) << "a resting finger does not turn";
    controls.touchMove(1, start + glm::vec2(0, 0.3f));
    // The move back to the left and the lift fall in the same frame, and the lift must not discard
    // the move.
    controls.touchUp(1);
    frames(1, dt);
    EXPECT_LT(controls.axisRaw("Joystick Look X"), 0.0f) << "the last motion before lifting still counts";
    frames(1, dt);
    EXPECT_EQ(controls.axisRaw("Joystick Look X"), 0.0f);
}

}  // namespace
}  // namespace precinct::testing
