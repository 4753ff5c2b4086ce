#include <gtest/gtest.h>

#include "ui_fixture.h"

namespace precinct::testing {
namespace {

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3f);
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

// An element directly on a 1280×720 canvas. The anchor box is anchorMin..anchorMax of the canvas;
// size = anchor box size + sizeDelta; the pivot sits at the pivot's point of the anchor box plus
// anchoredPosition; the rect's lower-left corner is the pivot point minus pivot × size.
struct LayoutCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expected;
};

const LayoutCase kLayoutCases[] = {
    // Centre point anchor: pivot at (640, 360) + (30, -20); minus half of 200×100.
    {"CentrePoint",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {30, -20},
     {{570, 290}, {200, 100}}},
    // Upper-right point anchor with the pivot in the upper-right corner: the corner sits 20 left and
    // 10 down from the canvas corner (1280, 720).
    {"UpperRightPoint", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-20, -10}, {{1060, 610}, {200, 100}}},
    // Full stretch, shrunk by 100×50: 1180×670, centred on (640 + 10, 360).
    {"FullStretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-100, -50}, {10, 0}, {{60, 25}, {1180, 670}}},
    // A bar across the top: width 1280 + 0, height 80; pivot on the top edge at (640, 720).
    {"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, 0}, {{0, 640}, {1280, 80}}},
    // A column down the left edge, 40 wide: anchor box x 0..0, y 0..720; pivot (0, 0.5) at (0, 360) + (16,
    // 0).
    {"LeftColumn", {0, 0}, {0, 1}, {0, 0.5f}, {40, -20}, {16, 0}, {{16, 10}, {40, 700}}},
};

class LayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, ScreenRectFollowsAnchorsPivotAndOffsets) {
    const LayoutCase& c = GetParam();
    UiRect& r = scene().create("Element", &canvas()).add<UiRect>();
    r.anchorMin = c.anchorMin;
    r.anchorMax = c.anchorMax;
    r.pivot = c.pivot;
    r.sizeDelta = c.sizeDelta;
    r.anchoredPosition = c.anchoredPosition;
    expectRect(r.screenRect(), c.expected);
    expectRect(r.rect(), Rect{-c.pivot * c.expected.size, c.expected.size});
}

INSTANTIATE_TEST_SUITE_P(Ui, LayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutTest, ChildLaysOutInsideItsParentsRect) {
    SceneObject& root = canvas();
    UiRect& panel = scene().create("Panel", &root).add<UiRect>();
    panel.anchorMin = glm::vec2(0.0f);
    panel.anchorMax = glm::vec2(1.0f);
    panel.sizeDelta = {-100, -50};
    panel.anchoredPosition = {10, 0};  // the panel is (60, 25) 1180×670, see FullStretch
    UiRect& corner = scene().create("Corner", &panel.object()).add<UiRect>();
    corner.anchorMin = corner.anchorMax = corner.pivot = glm::vec2(1.0f);
    corner.sizeDelta = {200, 100};
    corner.anchoredPosition = {-20, -10};
    // The panel's upper-right corner is (1240, 695); the child's corner sits 20 left and 10 down.
    expectRect(corner.screenRect(), Rect{{1020, 585}, {200, 100}});
}

TEST_F(LayoutTest, PlainObjectsBetweenElementsPassTheRectThrough) {
    SceneObject& panel = box(canvas(), "Panel", {640, 360}, {400, 200});
    SceneObject& group = scene().create("Group", &panel);
    group.transform.setLocalScale({3, 3, 1});  // no UiRect: its transform is not part of the layout
    expectRect(fill(group, "Inner").get<UiRect>()->screenRect(), Rect{{440, 260}, {400, 200}});
}

TEST_F(LayoutTest, CanvasFillsItsOwnReferenceResolution) {
    SceneObject& root = canvas();
    root.get<Canvas>()->referenceResolution = {800, 600};
    root.transform.setLocalPosition({50, 50, 0});  // a canvas ignores its transform
    expectRect(fill(root, "Full").get<UiRect>()->screenRect(), Rect{{0, 0}, {800, 600}});
}

TEST_F(LayoutTest, TurningAboutTheScreenNormalTurnsTheRectAndItsBounds) {
    SceneObject& e = box(canvas(), "Turned", {640, 360}, {200, 100});
    e.transform.setLocalEulerAngles({0, 0, 90});
    const UiRect& r = *e.get<UiRect>();
    expectRect(r.screenRect(), Rect{{590, 260}, {100, 200}});
    // Counter-clockwise: the lower-left corner, (-100, -50) from the pivot, turns to (50, -100).
    EXPECT_NEAR(r.corners()[0].x, 690, 1e-3f);
    EXPECT_NEAR(r.corners()[0].y, 260, 1e-3f);
    const UiPlacement p = uiPlacementOf(e);
    EXPECT_TRUE(p.contains({640, 440})) << "inside the turned rect, above the unturned one";
    EXPECT_FALSE(p.contains({720, 360})) << "inside the unturned rect only";
}

TEST_F(LayoutTest, ScaleShrinksAboutThePivotAndCarriesToChildren) {
    SceneObject& panel = box(canvas(), "Panel", {640, 360}, {400, 200});
    panel.transform.setLocalScale({0.5f, 0.5f, 1});
    const UiRect& child = *box(panel, "Child", {0, 0}, {40, 40}).get<UiRect>();
    // The child's centre is the panel's lower-left corner, which the scale pulls to (540, 310).
    expectRect(child.screenRect(), Rect{{530, 300}, {20, 20}});
    expectRect(Rect{child.localCorners()[0], child.localCorners()[2] - child.localCorners()[0]},
               Rect{{-20, -20}, {40, 40}});
}

TEST_F(LayoutTest, CollapsedScaleContainsNothing) {
    SceneObject& e = box(canvas(), "Flat", {640, 360}, {200, 100});
    e.transform.setLocalScale({0, 1, 1});
    EXPECT_FALSE(uiPlacementOf(e).contains({640, 360}));
}

}  // namespace
}  // namespace precinct::testing
