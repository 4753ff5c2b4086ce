#pragma once
// Angles and rotations in the game's frame: left-handed, +Y up, +Z forward, +X right. All angles are
// degrees. Euler angles are (pitch x, yaw y, roll z), applied roll first, then pitch, then yaw, so a
// positive pitch looks down (+Z turns towards -Y) and a positive yaw turns right (+Z towards +X).
// Every function here returns finite values for finite input, degenerate vectors included.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace precinct {

// Shortest signed turn from angle `a` to angle `b`, in (-180, 180].
float deltaAngle(float a, float b);

// The look limit rule: the angle is reduced by a floating remainder of 360 (keeping its sign, so it
// lands in (-360, 360)), then clamped to [min, max]. Expects min <= max; otherwise an angle below min
// gives min and any other gives max.
float clampAngle(float angle, float min, float max);

// An angle read back in [0, 360) as a signed one: a - 360 when a > 180.
inline float signedAngle360(float a) {
    return a > 180.0f ? a - 360.0f : a;
}

// Rotation by (pitch, yaw, roll) degrees: qYaw * qPitch * qRoll.
glm::quat eulerToQuat(glm::vec3 degrees);

// The Euler angles of a rotation, each in [0, 360), with the pitch read in [0, 90] or [270, 360).
// Straight up or down (pitch 270 or 90, give or take 0.06 degrees) yaw and roll turn about the same
// axis; the roll is then read as 0 and the yaw carries the whole turn.
glm::vec3 quatToEuler(glm::quat q);

// Rotation by `degrees` about `axis` (any length). A zero axis gives the identity.
glm::quat angleAxis(float degrees, glm::vec3 axis);

// Rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero forward
// gives the identity; a forward parallel to `up` (or a zero `up`) gives the shortest turn from +Z.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = {0.0f, 1.0f, 0.0f});

// Shortest rotation taking the direction `from` to the direction `to`. Opposite directions turn half
// a circle about an axis at right angles to `from` (about +Y when `from` is level). A zero input gives
// the identity.
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to);

// Unsigned angle between two directions, in [0, 180]; 0 when either is zero.
float angleBetween(glm::vec3 a, glm::vec3 b);

// Unit vector along v; zero for a vector shorter than 1e-5.
glm::vec3 safeNormalize(glm::vec3 v);

inline glm::vec3 forwardOf(glm::quat q) {
    return q * glm::vec3(0.0f, 0.0f, 1.0f);
}
inline glm::vec3 rightOf(glm::quat q) {
    return q * glm::vec3(1.0f, 0.0f, 0.0f);
}
inline glm::vec3 upOf(glm::quat q) {
    return q * glm::vec3(0.0f, 1.0f, 0.0f);
}

}  // namespace precinct
