#pragma once
// The volume a camera sees, as six planes in world space, for skipping batch ranges out of view.
#include <array>

#include <glm/glm.hpp>

namespace precinct {

class ViewFrustum {
public:
    // From a GL view-projection matrix (the world to clip space).
    explicit ViewFrustum(const glm::mat4& viewProjection);

    // False only when the box lies wholly outside one of the planes (it cannot be seen); a box near
    // a corner of the view may be kept though unseen, which costs a draw, never a missing mesh.
    bool mayShow(glm::vec3 low, glm::vec3 high) const;

private:
    std::array<glm::vec4, 6> planes_;  // (normal, distance), normals pointing inwards
};

}  // namespace precinct
