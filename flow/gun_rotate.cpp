/*
 * Adds one degree of local yaw per frame, 360 frames a turn.
 */
#include "flow/gun_rotate.h"

#include "platform/transform.h"

namespace precinct {

void GunRotate::onFrame() {
    transform().rotateLocal({0.0f, kDegreesPerFrame, 0.0f});
}

}  // namespace precinct
