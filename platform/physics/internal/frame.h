#pragma once
// The one place where game values become Bullet values and back.
//
// The game's frame is left-handed (+X right, +Y up, +Z forward) and Bullet is usually described as
// right-handed, but handedness is a way of drawing the axes, not a property of the numbers: glm and
// Bullet apply the same formulas to vectors, quaternions and cross products. Passing coordinates
// through unchanged therefore keeps every relation the game relies on (a quaternion turns a vector the
// same way in both, a positive yaw still turns +Z towards +X, a triangle's front face is still where
// cross(b - a, c - a) points, a hinge angle keeps its sign). Mirroring an axis would be just as
// consistent but would have to flip winding, angular quantities and joint limits everywhere. So the
// conversion is the identity, and this file is where it would change if it ever had to.
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/internal/bullet.h"

namespace precinct::physics_detail {

inline btVector3 toBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 toGame(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGame(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}
inline btTransform toBullet(glm::vec3 position, glm::quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}

inline bool finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
inline bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

}  // namespace precinct::physics_detail
