// Queries against a body whose colliders sit on different layers: the mask decides collider by
// collider, so a body none of whose colliders the mask admits is looked past, and one with any admitted
// collider is still found there.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

// A kinematic body centred at y = 5 over the ground (top at y = 0): a unit box "Upper" at y = 6 on the
// player's layer and a sphere "Lower" of radius 0.5 at y = 4 on the NPC layer.
class BodyMaskTest : public PhysicsTest {
protected:
    static constexpr float kProbe = 0.25f;  // radius of the swept sphere and capsule

    BodyMaskTest() {
        ground();
        SceneObject& body = scene().create("Body");
        body.transform.setPosition({0, 5, 0});
        body.add<RigidBody>().setKinematic(true);
        SceneObject& upper = scene().create("Upper", &body);
        upper.transform.setLocalPosition({0, 1, 0});
        upper.setLayer(layer::kPlayer);
        upper.add<BoxCollider>();
        SceneObject& lower = scene().create("Lower", &body);
        lower.transform.setLocalPosition({0, -1, 0});
        lower.setLayer(layer::kNpc);
        lower.add<SphereCollider>().setRadius(0.5f);
    }
    static std::string nameOf(const Hit& h) { return h.object() ? h.object()->name : "-"; }
};

constexpr LayerMask kNoPlayer = kDefaultQueryMask & ~layerBit(layer::kPlayer);
constexpr LayerMask kNoPlayerNoNpc = kNoPlayer & ~layerBit(layer::kNpc);

struct DownCase {
    const char* name;
    float from;  // height the probe starts at, straight down from above the body's axis
    LayerMask mask;
    const char* expected;
    float surface;  // height of the top of what it meets
};

const DownCase kDownCases[] = {
    {"BothAdmitted", 10.0f, kDefaultQueryMask, "Upper", 6.5f},
    {"OnlyTheLowerAdmitted", 10.0f, kNoPlayer, "Lower", 4.5f},
    {"NeitherAdmitted", 10.0f, kNoPlayerNoNpc, "Ground", 0.0f},
    // From the lower sphere's centre: the collider it starts in is never reported, admitted or not.
    {"StartInsideAnAdmittedOne", 4.0f, kNoPlayer, "Ground", 0.0f},
    {"StartInsideAMaskedOne", 4.0f, kNoPlayerNoNpc, "Ground", 0.0f},
};

class BodyMaskDownTest : public BodyMaskTest, public ::testing::WithParamInterface<DownCase> {};

TEST_P(BodyMaskDownTest, SweepsAndRaysStopAtTheFirstColliderTheMaskAdmits) {
    const DownCase& c = GetParam();
    const glm::vec3 from{0, c.from, 0};
    const glm::vec3 down{0, -1, 0};
    const float sweepDistance = c.from - c.surface - kProbe;
    Hit hit;
    ASSERT_TRUE(physics.sphereCast(from, kProbe, down, hit, 100, c.mask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), c.expected);
    EXPECT_NEAR(hit.distance, sweepDistance, 2e-3f);
    // A capsule lying along X over the same axis meets the same top with its side.
    ASSERT_TRUE(physics.capsuleCast(from + glm::vec3(-0.2f, 0, 0), from + glm::vec3(0.2f, 0, 0), kProbe, down,
                                    hit, 100, c.mask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), c.expected);
    EXPECT_NEAR(hit.distance, sweepDistance, 2e-3f);
    ASSERT_TRUE(physics.raycast(from, down, hit, 100, c.mask, QueryTriggers::Ignore));
    EXPECT_EQ(nameOf(hit), c.expected);
    EXPECT_NEAR(hit.distance, c.from - c.surface, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyMaskDownTest, ::testing::ValuesIn(kDownCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BodyMaskTest, OverlapTestsFindOnlyTheAdmittedCollidersOfABody) {
    EXPECT_TRUE(physics.checkSphere({0, 4, 0}, 0.1f, kNoPlayer));
    EXPECT_FALSE(physics.checkSphere({0, 4, 0}, 0.1f, kNoPlayerNoNpc));
    // Reaching into both colliders.
    std::vector<std::string> names;
    for (Collider* c : physics.overlapSphere({0, 5, 0}, 0.6f, kNoPlayer)) names.push_back(c->object().name);
    EXPECT_EQ(names, std::vector<std::string>{"Lower"});
    EXPECT_TRUE(physics.overlapSphere({0, 5, 0}, 0.6f, kNoPlayerNoNpc).empty());
}

}  // namespace
}  // namespace precinct::testing
