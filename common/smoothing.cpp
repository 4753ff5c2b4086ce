#include "common/smoothing.h"

#include <cmath>

#include "common/angles.h"

namespace precinct {
namespace {

// One spring step in the closed form for critical damping, with exp(-x) replaced by its usual
// rational approximation. Worked in double, with dt folded into the decay first, so that a tiny
// smoothing time or a long frame settles on the target instead of overflowing to inf * 0.
struct SpringStep {
    double omega;  // 2 / smoothTime
    double decay;  // ~exp(-omega * dt)
    double dtDecay;

    SpringStep(float smoothTime, float dt) {
        const double t = smoothTime > kMinSmoothTime ? smoothTime : kMinSmoothTime;
        omega = 2.0 / t;
        const double x = omega * dt;
        decay = 1.0 / (1.0 + x + 0.48 * x * x + 0.235 * x * x * x);
        dtDecay = dt * decay;
    }

    // Advances one axis; `change` is current - target. Returns the new offset from the target.
    double advance(double change, double& velocity) const {
        const double drive = velocity + omega * change;
        velocity = velocity * decay - omega * drive * dtDecay;
        return change * decay + drive * dtDecay;
    }
};

}  // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (!(dt > 0.0f)) return current;
    const SpringStep step(smoothTime, dt);
    double v = velocity;
    const double change = static_cast<double>(current) - target;
    const double offset = step.advance(change, v);
    if (change * offset < 0.0) {  // would pass the target
        velocity = 0.0f;
        return target;
    }
    velocity = static_cast<float>(v);
    return static_cast<float>(target + offset);
}

glm::vec3 smoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime, float dt) {
    if (!(dt > 0.0f)) return current;
    const SpringStep step(smoothTime, dt);
    const glm::dvec3 change = glm::dvec3(current) - glm::dvec3(target);
    glm::dvec3 v(velocity);
    const glm::dvec3 offset(step.advance(change.x, v.x), step.advance(change.y, v.y),
                            step.advance(change.z, v.z));
    if (glm::dot(change, offset) < 0.0) {
        velocity = glm::vec3(0.0f);
        return target;
    }
    velocity = glm::vec3(v);
    return glm::vec3(glm::dvec3(target) + offset);
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, dt);
}

float moveTowards(float current, float target, float maxDelta) {
    const float diff = target - current;
    if (std::fabs(diff) <= maxDelta) return target;
    return current + (diff > 0.0f ? maxDelta : -maxDelta);
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDelta) {
    const glm::vec3 diff = target - current;
    const float dist = glm::length(diff);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + diff / dist * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = deltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return moveTowards(current, current + delta, maxDelta);
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float inverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return clamp01((value - a) / (b - a));
}

float repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = t - std::floor(t / length) * length;
    // Rounding can land a hair outside the range (a tiny negative t gives exactly `length`).
    if (r < 0.0f || r >= length) return 0.0f;
    return r;
}

float pingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return length - std::fabs(repeat(t, length * 2.0f) - length);
}

glm::quat slerp(glm::quat a, glm::quat b, float t) {
    const glm::quat identity(1.0f, 0.0f, 0.0f, 0.0f);
    const float la = glm::length(a);
    const float lb = glm::length(b);
    a = la > 0.0f ? a / la : identity;
    b = lb > 0.0f ? b / lb : identity;
    t = clamp01(t);
    float cosTheta = glm::dot(a, b);
    if (cosTheta < 0.0f) {  // q and -q are the same rotation; take the shorter arc
        b = -b;
        cosTheta = -cosTheta;
    }
    if (cosTheta > 0.9995f) return glm::normalize(a * (1.0f - t) + b * t);
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace precinct
