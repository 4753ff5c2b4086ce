/*
 * Checks how a lone character answers orders: it follows, stays where it stands, moves to a point
 * or ignores the order. The fixture creates the character and lets one second pass, then the tests
 * call CommandNPC or GoToPosition directly and read the fields left behind. No player, route or
 * mesh is set up.
 */
#include "npc/ai.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/engine_fixture.h"
#include "platform/scene_object.h"

namespace precinct::testing {
namespace {

// A power of two is exact in a float, so 64 frames add up to exactly one second.
constexpr float kFrame = 1.0f / 64.0f;

// A friendly character the player may order about, standing away from the origin.
class CommandNpcTest : public EngineTest {
protected:
    CommandNpcTest() {
        SceneObject& object = scene().create("Soldier");
        object.transform.setPosition({4.0f, 0.0f, 2.0f});
        npc = &object.add<AI>();
        npc->followOnUse = true;
        frames(64, kFrame);  // past the first 0.5 s, so the first order counts
    }

    Handle<AI> npc;
};

TEST_F(CommandNpcTest, FirstUseStartsFollowing) {
    npc->CommandNPC();
    EXPECT_TRUE(npc->followPlayer);
}

TEST_F(CommandNpcTest, SecondUseStaysWhereItStands) {
    npc->CommandNPC();
    // 33 frames are 0.516 s, just past the half second within which a second order is ignored.
    frames(33, kFrame);
    npc->transform().setPosition({6.0f, 0.0f, -1.0f});
    npc->CommandNPC();
    EXPECT_FALSE(npc->followPlayer);
    EXPECT_EQ(npc->startPosition, glm::vec3(6.0f, 0.0f, -1.0f));
}

TEST_F(CommandNpcTest, UsesWithinHalfASecondCountOnce) {
    npc->CommandNPC();
    frames(31, kFrame);  // 0.48 s
    npc->CommandNPC();
    EXPECT_TRUE(npc->followPlayer);
}

TEST_F(CommandNpcTest, AnOrderCancelsAPendingMove) {
    // This leaves orderedMove and cancelRotate set, so the checks below show that the order
    // cleared them.
    npc->GoToPosition({1.0f, 0.0f, 1.0f}, true);
    npc->CommandNPC();
    EXPECT_FALSE(npc->orderedMove);
    EXPECT_FALSE(npc->cancelRotate);
}

struct RefusedCase {
    const char* name;
    int factionNum;
    bool followOnUse;
};

const RefusedCase kRefused[] = {
    {"Enemy", 2, true},
    {"EnemyOfEveryone", 3, true},
    {"FriendNotFollowingOnUse", 1, false},
};

class RefusedCommandTest : public CommandNpcTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommandTest, IgnoresTheOrder) {
    npc->factionNum = GetParam().factionNum;
    npc->followOnUse = GetParam().followOnUse;
    npc->CommandNPC();
    EXPECT_FALSE(npc->followPlayer);
    // A refused order must not start the half-second wait either, so the time stays at its initial
    // zero.
    EXPECT_EQ(npc->commandedTime, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Command, RefusedCommandTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandNpcTest, GoToPositionOrdersAMoveAndStopsTheTurn) {
    npc->GoToPosition({9.0f, 0.0f, 3.0f}, true);
    EXPECT_EQ(npc->startPosition, glm::vec3(9.0f, 0.0f, 3.0f));
    EXPECT_TRUE(npc->orderedMove);
    EXPECT_TRUE(npc->cancelRotate);
}

}  // namespace
}  // namespace precinct::testing
