/*
 * Feeds hand-made SDL events to a DesktopInput and checks whether they end up as button clicks,
 * slider values or game controls such as "Fire". Events go in through input.handle() between
 * frames. engine.frame() then turns them into control answers and click callbacks, so cases feed
 * first, run a frame and then look; the pressed look of a button is the exception and changes at
 * once. Points are written in reference units with y up and converted to window pixels or
 * normalised finger positions, both with y down.
 */
#include <gtest/gtest.h>

#include "../ui/ui_fixture.h"
#include "platform/input/desktop_input.h"
#include "platform/input/touch_layout.h"
#include "platform/ui/slider.h"
#include "sdl_events.h"

namespace precinct::testing {
namespace {

constexpr glm::ivec2 kWindow{1280, 720};

// Window coordinates (y down) of a point given in reference units (y up) on a 1280 x 720 window.
glm::ivec2 windowPoint(glm::vec2 reference) {
    // The button centre (640, 100) becomes pixel (640, 620). The casts drop any fraction.
    return {static_cast<int>(reference.x), kWindow.y - static_cast<int>(reference.y)};
}

// The centre of a touch widget, as SDL reports a finger there (normalised, y down).
glm::vec2 fingerAt(std::string_view widget) {
    // Layout areas are fractions of the screen with y up, so a centre 0.2 above the bottom edge is
    // reported 0.8 below the top.
    for (const TouchWidget& w : touchLayout())
        if (w.name == widget) return {w.area.center().x, 1.0f - w.area.center().y};
    // This marks the test as failed but does not stop it, so a value must still be returned.
    ADD_FAILURE() << "no touch widget " << widget;
    return {};
}

class DesktopInputTest : public UiTest {
protected:
    static constexpr glm::vec2 kButtonCentre{640, 100};

    DesktopInputTest()
        : root(canvas()), play(button(root, "Play", kButtonCentre, {200, 100}, "PLAY", clicks)) {}

    void frame() { engine.frame(1.0f / 60.0f); }
    void mouse(bool down, glm::ivec2 at) {
        input.handle(sdl::mouseButton(SDL_BUTTON_LEFT, down, at.x, at.y));
    }
    // Both halves are fed without a frame between them, so the click has to survive until the next
    // frame.
    void click(glm::ivec2 at) {
        mouse(true, at);
        mouse(false, at);
    }

