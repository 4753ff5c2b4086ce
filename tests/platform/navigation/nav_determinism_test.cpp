#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "nav_fixture.h"

namespace precinct::testing {
namespace {

constexpr int kAgents = 8;

glm::vec3 startOf(int i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kAgents;
    return {8 * std::cos(angle), 0, 8 * std::sin(angle)};
}

// Eight agents on a circle each sent to the opposite point, past a pillar in the middle, so that
// paths, avoidance and separation all take part. Where everyone stands after five seconds.
std::vector<glm::vec3> crossing() {
    Engine engine;
    engine.registerScene("Crossing", [](Scene&) {});
    engine.loadSceneNow(0);
    Navigation nav(engine);
    NavGeometry g = groundOnly(12);
    g.addBox({0, 1, 0}, {1, 1, 1});
    nav.build(g);
    std::vector<Handle<NavAgent>> agents;
    for (int i = 0; i < kAgents; ++i) {
        const glm::vec3 start = startOf(i);
        SceneObject& o = engine.scene().create("Walker");
        o.transform.setPosition(start);
        NavAgent& agent = o.add<NavAgent>();
        agent.setDestination(-start);
        agents.emplace_back(&agent);
    }
    for (int f = 0; f < 300; ++f) engine.frame(1.0f / 60.0f);
    std::vector<glm::vec3> at;
    for (const Handle<NavAgent>& a : agents) at.push_back(a->transform().position());
    return at;
}

TEST(NavDeterminismTest, TheSameInputsTwiceGiveBitIdenticalPositions) {
    const std::vector<glm::vec3> first = crossing();
    const std::vector<glm::vec3> second = crossing();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
    for (int i = 0; i < kAgents; ++i)
        EXPECT_LT(glm::dot(first[static_cast<std::size_t>(i)], startOf(i)), 0.0f)
            << "agent " << i << " crossed over";
}

}  // namespace
}  // namespace precinct::testing
