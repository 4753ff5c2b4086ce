/*
 * Adds lights of various types and states to a scene and checks which one is picked as its
 * directional light.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/render/light.h"

namespace precinct::testing {
namespace {

class LightTest : public EngineTest {
protected:
    Light& addLight(const char* name, LightType type) {
        Light& l = scene().create(name).add<Light>();
        l.type = type;
        return l;
    }
};

// Lamp has the wrong type and Hidden Sun is inactive. Sun and Moon both qualify, so the earlier
// one wins.
TEST_F(LightTest, FirstActiveDirectionalLightSkipsOtherTypesAndInactiveObjects) {
    addLight("Lamp", LightType::Point);
    addLight("Hidden Sun", LightType::Directional).object().setActive(false);
    Light& sun = addLight("Sun", LightType::Directional);
    addLight("Moon", LightType::Directional);
    EXPECT_EQ(firstActiveDirectionalLight(scene()), &sun);
}

// Only the object's active state counts, unlike the main camera search, which also skips disabled
// components.
TEST_F(LightTest, DisabledDirectionalLightStillCounts) {
    Light& sun = addLight("Sun", LightType::Directional);
    sun.setEnabled(false);
    EXPECT_EQ(firstActiveDirectionalLight(scene()), &sun);
}

TEST_F(LightTest, NoDirectionalLightGivesNull) {
    addLight("Lamp", LightType::Spot);
    EXPECT_EQ(firstActiveDirectionalLight(scene()), nullptr);
}

}  // namespace
}  // namespace precinct::testing
