/*
 * Checks that a scripted click succeeds just where a real press would reach the button, and that
 * buttons can be found by their visible caption. The fixture builds a canvas, a shop panel and a
 * Buy button whose handler counts clicks. A test then changes that scene, calls clickButton and
 * compares the reported status with the counter, so a refused click must also leave the handler
 * alone. The caption tests look at which texts and buttons count as shown.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/button_click.h"
#include "ui_fixture.h"

namespace precinct::testing {
namespace {

constexpr glm::vec2 kCentre{640, 360};

// Clicking the shop's Buy button the way the script console does.
class ButtonClickTest : public UiTest {
  public:
    ButtonClickTest()
        : root(canvas()),
          shop(fill(root, "Shop")),
          buy(button(shop, "Buy", kCentre, {160, 60}, "BUY", clicks)) {}

    // The "not enough coins" dialog, covering the whole canvas.
    SceneObject& dialog() {
        // Created after the shop under the same root, so it is drawn above the shop. The image is
        // what makes it catch the press.
        SceneObject& o = fill(root, "Not Enough Panel");
        o.add<Image>();
        return o;
    }

    // Declared before `buy`, whose listener keeps a reference to it. The members below are also in
    // dependency order, since root holds shop and shop holds buy.
    int clicks = 0;
    SceneObject& root;
    SceneObject& shop;
    Button& buy;
};

struct ClickCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing and
    // reach the scene through their argument.
    void (*arrange)(ButtonClickTest&);
    ClickStatus expected;
};

// A group that lets presses through gives Obscured although nothing covers the button, because the
// press does not land on it. A disabled canvas gives NotOnCanvas although the button still has one
// as an ancestor.
const ClickCase kClickCases[] = {
    {"Clickable", [](ButtonClickTest&) {}, ClickStatus::Clicked},
    {"ParentInactive", [](ButtonClickTest& t) { t.shop.setActive(false); }, ClickStatus::Inactive},
    {"ComponentDisabled", [](ButtonClickTest& t) { t.buy.setEnabled(false); }, ClickStatus::Disabled},
    {"NotInteractable", [](ButtonClickTest& t) { t.buy.interactable = false; }, ClickStatus::NotInteractable},
    {"GroupNotInteractable", [](ButtonClickTest& t) { t.shop.add<CanvasGroup>().interactable = false; },
     ClickStatus::NotInteractable},
    {"CoveredByADialog", [](ButtonClickTest& t) { t.dialog(); }, ClickStatus::Obscured},
    {"GroupLetsPressesThrough", [](ButtonClickTest& t) { t.shop.add<CanvasGroup>().blocksRaycasts = false; },
     ClickStatus::Obscured},
    {"CanvasSwitchedOff", [](ButtonClickTest& t) { t.root.get<Canvas>()->setEnabled(false); },
     ClickStatus::NotOnCanvas},
};

class ClickFailureTest : public ButtonClickTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickFailureTest, ClicksOnlyWhenAPlayerCouldPressIt) {
    const ClickCase& c = GetParam();
    // Runs after the fixture has built the shop, so a case changes a button that was clickable
    // until then.
    c.arrange(*this);
    const ClickResult result = clickButton(scene(), buy);
    EXPECT_EQ(result.status, c.expected) << clickStatusText(result.status);
    EXPECT_EQ(clicks, c.expected == ClickStatus::Clicked ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ui, ClickFailureTest, ::testing::ValuesIn(kClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ButtonClickTest, ObscuredClickNamesWhatThePressLandedOn) {
    SceneObject& covering = dialog();
    EXPECT_EQ(clickButton(scene(), buy).landedOn.get(), &covering);
}

TEST_F(ButtonClickTest, ButtonInsideAnotherButtonIsObscuredByItsInnerButton) {
    int inner = 0;
    // The point (80, 30) is the middle of the 160 by 60 Buy button, so the inner button lies where
    // the press would land. Neither handler may run.
    button(buy.object(), "Inner", {80, 30}, {40, 40}, "x", inner);
    EXPECT_EQ(clickButton(scene(), buy).status, ClickStatus::Obscured);
    EXPECT_EQ(inner + clicks, 0);
}

TEST_F(ButtonClickTest, ClickingAToggleFlipsIt) {
    // The box has no image, so the toggle itself has to be enough to receive the press.
    Toggle& sound = box(shop, "Sound", {100, 100}, {80, 80}).add<Toggle>();
    ASSERT_TRUE(clickButton(scene(), sound).clicked());
    EXPECT_TRUE(sound.isOn);
}

TEST_F(ButtonClickTest, CaptionIsTheFirstShownTextOnTheButtonOrBelowIt) {
    Button& price = box(shop, "Price", {100, 100}, {80, 80}).add<Button>();
    SceneObject& old = fill(price.object(), "Old");
    old.add<Text>().text = "OLD";
    old.setActive(false);
    fill(price.object(), "Muted").add<Text>().setEnabled(false);
    SceneObject& label = fill(price.object(), "Label");
    fill(label, "Value").add<Text>().text = "500";
    // "OLD" is skipped because its object is inactive, and the muted text because it is disabled.
    // Label has no text of its own, so the search goes one level deeper and finds "500".
    EXPECT_EQ(captionOf(price), "500");
    EXPECT_EQ(captionOf(buy), "BUY");
}

TEST_F(ButtonClickTest, CaptionIgnoresTheButtonsOwnAncestors) {
    // This makes the button inactive in the scene as well, but the caption search looks from the
    // button downwards.
    shop.setActive(false);
    EXPECT_EQ(captionOf(buy), "BUY");
}

TEST_F(ButtonClickTest, FindingByCaptionListsEveryActiveMatchSoAmbiguityShows) {
    int other = 0;
    Button& second = button(root, "Buy Again", {100, 100}, {80, 80}, "BUY", other);
    SceneObject& hiddenPanel = fill(root, "Hidden");
    button(hiddenPanel, "Hidden Buy", {100, 100}, {80, 80}, "BUY", other);
    hiddenPanel.setActive(false);

    std::vector<Button*> found{&buy};  // replaced, not appended to
    findButtonsByCaption(scene(), "BUY", found);
    // The hidden button has the same caption but an inactive parent, so it is left out. Both
    // remaining matches are returned, which lets a caller notice that the caption is not unique.
    EXPECT_EQ(found, (std::vector<Button*>{&buy, &second}));
    findButtonsByCaption(scene(), "SELECT", found);
    EXPECT_TRUE(found.empty());
}

}  // namespace
}  // namespace precinct::testing
