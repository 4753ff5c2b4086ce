// The sniper scope in the real play scene: a player who took the sniper rifle from the shop and holds
// the zoom control in mission 1 looks through the scope.
#include <gtest/gtest.h>

#include "../flow/level/play_scene_fixture.h"
#include "platform/render/camera.h"
#include "scenes/play/arsenal_table.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

TEST_F(PlaySceneTest, HoldingZoomWithTheSniperRifleLooksThroughTheScope) {
    engine.store().setInt(progress::kEquipeItem, kSniperSlot);
    startMissionAndDismissInstructions(1);
    frames(180);
    ASSERT_FALSE(shown("Scope View"));
    engine.controls().setButton("Zoom", true);
    frames(90);
    EXPECT_TRUE(shown("Scope View"));
    const WeaponBehavior& rifle = *object("Sniper Rifle").get<WeaponBehavior>();
    EXPECT_NEAR(mainCamera(engine.scene())->fieldOfView(), rifle.zoomFOV, 0.05f);
    engine.controls().setButton("Zoom", false);
    frames(90);
    EXPECT_FALSE(shown("Scope View"));
}

}  // namespace
}  // namespace precinct::testing
