#include "player/smooth_mouse_look.h"

#include "common/angles.h"

namespace precinct {

float SmoothMouseLook::ClampAngle(float angle, float min, float max) { return clampAngle(angle, min, max); }
void SmoothMouseLook::onStart() {}
void SmoothMouseLook::onFrame() {}

}  // namespace precinct
