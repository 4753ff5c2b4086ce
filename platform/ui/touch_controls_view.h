#pragma once
// Marks where, in a canvas's draw order, the on-screen touch controls of touchLayout() are drawn:
// while its object is shown, the UI painter draws the whole layout over the screen at that point,
// from the same table the fingers are tested against, with each control's caption and whether it
// is held. A scene shows the controls by showing this object; it holds no rectangles of its own.
#include "platform/component.h"

namespace precinct {

class TouchControlsView : public Component {};

}  // namespace precinct
