/*
 * Turns boxes, spheres and capsules into sets of bounding planes in Recast's frame and fills a
 * height field with them. The convexFrom functions also compute an axis-aligned box, which
 * rasterizeConvex uses to pick the columns worth testing. It then clips each column's vertical
 * centre line against the planes, which leaves at most one span per column.
 */
#include "platform/navigation/nav_convex.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <Recast.h>

namespace precinct {
namespace {

// The cube's 26 directions, normalised once.
const std::array<glm::vec3, NavConvex::kMaxPlanes>& cubeDirections() {
    static const std::array<glm::vec3, NavConvex::kMaxPlanes> directions = [] {
        std::array<glm::vec3, NavConvex::kMaxPlanes> d{};
        int n = 0;
        // Three values on three axes, less the zero vector, give 27 - 1 = 26 entries, exactly the
        // array's size. The zero vector has no direction to normalise.
        for (int x = -1; x <= 1; ++x)
            for (int y = -1; y <= 1; ++y)
                for (int z = -1; z <= 1; ++z)
                    if (x != 0 || y != 0 || z != 0) d[n++] = glm::normalize(glm::vec3(x, y, z));
        return d;
    }();
    return directions;
}

glm::vec3 toRecast(const NavFrame& frame, glm::vec3 world) {
    float p[3];
    frame.toRecast(world, p);
    return {p[0], p[1], p[2]};
}

}  // namespace

NavConvex convexFromBox(const NavBox& box, const NavFrame& frame) {
    NavConvex solid;
    const glm::vec3 c = toRecast(frame, box.center);
    // The planes need unit normals, and only a unit quaternion keeps the rotated axes at length
    // one.
    const glm::quat q = glm::normalize(box.rotation);
    glm::vec3 reach{0.0f};
    for (int i = 0; i < 3; ++i) {
        glm::vec3 axisGame{0.0f};
        axisGame[i] = 1.0f;
        float a[3];
        NavFrame::directionToRecast(q * axisGame, a);
        const glm::vec3 axis{a[0], a[1], a[2]};
        const float h = box.halfExtents[i];
        // Two opposite faces per axis: with dot(axis, c) = 5 and h = 2 the offsets are 7 and -3,
        // which together mean 3 <= dot(axis, p) <= 7.
        solid.planes[solid.planeCount++] = glm::vec4(axis, glm::dot(axis, c) + h);
        solid.planes[solid.planeCount++] = glm::vec4(-axis, -glm::dot(axis, c) + h);
        // Sums how far each half axis extends along the frame's axes. Half extents of 1 turned 45
        // degrees about the vertical reach 0.707 + 0.707 = 1.414 sideways.
        reach += glm::abs(axis) * h;
    }
    solid.boundsMin = c - reach;
    solid.boundsMax = c + reach;
    return solid;
}

NavConvex convexFromSphere(const NavSphere& sphere, const NavFrame& frame) {
    NavConvex solid;
    const glm::vec3 c = toRecast(frame, sphere.center);
    for (const glm::vec3& d : cubeDirections())
        solid.planes[solid.planeCount++] = glm::vec4(d, glm::dot(d, c) + sphere.radius);
    // The faces at right angles to the axes keep the solid inside the sphere's own box.
    solid.boundsMin = c - glm::vec3(sphere.radius);
    solid.boundsMax = c + glm::vec3(sphere.radius);
    return solid;
}

NavConvex convexFromCapsule(const NavCapsule& capsule, const NavFrame& frame) {
    NavConvex solid;
    const glm::vec3 a = toRecast(frame, capsule.a);
    const glm::vec3 b = toRecast(frame, capsule.b);
    // Along any direction the farther end of the segment decides where the touching plane lies.
    for (const glm::vec3& d : cubeDirections())
        solid.planes[solid.planeCount++] =
            glm::vec4(d, std::max(glm::dot(d, a), glm::dot(d, b)) + capsule.radius);
    solid.boundsMin = glm::min(a, b) - glm::vec3(capsule.radius);
    solid.boundsMax = glm::max(a, b) + glm::vec3(capsule.radius);
    return solid;
}

void rasterizeConvex(rcContext& context, rcHeightfield& field, const NavConvex& solid, float walkableCos,
                     int flagMergeThreshold) {
    const float cs = field.cs;
    const float ch = field.ch;
    const float* origin = field.bmin;
    const float fieldTop = field.bmax[1] - origin[1];
    // Clamping to the field also handles a solid wholly beside it: the first index then exceeds
    // the last and the loop does not run.
    const int x0 = std::max(0, static_cast<int>(std::floor((solid.boundsMin.x - origin[0]) / cs)));
    const int x1 =
        std::min(field.width - 1, static_cast<int>(std::floor((solid.boundsMax.x - origin[0]) / cs)));
    const int z0 = std::max(0, static_cast<int>(std::floor((solid.boundsMin.z - origin[2]) / cs)));
    const int z1 =
        std::min(field.height - 1, static_cast<int>(std::floor((solid.boundsMax.z - origin[2]) / cs)));
    constexpr float kLevel = 1e-6f;  // planes flatter than this in y are walls for a vertical line

    for (int z = z0; z <= z1; ++z) {
        const float cz = origin[2] + (static_cast<float>(z) + 0.5f) * cs;
        for (int x = x0; x <= x1; ++x) {
            const float cx = origin[0] + (static_cast<float>(x) + 0.5f) * cs;
            float bottom = -std::numeric_limits<float>::infinity();
            float top = std::numeric_limits<float>::infinity();
            float topNormalY = 0.0f;
            bool outside = false;
            for (int i = 0; i < solid.planeCount && !outside; ++i) {
                const glm::vec4& p = solid.planes[i];
                // On this column a plane allows p.y * y <= rest. Faces pointing up therefore cap y
                // from above; for faces pointing down the division by a negative flips the sign
                // and gives a lower limit. A wall has no say over y, so a negative rest puts the
                // whole column outside.
                const float rest = p.w - p.x * cx - p.z * cz;
                if (p.y > kLevel) {
                    const float y = rest / p.y;
                    if (y < top) {
                        top = y;
                        // Follows the lowest cap, so it ends as the slope of the face the span's
                        // top lies on.
                        topNormalY = p.y;
                    }
                } else if (p.y < -kLevel) {
                    bottom = std::max(bottom, rest / p.y);
                } else if (rest < 0.0f) {
                    outside = true;
                }
            }
            // Limits that cross mean the centre line misses the solid.
            if (outside || bottom > top) continue;
            bottom -= origin[1];
            top -= origin[1];
            if (top < 0.0f || bottom > fieldTop) continue;
            // The same rounding Recast gives rasterised triangles, so the filled top meets the faces'.
            const int spanMin = std::clamp(static_cast<int>(std::floor(bottom / ch)), 0, RC_SPAN_MAX_HEIGHT);
            // At least one voxel is filled, however thin the solid. With ch = 0.05, a bottom of
            // 0.12 and a top of 0.31 give cells 2 to 7.
            const int spanMax =
                std::clamp(static_cast<int>(std::ceil(top / ch)), spanMin + 1, RC_SPAN_MAX_HEIGHT);
            // For a 45 degree limit the cosine is 0.707: a face tilted 30 degrees (0.866) is
            // walkable, one at 60 degrees (0.5) is not.
            const unsigned char area = topNormalY > walkableCos ? RC_WALKABLE_AREA : RC_NULL_AREA;
            rcAddSpan(&context, field, x, z, static_cast<unsigned short>(spanMin),
                      static_cast<unsigned short>(spanMax), area, flagMergeThreshold);
        }
    }
}

}  // namespace precinct
