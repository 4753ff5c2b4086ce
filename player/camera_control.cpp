#include "player/camera_control.h"

#include "common/angles.h"

namespace precinct {

float CameraControl::ClampAngle(float angle, float min, float max) { return clampAngle(angle, min, max); }
float CameraControl::AdjustLineOfSight(glm::vec3, glm::vec3) { return 0.0f; }
void CameraControl::onStart() {}
void CameraControl::onFrame() {}

}  // namespace precinct
