#pragma once
// Position, rotation and scale of a scene object, local to its parent.
//
// Frame conventions: left-handed, +Y up, +Z forward, +X right; Euler angles are (pitch, yaw, roll)
// in degrees applied roll, then pitch, then yaw, and read back in [0, 360). Positive pitch looks down.
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace precinct {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;  // product of the scales up the chain, ignoring rotation
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    void setPositionAndRotation(glm::vec3 p, glm::quat q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    // Directions ignore scale; points include it.
    glm::vec3 transformDirection(glm::vec3 local) const { return rotation() * local; }
    glm::vec3 inverseTransformDirection(glm::vec3 world) const { return glm::inverse(rotation()) * world; }
    glm::vec3 transformPoint(glm::vec3 local) const;
    glm::vec3 inverseTransformPoint(glm::vec3 world) const;

    // Rotates the object about a world point and world axis, moving its position with it.
    void rotateAround(glm::vec3 point, glm::vec3 axis, float degrees);
    // Applies an Euler rotation in local space (after the current rotation).
    void rotateLocal(glm::vec3 eulerDegrees);
    void translate(glm::vec3 worldOffset) { setPosition(position() + worldOffset); }
    void lookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

    // Incremented by every write to any transform in the program. Physics compares it to decide
    // whether bodies need to be re-read from their transforms before a step or a query.
    static std::uint64_t writeSerial() { return writeSerial_; }

private:
    friend class SceneObject;
    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    static inline std::uint64_t writeSerial_ = 0;
};

}  // namespace precinct
