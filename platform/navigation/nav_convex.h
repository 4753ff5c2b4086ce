#pragma once
// Solid convex shapes in Recast's frame, and how they fill a Recast height field. Private to
// platform/navigation.
//
// Recast rasterises triangles as surfaces, so a box given only as its faces would leave open, walkable
// floor inside it. Solids are therefore also filled column by column: every height-field column whose
// centre line crosses the solid gets one span from the solid's bottom to its top.
#include <array>

#include <glm/glm.hpp>

#include "platform/navigation/nav_frame.h"
#include "platform/navigation/nav_geometry.h"

struct rcHeightfield;
class rcContext;

namespace precinct {

struct NavConvex {
    static constexpr int kMaxPlanes = 26;
    // Inside is where dot(xyz, p) <= w for every plane; normals are unit length.
    std::array<glm::vec4, kMaxPlanes> planes{};
    int planeCount = 0;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
};

// Every input is finite with positive sizes (the caller checks).
NavConvex convexFromBox(const NavBox& box, const NavFrame& frame);
// The 26-sided solid enclosing the sphere or capsule: faces at right angles to the axes, the face
// diagonals and the corner diagonals of a cube, each touching the shape.
NavConvex convexFromSphere(const NavSphere& sphere, const NavFrame& frame);
NavConvex convexFromCapsule(const NavCapsule& capsule, const NavFrame& frame);

// The span's top is walkable when the face it lies on is more level than `walkableCos` (the cosine of
// the steepest walkable slope). `flagMergeThreshold` is Recast's walkable climb in cells.
void rasterizeConvex(rcContext& context, rcHeightfield& field, const NavConvex& solid, float walkableCos,
                     int flagMergeThreshold);

}  // namespace precinct
