/*
 * Checks that a scene's render settings are one live object: renderSettings returns a reference
 * that later calls reach again, values start at the defaults, and a scene load brings the defaults
 * back unless that scene's builder writes its own.
 */
#include <gtest/gtest.h>

#include "../engine_fixture.h"
#include "platform/render/scene_render_settings.h"

namespace precinct::testing {
namespace {

class RenderSettingsTest : public EngineTest {};

TEST_F(RenderSettingsTest, FirstUseGivesTheDefaults) {
    EXPECT_EQ(renderSettings(scene()), RenderSettings{});
}

TEST_F(RenderSettingsTest, SavedCopyRestoresAfterASwap) {
    RenderSettings& live = renderSettings(scene());
    // A copy by value, so the writes through live below leave it holding the values from before
    // them.
    const RenderSettings saved = live;
    live.fog = true;
    live.fogMode = FogMode::Linear;
    live.fogColor = {0, 0.2f, 0.3f, 1};
    EXPECT_TRUE(renderSettings(scene()).fog) << "later calls reach the same settings";
    live = saved;
    EXPECT_EQ(renderSettings(scene()), RenderSettings{});
}

TEST_F(RenderSettingsTest, EverySceneLoadStartsFromTheDefaults) {
    renderSettings(scene()).fog = true;
    renderSettings(scene()).ambientLight = {1, 0, 0, 1};
    engine.loadSceneNow(1);
    EXPECT_EQ(renderSettings(scene()), RenderSettings{});
}

TEST_F(RenderSettingsTest, BuilderSetsItsScenesValues) {
    const int city = engine.registerScene("City", [](Scene& s) { renderSettings(s).fogDensity = 0.05f; });
    engine.loadSceneNow(city);
    EXPECT_FLOAT_EQ(renderSettings(scene()).fogDensity, 0.05f);
}

}  // namespace
}  // namespace precinct::testing
