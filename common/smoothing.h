#pragma once
// Smoothing and interpolation helpers shared by the player and weapon code. Angles are degrees, times
// are seconds. The critically damped forms keep their velocity in a caller-owned variable, one per
// smoothed value; a step with dt <= 0 changes neither the value nor the velocity. Finite input always
// gives finite output.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace precinct {

// Shortest smoothing time; smaller ones (0 included) are raised to it.
inline constexpr float kMinSmoothTime = 0.0001f;

// Critically damped spring from `current` towards `target`, settling in about `smoothTime`, with no
// speed limit. A step never carries the value past the target (it stops there with zero velocity).
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt);
glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt);

// As smoothDamp, turning the shorter way round. The result is not wrapped: it approaches the target
// plus or minus whole turns.
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt);

// The field-of-view form: a plain scalar spring, named for what the camera code smooths with it.
inline float smoothDampFov(float current, float target, float& velocity, float smoothTime, float dt) {
    return smoothDamp(current, target, velocity, smoothTime, dt);
}

// A step of at most `maxDelta` towards `target`; reaches it exactly once within range.
float moveTowards(float current, float target, float maxDelta);
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta);
// As moveTowards, the shorter way round; lands exactly on `target` once within range.
float moveTowardsAngle(float current, float target, float maxDelta);

inline float clamp01(float t) {
    return t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
}
inline float lerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
// t is clamped to [0, 1].
inline float lerp(float a, float b, float t) {
    return lerpUnclamped(a, b, clamp01(t));
}
inline glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * clamp01(t);
}
// Interpolates the shorter way round; t is clamped to [0, 1]. The result is not wrapped.
float lerpAngle(float a, float b, float t);
// Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

// t wrapped into [0, length); 0 when length <= 0.
float repeat(float t, float length);
// t bounced back and forth over [0, length]; 0 when length <= 0.
float pingPong(float t, float length);

// Spherical interpolation along the shorter arc, t clamped to [0, 1]; the result is unit length.
glm::quat slerp(glm::quat a, glm::quat b, float t);

}  // namespace precinct
