/*
 * Builds UI pieces by creating a scene object, giving it a rectangle and adding what it shows.
 * Fixed-size and stretched elements supply the rectangle; the text, caption, button and panel
 * helpers build on those two. The returned references let callers carry on, for example by adding
 * a listener to a button or children to a panel.
 */
#include "scenes/ui_parts.h"

#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace precinct {
namespace {

constexpr glm::vec4 kButtonColour{0.15f, 0.2f, 0.3f, 0.9f};
constexpr glm::vec4 kCaptionColour{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kPanelColour{0.0f, 0.0f, 0.0f, 0.75f};
constexpr int kCaptionSize = 28;
constexpr int kTitleSize = 48;

}  // namespace

SceneObject& uiCanvas(Scene& scene, std::string name, int sortOrder) {
    SceneObject& object = scene.create(std::move(name));
    object.add<Canvas>().sortOrder = sortOrder;
    return object;
}

SceneObject& uiElement(Scene& scene, SceneObject& parent, std::string name, const UiPlace& place) {
    SceneObject& object = scene.create(std::move(name), &parent);
    UiRect& rect = object.add<UiRect>();
    // Equal anchors pin the element to one point, which makes sizeDelta its whole size rather than
    // a margin.
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.sizeDelta = place.size;
    rect.anchoredPosition = place.offset;
    return object;
}

SceneObject& uiStretched(Scene& scene, SceneObject& parent, std::string name) {
    SceneObject& object = scene.create(std::move(name), &parent);
    UiRect& rect = object.add<UiRect>();
    rect.anchorMin = glm::vec2(0.0f);
    rect.anchorMax = glm::vec2(1.0f);
    // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero gives
    // an exact fit: 1280 x 720 inside a 1280 x 720 parent.
    rect.sizeDelta = glm::vec2(0.0f);
    return object;
}

Image& uiImage(SceneObject& object, glm::vec4 colour, bool takesPresses) {
    Image& image = object.add<Image>();
    image.color = colour;
    image.raycastTarget = takesPresses;
    return image;
}

Text& uiText(Scene& scene, SceneObject& parent, std::string name, const UiPlace& place, std::string text,
             int fontSize, TextAlignment alignment) {
    SceneObject& object = uiElement(scene, parent, std::move(name), place);
    // The colour stays at Text's own default here; uiCaption is the helper that sets one.
    Text& t = object.add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
}

Text& uiCaption(Scene& scene, SceneObject& control, std::string text, int fontSize, glm::vec4 colour) {
    Text& t = uiStretched(scene, control, "Caption").add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = TextAlignment::MiddleCenter;
    t.color = colour;
    return t;
}

Button& uiButton(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                 const UiPlace& place) {
    SceneObject& object = uiElement(scene, parent, std::move(name), place);
    // The image is the area a press lands on, so it has to take presses for the button to get
    // them.
    uiImage(object, kButtonColour, true);
    Button& button = object.add<Button>();
    uiCaption(scene, object, std::move(caption), kCaptionSize, kCaptionColour);
    return button;
}

SceneObject& uiPanel(Scene& scene, SceneObject& parent, std::string name, std::string title) {
    SceneObject& panel = uiStretched(scene, parent, std::move(name));
    uiImage(panel, kPanelColour, true);
    // In a 1280 x 720 parent the title's centre is at (640, 576), so it spans x 190 to 1090 and y
    // 536 to 616.
    uiText(scene, panel, "Title", {{0.5f, 0.8f}, {900, 80}, {}}, std::move(title), kTitleSize);
    return panel;
}

}  // namespace precinct
