#pragma once
// The on-screen touch controls of touchLayout(), drawn from the same table the fingers are tested
// against: each button a disc with a short caption, brighter while held; the movement stick a ring
// at the middle of its area with a knob showing the stick's deflection; the look zone a faint
// hint. Stretched with the framebuffer like the UI; discs and captions stay round and upright.
#include <string_view>

#include <glm/glm.hpp>

namespace precinct {

class TouchControls;
class UiPainter;

void paintTouchOverlay(UiPainter& painter, const TouchControls& controls, glm::vec2 framebufferSize);

}  // namespace precinct
