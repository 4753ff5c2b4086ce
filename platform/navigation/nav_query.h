#pragma once
// The navigation queries that need no agent, on one built mesh, with their own Detour query object
// and buffers sized when the mesh is built, spoken to in world space through the navigation frame.
// Private to platform/navigation; Navigation answers for it.
#include <array>
#include <optional>

#include <DetourNavMeshQuery.h>
#include <glm/glm.hpp>

#include "common/random.h"
#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_path.h"
#include "platform/navigation/nav_ray_hit.h"

namespace precinct {

class NavQuery {
public:
    // Polygons a random point may be drawn from: those reached from the centre's polygon without
    // leaving the circle. A wider circle draws from the nearest this many.
    static constexpr int kMaxAreaPolygons = 512;
    // Draws in the circle before falling back to the nearest point of a reached polygon (stated in
    // navigation.h).
    static constexpr int kRandomAttempts = 32;

    // `mesh` and `frame` must outlive the query; the frame's offset may change between calls.
    NavQuery(const dtNavMesh& mesh, const NavFrame& frame);
    ~NavQuery();
    NavQuery(const NavQuery&) = delete;
    NavQuery& operator=(const NavQuery&) = delete;

    // False when Detour could not set up the query; nothing else may be called then.
    bool ready() const { return ready_; }

    // `fromReach` and `toReach` are the half extents of the boxes the ends are looked for in.
    void findPath(glm::vec3 from, glm::vec3 to, glm::vec3 fromReach, glm::vec3 toReach, NavPath& out);
    std::optional<glm::vec3> randomPointAround(glm::vec3 centre, float radius, glm::vec3 centreReach,
                                               Random& random);
    std::optional<NavRayHit> raycast(glm::vec3 from, glm::vec3 to, glm::vec3 fromReach);
    std::optional<glm::vec3> snap(glm::vec3 point, float maxDistance) const;

private:
    // The polygon and mesh point (Recast frame) nearest `world` within the box `reach`; 0 when none.
    dtPolyRef find(glm::vec3 world, glm::vec3 reach, float* nearest) const;
    // The height of the reached polygon the Recast point `p` stands over nearest `p`'s own height.
    bool heightInArea(const float* p, float& height);

    const NavFrame& frame_;
    dtNavMeshQuery* query_ = nullptr;
    dtQueryFilter filter_;
    bool ready_ = false;
    std::array<dtPolyRef, NavPath::kMaxPolygons> path_{};
    std::array<float, NavPath::kMaxCorners * 3> straight_{};
    std::array<dtPolyRef, kMaxAreaPolygons> area_{};
    int areaCount_ = 0;
    std::array<dtPolyRef, 32> under_{};  // the polygons stacked over one point
};

}  // namespace precinct
