#pragma once
// Position, rotation and scale of a scene object, local to its parent.
//
// Frame conventions: left-handed, +Y up, +Z forward, +X right; Euler angles are (pitch, yaw, roll)
// in degrees applied roll, then pitch, then yaw, and read back in [0, 360). Positive pitch looks down.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/handle.h"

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

    // Incremented by every write to any transform in the program, and by every re-parent.
    static std::uint64_t writeSerial() { return writeSerial_; }
    // The write serial of this object's latest re-parent; 0 if it never changed parent.
    std::uint64_t parentSerial() const { return parentSerial_; }

    // --- The write log: which objects were written, so a reader (physics) re-reads only those. ---
    // Every write and re-parent logs the object once, unless an entry for it is already logged past the
    // point any reader has read to. A reader keeps a cursor (start from `writeLogEnd()`) and calls
    // `readWrites`, which visits each object logged since the cursor that is still alive (some possibly
    // more than once, in log order) and moves the cursor to the end. A written object's descendants
    // moved too: the reader walks them itself. The log is a ring of `kWriteLogCapacity` entries; a
    // reader that fell further behind than that gets `false`, visits nothing and must re-read all.
    // Allocation-free; single-threaded, like the game loop.
    static constexpr std::size_t kWriteLogCapacity = 4096;
    static std::uint64_t writeLogEnd() { return logEnd_; }
    template <class Visit>
    static bool readWrites(std::uint64_t& cursor, Visit&& visit);
    // Moves the cursor to the end without visiting: for a reader passing over its own writes.
    static void skipWrites(std::uint64_t& cursor) {
        cursor = logEnd_;
        readEnd_ = logEnd_;
    }

private:
    friend class SceneObject;
    void written();
    void reparented();
    static SceneObject* loggedObject(std::uint64_t position);

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::uint64_t parentSerial_ = 0;
    std::uint64_t loggedAt_ = 0;  // log position of its latest entry + 1; 0 when never logged
    static inline std::uint64_t writeSerial_ = 0;
    static inline std::uint64_t logEnd_ = 0;
    static inline std::uint64_t readEnd_ = 0;  // the furthest point any reader has read to
    static std::array<HandleId, kWriteLogCapacity> log_;
};

template <class Visit>
bool Transform::readWrites(std::uint64_t& cursor, Visit&& visit) {
    const std::uint64_t from = cursor;
    const std::uint64_t end = logEnd_;
    cursor = end;
    readEnd_ = end;
    if (end - from > kWriteLogCapacity) return false;
    for (std::uint64_t i = from; i < end; ++i)
        if (SceneObject* o = loggedObject(i)) visit(*o);
    return true;
}

}  // namespace precinct
