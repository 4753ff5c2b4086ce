#pragma once
// Building blocks of the menu scene's screens, laid out on the 1280 x 720 reference canvas. Every
// element is placed by the offset of its centre from its parent's centre, in reference units.
#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/handle.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace precinct {

class Scene;
class SceneObject;

namespace menu_ui {

inline constexpr glm::vec4 kBackdrop{0.08f, 0.09f, 0.12f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.65f};
inline constexpr glm::vec4 kDialog{0.16f, 0.18f, 0.24f, 1.0f};
inline constexpr glm::vec4 kAccent{0.85f, 0.55f, 0.1f, 1.0f};
inline constexpr glm::vec4 kButtonText{0.1f, 0.08f, 0.05f, 1.0f};
inline constexpr glm::vec4 kLight{0.95f, 0.95f, 0.9f, 1.0f};
inline constexpr glm::vec4 kLockShade{0.05f, 0.05f, 0.07f, 0.85f};

// An element of `size` whose centre sits `offset` from the centre of its parent.
SceneObject& element(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size);
// An element stretched over its whole parent.
SceneObject& stretched(Scene& scene, SceneObject& parent, std::string name);

// A full-size panel with an image of `colour`; the image takes presses, so what lies under the
// panel cannot be pressed through it.
SceneObject& panel(Scene& scene, SceneObject& parent, std::string name, glm::vec4 colour);

Text& label(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
            std::string_view text, int fontSize, TextAlignment alignment = TextAlignment::MiddleCenter);

Image& picture(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               glm::vec4 colour, std::string_view sprite = {});

// A button with an image and its caption on a child named "Caption"; `onClick` runs on every click.
Button& button(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               std::string_view caption, std::function<void()> onClick);

// A toggle with its caption on a child named "Caption".
Toggle& toggle(Scene& scene, SceneObject& parent, std::string name, glm::vec2 offset, glm::vec2 size,
               std::string_view caption, bool isOn, std::function<void(bool)> onChange);

// A click handler that calls `op` on the component for as long as it lives.
template <class T>
std::function<void()> call(T& component, void (T::*op)()) {
    return [target = Handle<T>(&component), op] {
        if (T* t = target.get()) (t->*op)();
    };
}

// The same with a fixed argument (a mission button's number, a link).
template <class T, class Arg, class Value>
std::function<void()> call(T& component, void (T::*op)(Arg), Value argument) {
    return [target = Handle<T>(&component), op, argument] {
        if (T* t = target.get()) (t->*op)(argument);
    };
}

// Runs both handlers in order (a click sound, then the action).
std::function<void()> both(std::function<void()> first, std::function<void()> second);

}  // namespace menu_ui
}  // namespace precinct
