#pragma once
// A headless engine with helpers that build UI the way a scene would.
#include <string>

#include "../engine_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_rect.h"

namespace precinct::testing {

class UiTest : public EngineTest {
  protected:
    SceneObject& canvas(const std::string& name = "Canvas", int sortOrder = 0) {
        SceneObject& o = scene().create(name);
        o.add<Canvas>().sortOrder = sortOrder;
        return o;
    }
    // A fixed-size element whose centre sits at `center` measured from the parent's lower-left corner.
    SceneObject& box(SceneObject& parent, const std::string& name, glm::vec2 center, glm::vec2 size) {
        SceneObject& o = scene().create(name, &parent);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = r.anchorMax = glm::vec2(0.0f);
        r.anchoredPosition = center;
        r.sizeDelta = size;
        return o;
    }
    // An element stretched over its whole parent.
    SceneObject& fill(SceneObject& parent, const std::string& name) {
        SceneObject& o = scene().create(name, &parent);
        UiRect& r = o.add<UiRect>();
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
        return o;
    }
    // A button with an image and a caption child, counting its clicks.
    Button& button(SceneObject& parent, const std::string& name, glm::vec2 center, glm::vec2 size,
                   const std::string& caption, int& clicks) {
        SceneObject& o = box(parent, name, center, size);
        o.add<Image>();
        Button& b = o.add<Button>();
        b.addListener([&clicks] { ++clicks; });
        fill(o, name + " Text").add<Text>().text = caption;
        return b;
    }
};

}  // namespace precinct::testing
