/*
 * Makes the menu's widgets by adding components to objects placed through the shared UI helpers.
 * Labels, pictures, buttons and toggles start from one centred element, panels from one that fills
 * its parent. Apart from the panel, the makers of widgets return the component, so callers can go
 * on setting it or keep a handle to it.
 */
#include "scenes/menu/menu_ui.h"

#include <utility>

#include "platform/scene.h"
#include "scenes/ui_parts.h"

namespace precinct::menu_ui {

// The braces take size before offset, the reverse of this function's parameters; both are
// glm::vec2, so swapping them would still compile and misplace every widget.
SceneObject& element(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size) {
    return uiElement(scene, parent, std::move(name), {glm::vec2(0.5f), size, offset});
}

SceneObject& stretched(Scene& scene, SceneObject& parent, std::string name) {
    return uiStretched(scene, parent, std::move(name));
}

SceneObject& panel(Scene& scene, SceneObject& parent, std::string name, glm::vec4 colour) {
    SceneObject& o = stretched(scene, parent, std::move(name));
    o.add<Image>().color = colour;
    return o;
}

Text& label(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
            std::string_view text, int fontSize, TextAlignment alignment) {
    Text& t = element(scene, parent, std::move(name), offset, size).add<Text>();
    t.text = text;
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = kLight;
    return t;
}

Image& picture(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               glm::vec4 colour, std::string_view sprite) {
    Image& i = element(scene, parent, std::move(name), offset, size).add<Image>();
    i.color = colour;
    i.sprite = sprite;
    return i;
}

namespace {

// The font size is 0.45 of the control's height and the cast drops the fraction: a control 70
// units high gives 31.5, so 31.
void caption(Scene& scene, SceneObject& control, std::string_view text, glm::vec2 size) {
    uiCaption(scene, control, std::string(text), static_cast<int>(size.y * 0.45f), kButtonText);
}

}  // namespace

Button& button(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               std::string_view text, std::function<void()> onClick) {
    SceneObject& o = element(scene, parent, std::move(name), offset, size);
    o.add<Image>().color = kAccent;
    Button& b = o.add<Button>();
    b.addListener(std::move(onClick));
    caption(scene, o, text, size);
    return b;
}

Toggle& toggle(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               std::string_view text, bool isOn, std::function<void(bool)> onChange) {
    SceneObject& o = element(scene, parent, std::move(name), offset, size);
    o.add<Image>().color = kAccent;
    Toggle& t = o.add<Toggle>();
    // The starting state is set before the listener is attached, so building the toggle cannot run
    // `onChange`.
    t.isOn = isOn;
    t.addListener(std::move(onChange));
    caption(scene, o, text, size);
    return t;
}

// The returned handler owns both parts. Neither may be empty, since calling an empty std::function
// throws, and a throw from the first skips the second.
std::function<void()> both(std::function<void()> first, std::function<void()> second) {
    return [first = std::move(first), second = std::move(second)] {
        first();
        second();
    };
}

}  // namespace precinct::menu_ui
