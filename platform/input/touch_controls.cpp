#include "platform/input/touch_controls.h"

namespace precinct {

void TouchControls::beginFrame(float) {}

}  // namespace precinct
