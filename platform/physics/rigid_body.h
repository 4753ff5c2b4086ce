#pragma once
// A simulated body. The colliders on its object and below it (down to the next body) give its shape.
//
// Dynamic bodies are moved by the simulation, which writes their object's world pose back after every
// step; a transform write (to the object or any ancestor) teleports the body at the next step or query
// and keeps its velocity. Kinematic bodies follow their transform and push dynamic ones without being
// pushed. Velocities are in metres per second and radians per second, in world axes.
//
// Values set while the body is outside the world (disabled, inactive) are kept and used when it joins.
// Non-finite arguments are refused with a log line, so they never reach the simulation.
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/component.h"

namespace precinct {

namespace physics_detail {
struct BodyCore;
class WorldImpl;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // newtons, spread over the next physics step, then cleared
    Acceleration,    // m/s², like Force but independent of mass
    Impulse,         // newton-seconds, applied at once
    VelocityChange,  // m/s, applied at once, independent of mass
};

class RigidBody final : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    // Kilograms. A dynamic body with a mass that is not > 0 logs once and is simulated as kinematic
    // until it gets a valid mass.
    float mass() const { return mass_; }
    void setMass(float kg);
    // Fraction-per-second damping, >= 0: each step scales the velocity by 1 / (1 + drag × step).
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    // Switching gravity on wakes the body.
    void setUseGravity(bool on);
    bool isKinematic() const { return kinematic_; }
    // Switching to dynamic starts from rest and wakes the body; joints stay connected either way.
    void setKinematic(bool on);
    // Locks the orientation: contacts and torques no longer turn the body; transform writes still do.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    // Radians per second, > 0; spin beyond it is cut before each step.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radiansPerSecond);
    // Kept for the game to read; poses are written back at every step, so it changes nothing here.
    bool interpolation() const { return interpolation_; }
    void setInterpolation(bool on) { interpolation_ = on; }

    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 v);
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 w);
    // The world position and rotation of the body's object as the simulation has it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;

    // The one write a kinematic body driven by an animation needs per step: moves it to this world
    // pose of its object for the coming step. The simulation derives the body's velocity from the move
    // over that step, so it pushes what it meets on the way, and the target stands for the body in that
    // step: transform writes made before it to the body's object (or below) are not read for the body.
    // Does nothing on a dynamic body or outside the world (logged once per body for a dynamic one).
    void moveKinematic(glm::vec3 position, glm::quat rotation);

    // Forces do nothing on kinematic bodies or outside the world.
    void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque about world axes (units as the mode's, per radian).
    void addTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Torque about the body's own axes.
    void addRelativeTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // A push away from `center`: the direction runs from `center` lowered by `upwardsModifier` metres to
    // the body's centre of mass, and the magnitude falls off linearly from `force` at the centre to 0 at
    // `radius` (bodies farther away get nothing; a radius <= 0 means no fall-off).
    void addExplosionForce(float force, glm::vec3 center, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    bool isSleeping() const;
    void wakeUp();

    void onEnable() final;
    void onDisable() final;

private:
    friend class physics_detail::WorldImpl;

    std::unique_ptr<physics_detail::BodyCore> core_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 50.0f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool freezeRotation_ = false;
    bool interpolation_ = false;
    glm::vec3 velocity_{0.0f};         // used while outside the world
    glm::vec3 angularVelocity_{0.0f};  // used while outside the world
};

}  // namespace precinct
