#pragma once
// An object that walks the navigation mesh: one agent of the navigation service's crowd.
//
// While enabled and on the mesh the agent owns its object's position: after every crowd update it
// writes the position (and, with updateRotation, the yaw). A position written to the object by other
// code is taken as a warp at the next update that moves agents (none runs while the time scale is 0);
// a world recentre that also shifts the navigation origin is not such a write. Enabling places the agent at
// the mesh point nearest its object (within Navigation::kPlacementReach) and moves the object there; with no
// mesh point that near it stays off the mesh until it is warped or moved near the mesh, or a mesh is built.
// Disabling takes it out of the crowd and drops its path.
#include <glm/glm.hpp>

#include "platform/component.h"
#include "platform/navigation/nav_path_status.h"

namespace precinct {

class NavAgent : public Component {
public:
    // Scene-set tunables, read at every crowd update. Negative or non-finite values read as 0.
    float speed = 3.5f;             // top speed along the path, m/s
    float acceleration = 8.0f;      // m/s^2, both to speed up and to brake
    float angularSpeed = 120.0f;    // degrees per second the yaw turns towards the motion
    float stoppingDistance = 0.0f;  // m of path left at which the agent has braked to a stop
    float radius = 0.5f;            // m, kept from other agents (up to Navigation::kMaxAgentRadius)
    float height = 2.0f;            // m
    // Brakes to a stop and holds there, keeping the path; clearing it walks on along the same path.
    bool isStopped = false;
    // Turns the object's yaw towards its motion while it moves. Off, the agent never writes rotation,
    // so the game may turn the object itself; on, the game may still turn it while it stands.
    bool updateRotation = true;

    // Plans a path at once to the mesh point nearest `target` (within Navigation::kDestinationReach).
    // True when there is one, complete or partial; false (no path, the agent brakes) when the agent is
    // off the mesh or nothing near `target` can be reached. hasPath, pathStatus and remainingDistance
    // answer for the new path as soon as this returns.
    bool setDestination(glm::vec3 target);
    // The target of the current path as it was given; the object's position without a path.
    glm::vec3 destination() const;
    bool hasPath() const { return pathStatus() != NavPathStatus::None; }
    NavPathStatus pathStatus() const;
    // Path length left from the agent to the end of its path, corner to corner; 0 without a path.
    float remainingDistance() const;
    // Drops the path; the agent brakes to a stop.
    void resetPath();
    // Moves the agent to the mesh point nearest `position` and its object with it, keeping its
    // destination (the path is planned again from there). False, and nothing changes, when no mesh
    // point is within reach.
    bool warp(glm::vec3 position);
    // World-space velocity from the last crowd update; zero off the mesh.
    glm::vec3 velocity() const;
    bool isOnNavMesh() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    int slot_ = -1;  // index in the navigation service's agent table; -1 when not tracked
};

}  // namespace precinct
