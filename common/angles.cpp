#include "common/angles.h"

#include <cmath>

namespace precinct {
namespace {

constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};

// Below this cosine of the pitch (within 0.06 degrees of straight up or down) the view is taken as
// vertical and the roll is read as 0. Yaw and roll come from matrix entries of size cos(pitch) that
// carry float errors near 1e-7, so nearer the poles they could no longer be told apart; up to here
// they are good to 1e-4 radians, and the vertical reading is off by at most cos^2 / 2.
constexpr double kGimbalCos = 1e-3;

float wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    const float f = static_cast<float>(r);
    return f >= 360.0f ? 0.0f : f;  // a tiny negative input rounds up to 360 in float
}

}  // namespace

float deltaAngle(float a, float b) {
    const double d = static_cast<double>(b) - static_cast<double>(a);
    double r = d - std::floor(d / 360.0) * 360.0;
    if (r > 180.0) r -= 360.0;
    return static_cast<float>(r);
}

float clampAngle(float angle, float min, float max) {
    // The remainder already lands in (-360, 360), so the rule's extra +-360 corrections never apply.
    const float a = std::fmod(angle, 360.0f);
    if (a < min) return min;
    if (a > max) return max;
    return a;
}

glm::quat eulerToQuat(glm::vec3 degrees) {
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), kRight);
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), kUp);
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), kForward);
    return yaw * pitch * roll;
}

glm::vec3 quatToEuler(glm::quat q) {
    // Work on the rotation matrix in double: near the poles the yaw and roll come from small entries.
    const double len = std::sqrt(static_cast<double>(glm::dot(q, q)));
    if (!(len > 0.0)) return glm::vec3(0.0f);
    const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;
    const double m00 = 1.0 - 2.0 * (y * y + z * z);
    const double m02 = 2.0 * (x * z + w * y);
    const double m10 = 2.0 * (x * y + w * z);
    const double m11 = 1.0 - 2.0 * (x * x + z * z);
    const double m12 = 2.0 * (y * z - w * x);
    const double m20 = 2.0 * (x * z - w * y);
    const double m22 = 1.0 - 2.0 * (x * x + y * y);

    const double cosPitch = std::hypot(m02, m22);
    const double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    const double toDegrees = 180.0 / 3.14159265358979323846;
    return {wrap360(pitch * toDegrees), wrap360(yaw * toDegrees), wrap360(roll * toDegrees)};
}

glm::quat angleAxis(float degrees, glm::vec3 axis) {
    const glm::vec3 a = safeNormalize(axis);
    if (a == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(glm::radians(degrees), a);
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    const glm::vec3 z = safeNormalize(forward);
    if (z == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 x = safeNormalize(glm::cross(safeNormalize(up), z));
    if (x == glm::vec3(0.0f)) return fromToRotation(kForward, z);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    const glm::vec3 f = safeNormalize(from);
    const glm::vec3 t = safeNormalize(to);
    if (f == glm::vec3(0.0f) || t == glm::vec3(0.0f)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const float d = glm::dot(f, t);
    if (d < -0.999999f) {
        // Any axis at right angles to `from` does; prefer the part of world up that is.
        glm::vec3 axis = safeNormalize(kUp - f * f.y);
        if (axis == glm::vec3(0.0f)) axis = safeNormalize(kRight - f * f.x);
        return glm::quat(0.0f, axis.x, axis.y, axis.z);
    }
    const glm::vec3 c = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

float angleBetween(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 na = safeNormalize(a);
    const glm::vec3 nb = safeNormalize(b);
    return glm::degrees(std::atan2(glm::length(glm::cross(na, nb)), glm::dot(na, nb)));
}

glm::vec3 safeNormalize(glm::vec3 v) {
    const float len = glm::length(v);
    if (!(len >= 1e-5f)) return glm::vec3(0.0f);
    return v / len;
}

}  // namespace precinct
