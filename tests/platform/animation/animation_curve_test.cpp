/*
 * Checks how sampleKeys turns a list of timed keys into a value: linear between neighbours, held
 * beyond both ends, zero for an empty list, and a jump where two keys share a time.
 */
#include <gtest/gtest.h>

#include "platform/animation/animation_curve.h"

namespace precinct {
namespace {

struct SampleCase {
    const char* name;
    float time;
    float expected;  // keys (1, 10), (3, 30): linear between, held outside
};

const SampleCase kSampleCases[] = {
    {"BeforeTheFirstKey", 0.0f, 10.0f}, {"OnTheFirstKey", 1.0f, 10.0f},   {"Between", 1.5f, 15.0f},
    {"OnTheLastKey", 3.0f, 30.0f},      {"AfterTheLastKey", 9.0f, 30.0f},
};

class SampleKeysTest : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleKeysTest, InterpolatesLinearlyAndHoldsOutside) {
    // Time 1.5 is a quarter of the way from 1 to 3, so the value is 10 + 0.25 × 20 = 15.
    const Keyframe<float> keys[] = {{1, 10}, {3, 30}};
    EXPECT_FLOAT_EQ(sampleKeys(keys, GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Times, SampleKeysTest, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SampleKeys, NoKeysGiveZero) {
    EXPECT_FLOAT_EQ(sampleKeys(std::span<const Keyframe<float>>{}, 1.0f), 0.0f);
}

TEST(SampleKeys, KeysAtTheSameTimeMakeAStep) {
    // The two keys at time 1 end one segment and begin the next. Up to there the value climbs
    // towards 1, giving 0.5 at time 0.5; after it, both neighbours are 5.
    const Keyframe<glm::vec3> keys[] = {
        {0, glm::vec3(0)}, {1, glm::vec3(1)}, {1, glm::vec3(5)}, {2, glm::vec3(5)}};
    EXPECT_EQ(sampleKeys(keys, 1.5f), glm::vec3(5));
    EXPECT_EQ(sampleKeys(keys, 0.5f), glm::vec3(0.5f));
}

}  // namespace
}  // namespace precinct
