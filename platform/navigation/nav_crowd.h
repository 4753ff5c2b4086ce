#pragma once
// A built mesh with its Detour query object and the DetourCrowd crowd that moves agents on it, spoken
// to in world space through the navigation frame. Private to platform/navigation.
#include <array>
#include <optional>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_mesh_builder.h"
#include "platform/navigation/nav_path_status.h"

namespace precinct {

struct NavAgentParams {
    float radius;
    float height;
    float maxSpeed;
    float maxAcceleration;
};

class NavCrowd {
public:
    // Longest corridor an agent follows, in polygons (DetourCrowd's own limit). Longer paths are
    // followed to their 256th polygon and re-planned from there by the crowd.
    static constexpr int kMaxPathPolygons = 256;

    // `frame` must outlive the crowd; its offset may change between calls.
    NavCrowd(NavMeshPtr mesh, int maxAgents, float maxAgentRadius, const NavFrame& frame);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // False when Detour could not set up the query or the crowd; nothing else may be called then.
    bool ready() const { return ready_; }
    const dtNavMesh& mesh() const { return *mesh_; }

    // The mesh point nearest `world`, when it lies inside the box of half extents `reach` round it.
    std::optional<glm::vec3> nearestPoint(glm::vec3 world, glm::vec3 reach) const;

    // `world` should be a mesh point (from nearestPoint). The crowd index, or -1 when the crowd is full.
    int add(glm::vec3 world, const NavAgentParams& params);
    void remove(int agent);
    void setParams(int agent, const NavAgentParams& params);

    // Plans at once from the agent's position to the mesh point nearest `world` within `reach`, and
    // hands the result to the crowd. None (and the agent brakes) when there is no such point or path.
    NavPathStatus plan(int agent, glm::vec3 world, glm::vec3 reach);
    void clearPath(int agent);

    // Length of the rest of the agent's path, corner to corner; 0 without one.
    float remainingDistance(int agent);
    // The same, but only when the path's end is among the few corners the crowd steers by this frame.
    std::optional<float> distanceToNearEnd(int agent) const;

    glm::vec3 position(int agent) const;
    glm::vec3 velocity(int agent) const;

    void update(float seconds);

private:
    // The corners the crowd steers by, as its next update would find them, so that braking and
    // distances read the new path straight after planning.
    void refreshCorners(dtCrowdAgent& agent);

    NavMeshPtr mesh_;
    dtNavMeshQuery* query_ = nullptr;
    dtCrowd* crowd_ = nullptr;
    const NavFrame& frame_;
    dtQueryFilter filter_;
    bool ready_ = false;
    std::array<dtPolyRef, kMaxPathPolygons> path_{};
    std::array<float, (kMaxPathPolygons + 1) * 3> straight_{};
    std::array<unsigned char, kMaxPathPolygons + 1> straightFlags_{};
    std::array<dtPolyRef, kMaxPathPolygons + 1> straightPolys_{};
};

}  // namespace precinct
