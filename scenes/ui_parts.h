#pragma once
// UI building blocks of the menu's screens and the play scene's HUD and panels, in canvas reference
// units (1280 x 720, origin at the lower left, y up).
#include <string>

#include <glm/glm.hpp>

#include "platform/ui/text.h"

namespace precinct {

class Button;
class Image;
class Scene;
class SceneObject;

// A fixed-size element pinned to a point of its parent (`anchor`, parent-normalised), its centre
// `offset` units away from that point.
struct UiPlace {
    glm::vec2 anchor{0.5f};
    glm::vec2 size{100.0f, 100.0f};
    glm::vec2 offset{0.0f};
};

SceneObject& uiCanvas(Scene& scene, std::string name, int sortOrder);
SceneObject& uiElement(Scene& scene, SceneObject& parent, std::string name, const UiPlace& place);
// An element that fills its parent.
SceneObject& uiStretched(Scene& scene, SceneObject& parent, std::string name);
// A plain rectangle (or sprite); `takesPresses` makes it block what lies under it.
Image& uiImage(SceneObject& object, glm::vec4 colour, bool takesPresses);
Text& uiText(Scene& scene, SceneObject& parent, std::string name, const UiPlace& place, std::string text,
             int fontSize, TextAlignment alignment = TextAlignment::MiddleCenter);
// A caption filling `control`, on a child named "Caption", so the console's click finds the control
// by what it says.
Text& uiCaption(Scene& scene, SceneObject& control, std::string text, int fontSize, glm::vec4 colour);
// A HUD button with its caption.
Button& uiButton(Scene& scene, SceneObject& parent, std::string name, std::string caption,
                 const UiPlace& place);
// A full-screen HUD panel whose backdrop takes every press that misses its buttons.
SceneObject& uiPanel(Scene& scene, SceneObject& parent, std::string name, std::string title);

}  // namespace precinct
