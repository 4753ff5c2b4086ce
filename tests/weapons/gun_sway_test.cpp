// The weapon root's sway in the player's rig: turning the view pushes the weapon the other way, no
// further than the limit of the pose, and a player just moved keeps the offsets they had.
#include <string>

#include <gtest/gtest.h>

#include "aim_fixture.h"

namespace precinct::testing {
namespace {

// A steady turn fast enough that every pose hits its limit: 40 degrees a frame at the hip.
constexpr float kFastTurn = 10.0f;

struct SwayCase {
    const char* name;
    bool aimed;
    bool running;
    float reach;  // share of swayAmount × the weapon's sway amount
};

// At the hip 0.035; aimed, the halved sway times 0.025; running 0.02.
const SwayCase kSway[] = {
    {"AtTheHip", false, false, 0.035f},
    {"AtTheSights", true, false, 0.5f * 0.025f},
    {"Running", false, true, 0.02f},
};

class SwayLimit : public AimTest, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(SwayLimit, AFastTurnPushesTheWeaponAgainstThePosesLimit) {
    const SwayCase& c = GetParam();
    arm(kM4Slot);
    startAndSettle();
    if (c.aimed) aimAndSettle();
    if (c.running) {
        hold("Forward");
        hold("Sprint");
        seconds(1.0f);
        ASSERT_TRUE(walker().canRun);
    }
    moveMouse("Mouse X", kFastTurn, 10);
    const WeaponBehavior& w = weapon(kM4Slot);
    const float amount = c.aimed ? w.swayAmountZoomed : w.swayAmountUnzoomed;
    const float limit = c.reach * sway().swayAmount * amount;
    EXPECT_NEAR(sway().swingAmt, limit, 1e-6f);
    // Turning right swings the weapon left.
    EXPECT_FLOAT_EQ(aim().side, -limit);
    moveMouse("Mouse X", -kFastTurn, 10);
    EXPECT_FLOAT_EQ(aim().side, limit);
}

INSTANTIATE_TEST_SUITE_P(Poses, SwayLimit, ::testing::ValuesIn(kSway),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AimTest, HoldingStillLeavesNoSway) {
    arm(kM4Slot);
    startAndSettle();
    seconds(0.5f);
    EXPECT_NEAR(aim().side, 0.0f, 1e-6f);
    EXPECT_NEAR(aim().raise, 0.0f, 1e-6f);
}

TEST_F(AimTest, LookingUpPushesTheWeaponDownWithinTheLimit) {
    arm(kM4Slot);
    startAndSettle();
    moveMouse("Mouse Y", 3.0f, 5);
    EXPECT_FLOAT_EQ(aim().raise, -sway().swingAmt);
}

TEST_F(AimTest, AJustMovedPlayerKeepsTheSwayOffsetsTheyHad) {
    arm(kM4Slot);
    startAndSettle();
    seconds(0.5f);
    look().playerMovedTime = static_cast<float>(engine.time().now());
    moveMouse("Mouse X", kFastTurn, 3);
    EXPECT_NEAR(aim().side, 0.0f, 1e-6f);
    moveMouse("Mouse X", kFastTurn, 15);
    EXPECT_LT(aim().side, 0.0f);
}

TEST_F(AimTest, TheWeaponRootFacesTheViewWithTheShotsRollKick) {
    arm(kM4Slot);
    startAndSettle();
    moveMouse("Mouse X", 5.0f, 20);
    seconds(0.5f);
    const glm::vec3 view = rig.mainCamera->transform.forward();
    const glm::vec3 root = weapons().object().transform.forward();
    EXPECT_GT(glm::dot(view, root), 0.9999f);
}

}  // namespace
}  // namespace precinct::testing
