/*
 * Checks button, toggle, image fill and slider by calling their methods directly, without a canvas
 * or a press position. Handlers append to a local list or counter, which shows both whether they
 * ran and in what order. Value controls share two rules that the tests repeat: input is clamped
 * before it is stored, and handlers hear about a change of the stored value, not about each call.
 * The interactable flag limits what a player can do, while scripts can still set a toggle.
 */
#include <cmath>
#include <limits>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/slider.h"
#include "ui_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

class UiControlsTest : public UiTest {
  protected:
    // A bare object to which a test adds the one control it needs. The scene comes from the base
    // class and exists by the time this is initialised.
    SceneObject& object = scene().create("Control");
};

TEST_F(UiControlsTest, ButtonRunsHandlersInTheOrderAdded) {
    Button& b = object.add<Button>();
    std::vector<int> calls;
    b.addListener([&] { calls.push_back(1); });
    b.addListener([&] { calls.push_back(2); });
    EXPECT_TRUE(b.click());
    EXPECT_THAT(calls, ElementsAre(1, 2));
}

TEST_F(UiControlsTest, ButtonThatIsNotInteractableRunsNothing) {
    Button& b = object.add<Button>();
    int calls = 0;
    b.addListener([&] { ++calls; });
    b.interactable = false;
    // The return value tells the caller that the click was refused, so a refusal can be told from
    // a button without handlers.
    EXPECT_FALSE(b.click());
    EXPECT_EQ(calls, 0);
}

TEST_F(UiControlsTest, ListenerAddedDuringAClickFirstRunsOnTheNextClick) {
    Button& b = object.add<Button>();
    int late = 0;
    // The handler adds to the list that is being run at that moment. The first click must finish
    // without calling the new listener. The second calls it once and adds another that waits in
    // turn, so `late` is 1 and not 2.
    b.addListener([&] { b.addListener([&] { ++late; }); });
    b.click();
    EXPECT_EQ(late, 0);
    b.click();
    EXPECT_EQ(late, 1);
}

TEST_F(UiControlsTest, ToggleCallsHandlersOnlyWhenTheStateChanges) {
    Toggle& t = object.add<Toggle>();
    std::vector<bool> seen;
    t.addListener([&](bool on) { seen.push_back(on); });
    t.setIsOn(true);
    t.setIsOn(true);
    t.setIsOn(false);
    t.setIsOn(false);
    // The toggle starts off, so the first true and the first false are changes. The repeated calls
    // pass silently.
    EXPECT_THAT(seen, ElementsAre(true, false));
}

TEST_F(UiControlsTest, ToggleFlipsForThePlayerOnlyWhenInteractable) {
    Toggle& t = object.add<Toggle>();
    std::vector<bool> seen;
    t.addListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(t.toggle());
    t.interactable = false;
    // The refused flip leaves the toggle on. The setIsOn(false) that follows is therefore a real
    // change and reaches the handler.
    EXPECT_FALSE(t.toggle());
    t.setIsOn(false);  // scripts still set it
    EXPECT_THAT(seen, ElementsAre(true, false));
}

// The same pair serves fill amounts and slider values, and the test that uses it decides the
// range.
struct ClampCase {
    float in;
    float expected;
};

class FillAmountTest : public UiControlsTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(FillAmountTest, IsClampedToTheUnitRange) {
    Image& image = object.add<Image>();
    image.setFillAmount(GetParam().in);
    EXPECT_EQ(image.fillAmount(), GetParam().expected);
}

// NaN compares false with both bounds, so a plain clamp would let it through. It has to end up at
// the lower bound, here 0.
INSTANTIATE_TEST_SUITE_P(Ui, FillAmountTest,
                         ::testing::Values(ClampCase{-0.5f, 0.0f}, ClampCase{0.0f, 0.0f},
                                           ClampCase{0.25f, 0.25f}, ClampCase{1.0f, 1.0f},
                                           ClampCase{1.5f, 1.0f},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

class SliderValueTest : public UiControlsTest, public ::testing::WithParamInterface<ClampCase> {};

// On a slider from -10 to 10 the value is clamped into that range.
TEST_P(SliderValueTest, IsClampedToMinAndMax) {
    Slider& s = object.add<Slider>();
    // The range is set before the value, because setValue() clamps against the bounds in force
    // when it is called.
    s.min = -10;
    s.max = 10;
    s.setValue(GetParam().in);
    EXPECT_EQ(s.value(), GetParam().expected);
}

// NaN goes to the slider's own minimum, -10, and not to 0.
INSTANTIATE_TEST_SUITE_P(Ui, SliderValueTest,
                         ::testing::Values(ClampCase{-20.0f, -10.0f}, ClampCase{3.5f, 3.5f},
                                           ClampCase{10.0f, 10.0f}, ClampCase{11.0f, 10.0f},
                                           ClampCase{std::numeric_limits<float>::quiet_NaN(), -10.0f}));

TEST_F(UiControlsTest, SliderCallsHandlersOnlyWhenTheClampedValueChanges) {
    Slider& s = object.add<Slider>();
    std::vector<float> seen;
    s.addListener([&](float v) { seen.push_back(v); });
    s.setValue(0.5f);
    s.setValue(2.0f);
    s.setValue(3.0f);  // clamps to 1 again
    // With the default upper bound of 1, 2.0 is stored as 1 and reported. 3.0 gives 1 again, so
    // the handler stays silent.
    EXPECT_THAT(seen, ElementsAre(0.5f, 1.0f));
}

}  // namespace
}  // namespace precinct::testing
