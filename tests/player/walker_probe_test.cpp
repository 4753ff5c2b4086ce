// The walker's two sweeps each physics step: the ground check below the body and the probe for a wall
// ahead. Both start inside the body's own capsule, which they must look past.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "platform/physics/capsule_collider.h"
#include "player/walker_fixture.h"

namespace precinct::testing {
namespace {

// --- The ground check ---

struct GroundCase {
    const char* name;
    float slopeDegrees;  // 0: the fixture's flat floor
};

const GroundCase kGrounds[] = {{"FlatFloor", 0.0f}, {"GentleSlope", 15.0f}, {"Slope", 30.0f}};

class WalkerGroundProbeTest : public WalkerTest, public ::testing::WithParamInterface<GroundCase> {
protected:
    // A slab on the floor rising towards +Z, its top through (0, kSlopeRise, kSlopeZ), well above the
    // floor, the body dropped onto it there.
    static constexpr float kSlopeZ = 20.0f;
    static constexpr float kSlopeRise = 4.0f;

    WalkerGroundProbeTest() {
        const float degrees = GetParam().slopeDegrees;
        if (degrees == 0.0f) return;
        const float angle = glm::radians(degrees);
        normal = {0.0f, std::cos(angle), -std::sin(angle)};
        SceneObject& slab =
            staticBox(glm::vec3(0.0f, kSlopeRise, kSlopeZ) - normal * 0.5f, {10.0f, 1.0f, 20.0f}, "Slope");
        slab.transform.setRotation(glm::angleAxis(-angle, glm::vec3(1.0f, 0.0f, 0.0f)));
        rig.templateRoot->transform.setPosition({0.0f, kSlopeRise + 0.3f, kSlopeZ});
    }

    // The height of the ground's top surface under the point.
    float groundAt(glm::vec3 p) const {
        if (normal.z == 0.0f) return 0.0f;
        return kSlopeRise - normal.z / normal.y * (p.z - kSlopeZ);
    }

    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // of the ground's top surface
};

TEST_P(WalkerGroundProbeTest, TheGroundCheckFindsTheSurfaceWhereItsSphereMeetsIt) {
    start();
    step();
    ASSERT_TRUE(walker().grounded);
    const glm::vec3 at = position();
    // The probe's lower sphere is centred on the body's centre; swept straight down it meets a plane
    // tilted by the slope angle when its centre is radius ÷ cos(angle) above the plane, vertically.
    const float radius = walker().capsuleCheckRadius * 0.9f;
    const float expected = (at.y - groundAt(at)) - radius / normal.y;
    const Hit& hit = walker().capHit;
    EXPECT_EQ(hit.object()->name, GetParam().slopeDegrees == 0.0f ? "Floor" : "Slope");
    EXPECT_NEAR(hit.distance, expected, 5e-3f);
    EXPECT_NEAR(hit.normal.y, normal.y, 1e-3f);
    EXPECT_NEAR(hit.normal.z, normal.z, 1e-3f);
    EXPECT_NEAR(hit.point.y, groundAt(hit.point), 5e-3f);
}

INSTANTIATE_TEST_SUITE_P(Grounds, WalkerGroundProbeTest, ::testing::ValuesIn(kGrounds),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The wall ahead ---

TEST_F(WalkerTest, WalkingAtAWallTheProbeFindsItsFaceAheadAndForwardInputStops) {
    constexpr float kFace = 3.0f;  // z of the wall's near face
    staticBox({0.0f, 1.5f, kFace + 0.5f}, {6.0f, 3.0f, 1.0f}, "Wall");
    start();
    hold("Forward");
    seconds(2.0f);
    const glm::vec3 at = position();
    // Forward input stops as soon as the probe reaches the face, before the body does.
    EXPECT_LT(at.z, kFace - capsule().radius());
    // The probe is a capsule of 0.45 × the check radius, swept from the body's centre straight ahead.
    const float expected = (kFace - at.z) - walker().capsuleCheckRadius * 0.45f;
    ASSERT_LT(expected, walker().capsuleCastDist);
    const Hit& hit = walker().hit2;
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.object()->name, "Wall");
    EXPECT_NEAR(hit.distance, expected, 5e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.point.z, kFace, 5e-3f);
    EXPECT_EQ(walker().inputY, 0.0f);
    EXPECT_NEAR(velocity().z, 0.0f, 0.05f);
}

}  // namespace
}  // namespace precinct::testing
