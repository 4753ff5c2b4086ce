// The ammunition readout in the real play scene: both copies on the HUD carry the readout, and the
// weapon in hand feeds them the same counts.
#include <string>

#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "flow/progress_keys.h"
#include "platform/ui/text.h"
#include "player/ammo_text.h"
#include "player/fps_player.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

class AmmoReadoutInMissionTest : public PlaySceneTest {};

TEST_F(AmmoReadoutInMissionTest, BothCopiesShowTheWeaponInHand) {
    // The MP5 chosen in the shop: empty hands would hide the readout.
    engine.store().setInt(progress::kEquipeItem, 4);
    startMissionAndDismissInstructions(1);
    frames(5);
    SceneObject& text = object("Ammo");
    SceneObject& shadow = object("Ammo Shadow");
    ASSERT_NE(text.get<AmmoText>(), nullptr);
    ASSERT_NE(shadow.get<AmmoText>(), nullptr);
    const WeaponBehavior* weapon = object("Player").get<FPSPlayer>()->WeaponBehaviorComponent.get();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(text.get<AmmoText>()->ammoGui, weapon->bulletsLeft);
    EXPECT_EQ(text.get<AmmoText>()->ammoGui2, weapon->ammo);
    EXPECT_FALSE(text.get<Text>()->text.empty());
    EXPECT_EQ(text.get<Text>()->text, shadow.get<Text>()->text);
    EXPECT_EQ(text.get<Text>()->color, text.get<AmmoText>()->textColor);
}

}  // namespace
}  // namespace precinct::testing
