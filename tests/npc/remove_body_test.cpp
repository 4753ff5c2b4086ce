// Clearing dead bodies away: never a living character, a dead one after its stay time when asked.
#include <string>

#include <gtest/gtest.h>

#include "npc_fixture.h"

namespace precinct::testing {
namespace {

constexpr float kStay = 3.0f;

// Mended: a living character's body-removal timer once ran from the scene's start unless
// `removeBody` was set, so a character nobody touched vanished after 15 s. It stays switched off for
// as long as the character lives, either way.
class LivingRemovalTest : public NpcTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LivingRemovalTest, ALivingCharacterIsNeverRemoved) {
    Npc npc = character(5.0f, {.removal = true, .removeBody = GetParam()});
    run(20.0f);
    ASSERT_TRUE(npc.health);
    EXPECT_FALSE(npc.health->object().get<RemoveBody>()->enabled());
}

INSTANTIATE_TEST_SUITE_P(Removal, LivingRemovalTest, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "RemoveBody" : "KeepBody");
});

TEST_F(NpcTest, ARagdollIsRemovedItsStayTimeAfterDeathWithItsPickupLeftLying) {
    Npc npc = character(5.0f, {.removal = true, .removeBody = true});
    npc.health->bodyStayTime = kStay;
    SceneObject& pickup = scene().create("GunPickup", &npc.health->object());
    npc.health->object().get<RemoveBody>()->GunPickup = pickup;
    ObjectHandle kept = pickup;
    run(4.0f);  // past the stay time counted from the scene's start
    shoot(npc, Limb::Chest, 100.0f);
    run(kStay - 0.1f);
    ASSERT_TRUE(npc.health) << "still lying";
    run(0.2f);
    EXPECT_FALSE(npc.health);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parent(), nullptr);
}

TEST_F(NpcTest, ACorpseStaysWhenRemovalIsNotAsked) {
    Npc npc = character(5.0f, {.removal = true});
    shoot(npc, Limb::Chest, 100.0f);
    run(20.0f);
    EXPECT_TRUE(npc.health);
}

}  // namespace
}  // namespace precinct::testing