    DesktopInput input{engine};
    TouchControls& controls = engine.controls();
    // clicks and root must stay declared above play: members are initialised in declaration order,
    // and the button is built from both.
    int clicks = 0;
    SceneObject& root;
    Button& play;
};

TEST_F(DesktopInputTest, ClickOnAButtonReachesTheButtonAndNotTheGame) {
    click(windowPoint(kButtonCentre));
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(controls.wentDown("Fire"));
    EXPECT_FALSE(controls.held("Fire"));
    // A tap that leaked to the game would show its release one frame after its press, so one more
    // frame is needed to see it.
    frame();
    EXPECT_FALSE(controls.wentUp("Fire"));
}

TEST_F(DesktopInputTest, ClickRunsInsideTheNextFrame) {
    bool ranInFrame = false;
    // The state is recorded while the listener runs, because after frame() returns it could no
    // longer be told.
    play.addListener([&] { ranInFrame = engine.inFrame(); });
    click(windowPoint(kButtonCentre));
    EXPECT_EQ(clicks, 0) << "between frames nothing runs";
    frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ranInFrame) << "a handler loading a scene must find the load deferred to the frame's end";
}

TEST_F(DesktopInputTest, ButtonLooksPressedWhileHeld) {
    mouse(true, windowPoint(kButtonCentre));
    EXPECT_TRUE(play.pressed);
    mouse(false, windowPoint(kButtonCentre));
    EXPECT_FALSE(play.pressed);
}

TEST_F(DesktopInputTest, ReleasingAwayFromTheButtonCancelsTheClick) {
    mouse(true, windowPoint(kButtonCentre));
    const glm::ivec2 away = windowPoint({100, 600});
    input.handle(sdl::mouseMotion(away.x, away.y, 0, 0));
    EXPECT_FALSE(play.pressed) << "sliding off lifts the pressed look";
    mouse(false, away);
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(controls.wentDown("Fire"));
}

TEST_F(DesktopInputTest, ClickAwayFromTheUiFires) {
    mouse(true, windowPoint({100, 600}));
    frame();
    EXPECT_TRUE(controls.wentDown("Fire"));
}

TEST_F(DesktopInputTest, ClickWithTheCursorLockedFiresEvenOverAButton) {
    // With the cursor locked the pointer position no longer counts, so both the press and the
    // release belong to the game.
    controls.setCursorLocked(true);
    mouse(true, windowPoint(kButtonCentre));
    frame();
    EXPECT_TRUE(controls.held("Fire"));
    mouse(false, windowPoint(kButtonCentre));
    frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(controls.held("Fire"));
}

TEST_F(DesktopInputTest, PointerIsMeasuredAgainstTheResizedWindow) {
    input.handle(sdl::window(SDL_WINDOWEVENT_SIZE_CHANGED, kWindow.x / 2, kWindow.y / 2));
    // Halving (640, 620) gives (320, 310), the button's centre in the 640 x 360 window. Measured
    // against the old size it would be (320, 410) in reference units, which misses the button.
    click(windowPoint(kButtonCentre) / 2);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopInputTest, MouseEventsMadeFromTouchesAreIgnored) {
    SDL_Event down = sdl::mouseButton(SDL_BUTTON_LEFT, true, 100, 100);
    // SDL marks mouse events it makes from touches with this id. The point is off the button, so
    // handling the event would hold "Fire".
    down.button.which = SDL_TOUCH_MOUSEID;
    input.handle(down);
    frame();
    EXPECT_FALSE(controls.held("Fire"));
}

TEST_F(DesktopInputTest, DraggingASliderSetsItsValueFromThePointer) {
    SceneObject& bar = box(root, "Volume", {640, 400}, {400, 20});
    Slider& slider = bar.add<Slider>();
    // The bar is 400 wide around x = 640, so it runs from 440 to 840. A fraction of 0.25 gives x =
    // 540, and 1.5 gives 1040, well past the right end.
    const auto at = [](float fraction) { return windowPoint({440 + 400 * fraction, 400}); };
    mouse(true, at(0.25f));
    frame();
    EXPECT_NEAR(slider.value(), 0.25f, 0.01f);
    const glm::ivec2 beyond = at(1.5f);
    // The drag goes on after the pointer leaves the bar, and the value stops at 1.
    input.handle(sdl::mouseMotion(beyond.x, beyond.y, 0, 0));
    frame();
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    mouse(false, beyond);
    frame();
    EXPECT_FALSE(controls.held("Fire"));
}

TEST_F(DesktopInputTest, FingerWorksTheShownTouchLayoutWithYFlipped) {
    input.setTouchControlsShown(true);
    // High on the screen: flipped, the point would land on the movement stick instead.
    const glm::vec2 sprint = fingerAt("Sprint");
    input.handle(sdl::finger(SDL_FINGERDOWN, 3, sprint.x, sprint.y));
    frame();
    EXPECT_TRUE(controls.held("Sprint"));
    input.handle(sdl::finger(SDL_FINGERUP, 3, sprint.x, sprint.y));
    frame();
    EXPECT_FALSE(controls.held("Sprint"));
}

TEST_F(DesktopInputTest, FingerDoesNothingWhileTheTouchLayoutIsHidden) {
    // Nothing shows the layout here, so the case relies on it being hidden at the start.
    const glm::vec2 sprint = fingerAt("Sprint");
    input.handle(sdl::finger(SDL_FINGERDOWN, 3, sprint.x, sprint.y));
    frame();
    EXPECT_FALSE(controls.held("Sprint"));
}

TEST_F(DesktopInputTest, MouseWorksTheShownTouchLayoutInsteadOfFiring) {
    input.setTouchControlsShown(true);
    const glm::vec2 jump = fingerAt("Jump");
    // fingerAt() already has y down, so scaling by the window size is enough to get pixels.
    mouse(true, {static_cast<int>(jump.x * kWindow.x), static_cast<int>(jump.y * kWindow.y)});
    frame();
    EXPECT_TRUE(controls.held("Jump"));
    EXPECT_FALSE(controls.held("Fire"));
}

TEST_F(DesktopInputTest, FingerOnAButtonOverTheTouchLayoutPressesTheButton) {
    input.setTouchControlsShown(true);
    const glm::vec2 fire = fingerAt("Fire");
    // The box is placed in reference units, so the finger's y is turned back to y up.
    SceneObject& over = box(root, "Over Fire", {fire.x * kWindow.x, (1.0f - fire.y) * kWindow.y}, {60, 60});
    int overClicks = 0;
    over.add<Image>();
    over.add<Button>().addListener([&] { ++overClicks; });
    input.handle(sdl::finger(SDL_FINGERDOWN, 1, fire.x, fire.y));
    frame();
    EXPECT_FALSE(controls.held("Fire"));
    input.handle(sdl::finger(SDL_FINGERUP, 1, fire.x, fire.y));
    frame();
    EXPECT_EQ(overClicks, 1);
}

TEST_F(DesktopInputTest, HidingTheTouchLayoutLiftsItsFingers) {
    input.setTouchControlsShown(true);
    const glm::vec2 fire = fingerAt("Fire");
    input.handle(sdl::finger(SDL_FINGERDOWN, 1, fire.x, fire.y));
    frame();
    // Without this the final check would also pass if the finger had never pressed anything.
    ASSERT_TRUE(controls.held("Fire"));
    // No finger-up event is fed, so hiding the layout has to release "Fire" by itself.
    input.setTouchControlsShown(false);
    frame();
    EXPECT_FALSE(controls.held("Fire"));
}

}  // namespace
}  // namespace precinct::testing
