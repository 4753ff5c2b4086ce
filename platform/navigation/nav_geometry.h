#pragma once
// World-space shapes a navigation mesh is built from, in the game's frame, each with the layer of the
// object it came from (the build keeps only the walkable layers).
//
// Triangles are surfaces: either side may be walked on when its slope allows, and nothing behind them
// is filled (a closed mesh stays hollow). Boxes, spheres and capsules are solids: their tops may be
// walked on, their insides never. Spheres and capsules are built as the 26-sided solid that encloses
// them, so they block at least as much as they cover.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "common/layers.h"

namespace precinct {

struct NavTriangle {
    std::uint32_t a, b, c;  // indices into NavGeometry::vertices()
    int layer;
};

struct NavBox {
    glm::vec3 center;
    glm::vec3 halfExtents;  // along the box's own axes
    glm::quat rotation;
    int layer;
};

struct NavSphere {
    glm::vec3 center;
    float radius;
    int layer;
};

struct NavCapsule {
    glm::vec3 a, b;  // centres of the end caps
    float radius;
    int layer;
};

class NavGeometry {
public:
    void addTriangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, int layer = layer::kWorld);
    // Three indices per triangle into `vertices`; triangles naming a missing vertex are left out.
    void addMesh(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices,
                 int layer = layer::kWorld);
    void addBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation = glm::quat(1, 0, 0, 0),
                int layer = layer::kWorld);
    void addSphere(glm::vec3 center, float radius, int layer = layer::kWorld);
    void addCapsule(glm::vec3 a, glm::vec3 b, float radius, int layer = layer::kWorld);
    void clear();

    bool empty() const {
        return triangles_.empty() && boxes_.empty() && spheres_.empty() && capsules_.empty();
    }
    std::span<const glm::vec3> vertices() const { return vertices_; }
    std::span<const NavTriangle> triangles() const { return triangles_; }
    std::span<const NavBox> boxes() const { return boxes_; }
    std::span<const NavSphere> spheres() const { return spheres_; }
    std::span<const NavCapsule> capsules() const { return capsules_; }

private:
    std::vector<glm::vec3> vertices_;
    std::vector<NavTriangle> triangles_;
    std::vector<NavBox> boxes_;
    std::vector<NavSphere> spheres_;
    std::vector<NavCapsule> capsules_;
};

}  // namespace precinct
