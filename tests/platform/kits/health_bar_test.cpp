#include "platform/kits/health_bar.h"

#include <string>

#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene_object.h"

namespace precinct::testing {
namespace {

struct BarCase {
    const char* name;
    int value;
    float share;  // of the full width the fill covers: value / maxValue, within 0..1
};

const BarCase kBars[] = {
    {"Full", 100, 1.0f},      {"Part", 40, 0.4f},      {"Empty", 0, 0.0f},
    {"BelowZero", -28, 0.0f}, {"OverFull", 150, 1.0f},
};

class HealthBarTest : public EngineTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(HealthBarTest, TheFillCoversTheValuesShareFromTheLeftEnd) {
    const BarCase& c = GetParam();
    SceneObject& character = scene().create("Criminal");
    character.transform.setPosition({3.0f, 0.0f, 1.0f});
    HealthBar& bar = character.add<HealthBar>();
    bar.SetValue(c.value);
    EXPECT_EQ(bar.value(), c.value);

    const Transform& back = bar.back->transform;
    const Transform& fill = bar.fill->transform;
    EXPECT_NEAR(glm::distance(back.position(), glm::vec3(3.0f, 0.0f, 1.0f) + bar.offset), 0.0f, 1e-5f);
    EXPECT_NEAR(back.localScale().x, bar.width, 1e-5f);
    EXPECT_NEAR(fill.localScale().x, bar.width * c.share, 1e-5f);
    const float backLeft = back.position().x - 0.5f * bar.width;
    const float fillLeft = fill.position().x - 0.5f * fill.localScale().x;
    EXPECT_NEAR(fillLeft, backLeft, 1e-5f);
    EXPECT_EQ(bar.fill->get<MeshRenderer>()->enabled(), c.share > 0.0f) << "an empty bar shows no fill";
    EXPECT_EQ(bar.back->get<MeshRenderer>()->enabled(), c.share > 0.0f) << "nor its back";
}

INSTANTIATE_TEST_SUITE_P(Kit, HealthBarTest, ::testing::ValuesIn(kBars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HealthBarTest, ANewBarIsFullAndMovesWithItsCharacter) {
    SceneObject& character = scene().create("Criminal");
    HealthBar& bar = character.add<HealthBar>();
    EXPECT_EQ(bar.value(), 100);
    character.transform.setPosition({0.0f, 0.0f, 8.0f});
    EXPECT_NEAR(bar.fill->transform.position().z, 8.0f, 1e-5f);
}

// A fill moved by differences would drift from the value whenever a step was clamped. It is set from
// the value alone, so any run of values ends where the last one puts it, and a character with more
// than 100 hit points (its maxValue its full health) reads its share of its own full health.
TEST_F(HealthBarTest, TheFillFollowsTheLastValueWhateverCameBefore) {
    SceneObject& character = scene().create("Soldier");
    HealthBar& bar = character.add<HealthBar>();
    bar.maxValue = 250.0f;
    for (int v : {250, 300, -40, 180, 0, 500, 125}) bar.SetValue(v);
    EXPECT_NEAR(bar.fill->transform.localScale().x, bar.width * 125.0f / 250.0f, 1e-5f);
    bar.SetValue(-10);
    bar.SetValue(50);
    EXPECT_NEAR(bar.fill->transform.localScale().x, bar.width * 50.0f / 250.0f, 1e-5f);
}

}  // namespace
}  // namespace precinct::testing
