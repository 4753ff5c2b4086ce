#pragma once
// The base of joints: a link between the RigidBody on the joint's object and `connectedBody` (or the
// world when that is empty). The link exists while the joint is enabled and both bodies are in the
// world; it is made again when either comes back, so it survives kinematic switches, deactivation and
// the destruction of the other body's hierarchy (the joint then holds to nothing until it is
// re-enabled with a new body).
//
// The fields are read when the link is made: set them before enabling the joint.
#include <memory>

#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/handle.h"
#include "platform/physics/rigid_body.h"

namespace precinct {

namespace physics_detail {
struct JointCore;
class WorldImpl;
}  // namespace physics_detail

class Joint : public Component {
public:
    ~Joint() override;

    Handle<RigidBody> connectedBody;
    glm::vec3 anchor{0.0f};            // pivot in the joint object's local frame
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // hinge or twist axis, local to the joint object
    bool enableCollision = false;      // whether the two linked bodies still collide

    // The link is in the simulation now.
    bool linked() const;

    void onEnable() final;
    void onDisable() final;

protected:
    Joint();

    std::unique_ptr<physics_detail::JointCore> core_;

private:
    friend class physics_detail::WorldImpl;
};

}  // namespace precinct
