/*
 * Checks which UI element a point lands on and whether a press there has an effect. hitTest names
 * the topmost element at the point, and press goes on from there to a button or toggle that may
 * react, so the two can disagree: an element can block a press without using it. The fixture puts
 * a mission button in a list on a canvas, and the tests add overlays, groups and further canvases
 * around it. The closing test checks the draw order, which also explains why later and higher
 * elements are hit first.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/ui_draw_order.h"
#include "platform/ui/ui_hit_test.h"
#include "ui_fixture.h"

namespace precinct::testing {
namespace {

// The middle of a 1280 by 720 screen.
constexpr glm::vec2 kCentre{640, 360};

// A mission button in the middle of a list panel, as in the menu scene.
class HitTest : public UiTest {
  protected:
    HitTest()
        : root(canvas()),
          list(fill(root, "List")),
          mission(button(list, "Mission 2", kCentre, {200, 80}, "2", clicks)) {}

    // Has the same place and size as the mission button. Given the list as parent, it becomes a
    // later sibling and is drawn over the button.
    SceneObject& lockOver(SceneObject& parent) {
        SceneObject& lock = box(parent, "Lock", kCentre, {200, 80});
        lock.add<Image>().sprite = "lock";
        return lock;
    }

    // Declared before `mission`, because the button's listener refers to it. The references below
    // follow the order in which the objects are built.
    int clicks = 0;
    SceneObject& root;
    SceneObject& list;
    Button& mission;
};

TEST_F(HitTest, PressOnAButtonClicksIt) {
    EXPECT_EQ(hitTest(scene(), kCentre), &mission.object());
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, PressOutsideEveryElementLandsOnNothing) {
    // The button covers x from 540 to 740 and y from 320 to 400. The list does cover this point,
    // but it has no image and so catches nothing.
    EXPECT_EQ(hitTest(scene(), {10, 10}), nullptr);
    EXPECT_FALSE(press(scene(), {10, 10}));
}

TEST_F(HitTest, LockOverlayDrawnOverAButtonTakesThePress) {
    SceneObject& lock = lockOver(list);
    EXPECT_EQ(hitTest(scene(), kCentre), &lock);
    EXPECT_FALSE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 0);

    // The button itself is unchanged. Hiding the lock is enough to let presses reach it again.
    lock.setActive(false);  // the mission is unlocked
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ImageThatIsNoRaycastTargetLetsPressesThrough) {
    lockOver(list).get<Image>()->raycastTarget = false;
    EXPECT_TRUE(press(scene(), kCentre));
}

TEST_F(HitTest, DisabledImageLetsPressesThrough) {
    lockOver(list).get<Image>()->setEnabled(false);
    EXPECT_TRUE(press(scene(), kCentre));
}

TEST_F(HitTest, ImageInsideAButtonPassesThePressToTheButton) {
    // The point (100, 40) is the middle of the 200 by 80 button, so the icon is the topmost
    // element under the press. It has no handler, and the press climbs to its parent.
    box(mission.object(), "Icon", {100, 40}, {40, 40}).add<Image>();
    EXPECT_EQ(hitTest(scene(), kCentre)->name, "Icon");
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitTest, ElementUnderAnInactiveParentIsNotHit) {
    list.setActive(false);
    EXPECT_EQ(hitTest(scene(), kCentre), nullptr);
    EXPECT_FALSE(press(scene(), kCentre));
}

TEST_F(HitTest, GroupThatDoesNotBlockRaycastsLetsPressesFallThroughIt) {
    SceneObject& overlay = fill(root, "Fading Overlay");
    overlay.add<Image>();
    // The image would otherwise cover the whole canvas and take the press, being drawn after the
    // list.
    overlay.add<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(hitTest(scene(), kCentre), &mission.object());
    EXPECT_TRUE(press(scene(), kCentre));
}

TEST_F(HitTest, ButtonInsideAGroupThatDoesNotBlockRaycastsCannotBePressed) {
    // The flag applies to everything below the group, so the button lets the press through as
    // well, and nothing lies behind it.
    list.add<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(hitTest(scene(), kCentre), nullptr);
    EXPECT_FALSE(press(scene(), kCentre));
}

TEST_F(HitTest, ButtonInANonInteractableGroupBlocksButIgnoresThePress) {
    int below = 0;
    SceneObject& back = canvas("Back", -1);
    // This larger button lies behind the mission button on a lower canvas. It would count a click
    // if the press fell through.
    button(back, "Below", kCentre, {300, 300}, "below", below);
    list.add<CanvasGroup>().interactable = false;
    EXPECT_EQ(hitTest(scene(), kCentre), &mission.object());
    // The group stops the button from reacting but not from being hit, so the press ends here and
    // neither counter moves.
    EXPECT_FALSE(press(scene(), kCentre));
    EXPECT_EQ(clicks + below, 0);
}

TEST_F(HitTest, NonInteractableButtonIgnoresThePress) {
    mission.interactable = false;
    EXPECT_FALSE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, PressOnAToggleFlipsIt) {
    SceneObject& sound = box(list, "Sound", {100, 100}, {80, 80});
    // No image is added, so the toggle is hit by its own rectangle.
    Toggle& toggle = sound.add<Toggle>();
    toggle.isOn = true;
    EXPECT_TRUE(press(scene(), {100, 100}));
    EXPECT_FALSE(toggle.isOn);
}

TEST_F(HitTest, HigherSortOrderCanvasIsHitFirstWhateverItsCreationOrder) {
    int popupClicks = 0;
    SceneObject& popup = canvas("Popup", -1);
    button(popup, "Ok", kCentre, {100, 100}, "OK", popupClicks);
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(clicks, 1) << "the list canvas (order 0) is above the popup (order -1)";
    // The order is read again at the next press, so raising it on an existing canvas takes effect
    // without rebuilding anything.
    popup.get<Canvas>()->sortOrder = 1;
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(popupClicks, 1);
}

TEST_F(HitTest, LaterCreatedCanvasIsOnTopAtEqualSortOrder) {
    int popupClicks = 0;
    // Both canvases keep sort order 0, so creation order decides, and the popup is the newer one.
    button(canvas("Popup"), "Ok", kCentre, {100, 100}, "OK", popupClicks);
    EXPECT_TRUE(press(scene(), kCentre));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitTest, CanvasReadsThePointInItsOwnReferenceUnits) {
    int small = 0;
    SceneObject& half = canvas("Half", 1);
    half.get<Canvas>()->referenceResolution = {640, 360};
    button(half, "Small", {160, 90}, {20, 20}, "s", small);  // a quarter of the way in, both ways
    // This canvas is 640 by 360 units, half the screen size, so the point (320, 180) becomes (160,
    // 90), the centre of the small button. Read without conversion, it would miss the button's 20
    // by 20 area.
    EXPECT_TRUE(press(scene(), {320, 180}));
    EXPECT_EQ(small, 1);
}

TEST_F(HitTest, NestedGroupsMultiplyAlphaAndCombineFlags) {
    CanvasGroup& outer = list.add<CanvasGroup>();
    outer.alpha = 0.5f;
    outer.blocksRaycasts = true;
    CanvasGroup& inner = mission.object().add<CanvasGroup>();
    inner.alpha = 0.4f;
    inner.interactable = false;
    const CanvasGroupState s = canvasGroupStateOf(mission.object());
    // Alpha is multiplied, 0.5 × 0.4 = 0.2. A flag holds only if it is set in both groups, so the
    // inner false wins for interactable while blocksRaycasts stays true.
    EXPECT_FLOAT_EQ(s.alpha, 0.2f);
    EXPECT_FALSE(s.interactable);
    EXPECT_TRUE(s.blocksRaycasts);
    EXPECT_TRUE(canvasGroupStateOf(list).interactable) << "an inner group does not reach up";
}

TEST_F(HitTest, DrawOrderIsCanvasesBySortOrderThenParentsBeforeChildrenInChildOrder) {
    SceneObject& top = canvas("Top", 5);
    fill(top, "Top Child");
    lockOver(list);
    SceneObject& hidden = fill(list, "Hidden");
    hidden.setActive(false);
    fill(hidden, "Under Hidden");
    SceneObject& nested = fill(list, "Nested");
    // A canvas inside another is sorted by its own order. With -3 it comes before the outer canvas
    // at 0, although it is a child of the list.
    nested.add<Canvas>().sortOrder = -3;
    fill(nested, "In Nested");

    std::vector<std::string> order;
    forEachInDrawOrder(
        scene(), [&](const Canvas&, SceneObject& o, const CanvasGroupState&) { order.push_back(o.name); });
    // Nested and its child are visited once, as their own canvas, and not again below List. The
    // caption comes before Lock because a child's whole subtree is finished before its next
    // sibling. An inactive object is left out together with what it contains.
    EXPECT_THAT(order, ::testing::ElementsAre("Nested", "In Nested", "Canvas", "List", "Mission 2",
                                              "Mission 2 Text", "Lock", "Top", "Top Child"));
}

}  // namespace
}  // namespace precinct::testing
