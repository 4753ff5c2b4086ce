#include "platform/audio/mixer/spatial_gains.h"

#include <cmath>
#include <numbers>
#include <ostream>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace precinct::testing {
namespace {

struct RolloffCase {
    AudioRolloff rolloff;
    float minDistance, maxDistance, distance;
    float expected;
    friend std::ostream& operator<<(std::ostream& os, const RolloffCase& c) {
        return os << (c.rolloff == AudioRolloff::Linear ? "linear" : "log") << " min " << c.minDistance
                  << " max " << c.maxDistance << " at " << c.distance;
    }
};

class DistanceGain : public ::testing::TestWithParam<RolloffCase> {};

TEST_P(DistanceGain, FollowsTheRolloffRule) {
    const RolloffCase& c = GetParam();
    EXPECT_NEAR(distanceGain(c.rolloff, c.minDistance, c.maxDistance, c.distance), c.expected, 1e-6f);
}

// Linear: (max - d) / (max - min) between the two. Logarithmic: min / d, held at min / max beyond max.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, DistanceGain,
    ::testing::Values(
        RolloffCase{AudioRolloff::Linear, 2, 10, 0, 1}, RolloffCase{AudioRolloff::Linear, 2, 10, 2, 1},
        RolloffCase{AudioRolloff::Linear, 2, 10, 6, 0.5f}, RolloffCase{AudioRolloff::Linear, 2, 10, 8, 0.25f},
        RolloffCase{AudioRolloff::Linear, 2, 10, 10, 0}, RolloffCase{AudioRolloff::Linear, 2, 10, 40, 0},
        RolloffCase{AudioRolloff::Logarithmic, 2, 10, 1, 1},
        RolloffCase{AudioRolloff::Logarithmic, 2, 10, 4, 0.5f},
        RolloffCase{AudioRolloff::Logarithmic, 2, 10, 8, 0.25f},
        RolloffCase{AudioRolloff::Logarithmic, 2, 10, 10, 0.2f},
        RolloffCase{AudioRolloff::Logarithmic, 2, 10, 100, 0.2f},
        // A max below the min counts as the min: nothing between, so no fall.
        RolloffCase{AudioRolloff::Linear, 5, 1, 4, 1}, RolloffCase{AudioRolloff::Linear, 5, 1, 6, 0},
        // A min of 0 counts as kMinDistance rather than silencing everything.
        RolloffCase{AudioRolloff::Logarithmic, 0, 500, 1, kMinDistance}));

TEST(SpatialGains, FlatSoundIgnoresDistanceAndDirection) {
    const SpatialSettings flat{0, 1, 2, AudioRolloff::Linear};
    const MixGains g = spatialGains(flat, {50, 0, -3}, {}, 0.8f);
    EXPECT_EQ(g, (MixGains{0.8f, 0, 0, 0.8f})) << "each channel to its own side at the volume";
}

// Straight ahead a positional mono sound is as loud in each ear as a flat one (ll + lr = rl + rr = 1).
TEST(SpatialGains, PositionalSoundAheadMatchesTheFlatLevel) {
    const SpatialSettings positional{1, 1, 500, AudioRolloff::Logarithmic};
    const MixGains g = spatialGains(positional, {0, 0, 1}, {}, 1);
    EXPECT_NEAR(g.ll + g.lr, 1, 1e-6f);
    EXPECT_NEAR(g.rl + g.rr, 1, 1e-6f);
}

TEST(SpatialGains, PansByDirectionInTheListenersFrame) {
    const SpatialSettings positional{1, 10, 500, AudioRolloff::Linear};
    // The listener turned 90° to the right: a source on the world's -Z axis is now on its right.
    ListenerPose turned;
    turned.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const glm::vec3 right = turned.rotation * glm::vec3(1, 0, 0);
    const MixGains g = spatialGains(positional, right * 5.0f, turned, 1);
    EXPECT_NEAR(g.ll + g.lr, 0, 1e-6f);
    EXPECT_NEAR(g.rl + g.rr, std::numbers::sqrt2_v<float>, 1e-6f) << "constant power: 1² + 1² = √2²";
}

TEST(SpatialGains, HalfBlendMixesFlatAndPositionalHalves) {
    // Linear 0..10 at 5 m: the positional half is at 0.5, the flat half at 1.
    const SpatialSettings half{0.5f, 0, 10, AudioRolloff::Linear};
    const MixGains g = spatialGains(half, {0, 0, 5}, {}, 1);
    const float expected = 0.5f * 1 + 0.5f * (10 - 5) / (10 - kMinDistance);
    EXPECT_NEAR(g.ll + g.lr, expected, 1e-5f);
}

}  // namespace
}  // namespace precinct::testing
