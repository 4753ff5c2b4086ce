#pragma once
// A headless engine with a navigation service, and the shapes the navigation tests build meshes from.
#include <functional>

#include "../engine_fixture.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"

namespace precinct::testing {

// The flat square [-half, half] x [-half, half] at height y, as two triangles.
inline void addGround(NavGeometry& g, glm::vec2 centre, float half, float y = 0.0f,
                      int layer = layer::kWorld) {
    const glm::vec3 a{centre.x - half, y, centre.y - half}, b{centre.x + half, y, centre.y - half},
        c{centre.x + half, y, centre.y + half}, d{centre.x - half, y, centre.y + half};
    g.addTriangle(a, b, c, layer);
    g.addTriangle(a, c, d, layer);
}

inline NavGeometry groundOnly(float half = 10.0f) {
    NavGeometry g;
    addGround(g, {0, 0}, half);
    return g;
}

class NavTest : public EngineTest {
protected:
    NavAgent& agentAt(glm::vec3 position, const char* name = "Agent") {
        SceneObject& o = scene().create(name);
        o.transform.setPosition(position);
        return o.add<NavAgent>();
    }
    // Runs frames until `done` holds or `maxFrames` have run; whether it held.
    bool runUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    static float horizontalDistance(glm::vec3 a, glm::vec3 b) {
        return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
    }

    Navigation nav{engine};
};

}  // namespace precinct::testing
