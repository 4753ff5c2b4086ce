#include "platform/render/gl/view_frustum.h"

namespace precinct {

ViewFrustum::ViewFrustum(const glm::mat4& m) {
    // Each plane is the matrix's last row plus or minus one of the others (clip-space -w <= x <= w...).
    const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    for (int axis = 0; axis < 3; ++axis) {
        planes_[static_cast<std::size_t>(axis * 2)] = row(3) + row(axis);
        planes_[static_cast<std::size_t>(axis * 2 + 1)] = row(3) - row(axis);
    }
}

bool ViewFrustum::mayShow(glm::vec3 low, glm::vec3 high) const {
    for (const glm::vec4& plane : planes_) {
        // The box's corner furthest along the plane's normal.
        const glm::vec3 far{plane.x >= 0 ? high.x : low.x, plane.y >= 0 ? high.y : low.y,
                            plane.z >= 0 ? high.z : low.z};
        if (glm::dot(glm::vec3(plane), far) + plane.w < 0) return false;
    }
    return true;
}

}  // namespace precinct
