/*
 * Stores local values and derives world ones on demand by walking the parent chain. Nothing is
 * cached, so a parent's change shows in its descendants at the next read. World setters convert to
 * local space and end in the local setters, which call written() to feed the write log shared by
 * all transforms.
 */
#include "platform/transform.h"

#include "common/angles.h"
#include "platform/scene_object.h"

namespace precinct {

std::array<HandleId, Transform::kWriteLogCapacity> Transform::log_{};

void Transform::written() {
    ++writeSerial_;
    // loggedAt_ is the entry's position plus one: an entry at position 5 gives 6, which is unread
    // while readEnd_ is 5 and needs a new entry once readEnd_ is 6.
    if (loggedAt_ > readEnd_) return;  // its entry is still ahead of every reader
    log_[logEnd_ % kWriteLogCapacity] = owner_->handleId();
    loggedAt_ = ++logEnd_;
}

void Transform::reparented() {
    // Must come first, so that parentSerial_ takes the serial this re-parent produced, not the one
    // before it.
    written();
    parentSerial_ = writeSerial_;
}

// Null when the logged object is gone, which is why the log keeps handles; readWrites skips those.
// The position must be within the last kWriteLogCapacity entries, or its slot holds a later write.
SceneObject* Transform::loggedObject(std::uint64_t position) {
    return static_cast<SceneObject*>(HandleTable::instance().resolve(log_[position % kWriteLogCapacity]));
}

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform : nullptr;
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    written();
}
void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    written();
}
void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    written();
}
glm::vec3 Transform::localEulerAngles() const {
    return quatToEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}
glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}
glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(glm::vec3 p) {
    const Transform* parentTransform = parent();
    setLocalPosition(parentTransform ? parentTransform->inverseTransformPoint(p) : p);
}
void Transform::setRotation(glm::quat q) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * q : q);
}
void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    // Either order gives the same result, since both conversions depend on the parent alone. The
    // two writes raise the serial twice but share one log entry.
    setPosition(p);
    setRotation(q);
}
glm::vec3 Transform::eulerAngles() const {
    return quatToEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(eulerToQuat(degrees));
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::transformPoint(glm::vec3 local) const {
    // Scale, then rotate, then move. With scale 2, a 90 degree turn about y and position (10, 0,
    // 0), the point (0, 0, 1) becomes (0, 0, 2), (2, 0, 0), then (12, 0, 0).
    glm::vec3 p = localRotation_ * (localScale_ * local) + localPosition_;
    const Transform* parentTransform = parent();
    return parentTransform ? parentTransform->transformPoint(p) : p;
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 world) const {
    const Transform* parentTransform = parent();
    // Undoes transformPoint in reverse: the ancestors first, from the root down, then this
    // object's position, rotation and scale.
    glm::vec3 inParent = parentTransform ? parentTransform->inverseTransformPoint(world) : world;
    glm::vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
    // A zero scale axis cannot be inverted; keep that axis at 0 rather than produce infinities.
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
            safeDiv(unrotated.z, localScale_.z)};
}

void Transform::rotateAround(glm::vec3 point, glm::vec3 axis, float degrees) {
    glm::vec3 n = safeNormalize(axis);
    if (n == glm::vec3(0.0f)) return;
    glm::quat q = glm::angleAxis(glm::radians(degrees), n);
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    // Multiplying q on the left turns about the world axis; rotateLocal multiplies on the right to
    // turn about the object's own axes. Both old values are read before either is written.
    setPositionAndRotation(point + q * (pos - point), q * rot);
}

void Transform::rotateLocal(glm::vec3 eulerDegrees) {
    setLocalRotation(localRotation_ * eulerToQuat(eulerDegrees));
}

void Transform::lookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    setRotation(lookRotation(worldTarget - position(), worldUp));
}

}  // namespace precinct
