// Who fights whom: two characters face each other in the open, far from the player.
#include <string>

#include <gtest/gtest.h>

#include "ai_fixture.h"

namespace precinct::testing {
namespace {

// The two numbers are factions, and each side has its own flag because hostility can be one-sided:
// in ZombieAndOutsider, 3 targets 4 but 4 does not target 3.
struct FactionCase {
    const char* name;
    int first;
    int second;
    bool firstAttacks;
    bool secondAttacks;
};

// 1 the player's side fights 2 and 3; 2 criminals fight 1 and 3; 3 zombies fight every faction but 3.
const FactionCase kFactions[] = {
    {"FriendAndCriminal", 1, 2, true, true},  {"FriendAndZombie", 1, 3, true, true},
    {"CriminalAndZombie", 2, 3, true, true},  {"TwoFriends", 1, 1, false, false},
    {"TwoCriminals", 2, 2, false, false},     {"TwoZombies", 3, 3, false, false},
    {"ZombieAndOutsider", 3, 4, true, false}, {"OutsiderAndCriminal", 4, 2, false, false},
};

class FactionTest : public AiTest, public ::testing::WithParamInterface<FactionCase> {};

TEST_P(FactionTest, HostileFactionsTargetEachOther) {
    const FactionCase& c = GetParam();
    buildMesh();
    // About 103 m from the first character, so that the player does not become a target in place
    // of the other character.
    placePlayer({-50.0f, -50.0f});
    // Yaw 0 faces +Z and the second character, 10 m away, is turned by 180, so each has the other
    // straight ahead.
    AI& first = addNpc(
        {40.0f, 0.0f, 0.0f}, 0.0f, [&](AI& a) { a.factionNum = c.first; }, "First");
    AI& second = addNpc(
        {40.0f, 0.0f, 10.0f}, 180.0f, [&](AI& a) { a.factionNum = c.second; }, "Second");
    seconds(2.0f);
    // Compared with the other's handle and not just tested for being set, so a target of some
    // other kind would not count.
    EXPECT_EQ(first.target == second.object().handle(), c.firstAttacks);
    EXPECT_EQ(second.target == first.object().handle(), c.secondAttacks);
    EXPECT_EQ(first.targetVisible, c.firstAttacks);
    EXPECT_EQ(first.TargetAIComponent.get() == &second, c.firstAttacks);
    EXPECT_EQ(first.isRoutineRunning("AttackTarget"), c.firstAttacks);
}

INSTANTIATE_TEST_SUITE_P(Factions, FactionTest, ::testing::ValuesIn(kFactions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiTest, AFriendIgnoresThePlayerUntilThePlayerAttacksIt) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    // Yaw 270 faces -X, straight at the player 8 m away, so being ignored is not a matter of
    // looking elsewhere.
    AI& ai = addNpc({8.0f, 0.0f, 0.0f}, 270.0f);
    seconds(2.0f);
    EXPECT_FALSE(ai.target);
    // These fields are set by hand in place of a real hit.
    ai.playerAttacked = true;
    ai.target = rig.player;  // the damage's retaliation
    ai.targetEyeHeight = 0.5f;
    seconds(1.0f);
    EXPECT_TRUE(ai.targetVisible);
}

TEST_F(AiTest, ATargetThatDiesIsDropped) {
    buildMesh();
    placePlayer({-50.0f, -50.0f});
    AI& friendly = addNpc({40.0f, 0.0f, 0.0f}, 0.0f, {}, "Friend");
    AI& enemy = addNpc(
        {40.0f, 0.0f, 10.0f}, 180.0f, [](AI& a) { a.factionNum = 2; }, "Enemy");
    seconds(2.0f);
    ASSERT_EQ(friendly.target, enemy.object().handle());
    // As its death does: the behaviour switched off and the registry's entry gone.
    enemy.setEnabled(false);
    // The enemy's object stays in the scene, so the friend's handle to it does not go empty by
    // itself. The registry stores base component handles, hence the comparison by address.
    std::erase_if(registry->Npcs, [&](const Handle<Component>& npc) { return npc.get() == &enemy; });
    seconds(2.0f);  // past a shot already under way (at most 2 × 0.35 + 0.75 s)
    EXPECT_FALSE(friendly.target);
    EXPECT_FALSE(friendly.TargetAIComponent);
    EXPECT_FALSE(friendly.isRoutineRunning("AttackTarget"));
}

TEST_F(AiTest, AnAttackBehindAWallIsHeardAndSearchedFor) {
    // Placed before the mesh is built so that paths lead round it. It stands halfway between the
    // two, spans x 37 to 43 and is 3 m high, well above a 1.8 m body.
    wall({40.0f, 5.0f}, {6.0f, 3.0f, 0.5f});
    buildMesh();
    placePlayer({-50.0f, -50.0f});
    AI& friendly = addNpc({40.0f, 0.0f, 0.0f}, 0.0f, {}, "Friend");
    AI& enemy = addNpc(
        {40.0f, 0.0f, 10.0f}, 180.0f, [](AI& a) { a.factionNum = 2; }, "Enemy");
    seconds(2.0f);
    ASSERT_EQ(friendly.target, enemy.object().handle());  // the search goes by distance alone
    EXPECT_FALSE(friendly.targetVisible);
    EXPECT_FALSE(friendly.heardTarget);
    // Set ahead of the clock so that the attack still counts as recent through the 4 seconds left
    // in the test.
    enemy.attackTime = now() + 10.0f;  // the enemy is shooting at something
    seconds(1.0f);
    EXPECT_TRUE(friendly.heardTarget);
    EXPECT_TRUE(friendly.isRoutineRunning("AttackTarget"));
    seconds(3.0f);
    EXPECT_TRUE(friendly.targetVisible);  // it went round the wall
}

TEST_F(AiTest, BeingHitWidensTheDetectionRangeSixfoldForSixSeconds) {
    buildMesh();
    placePlayer({-50.0f, -50.0f});
    AI& ai = addNpc({40.0f, 0.0f, 0.0f});
    seconds(1.0f);
    ai.attackedTime = now();
    // Half a second after the hit lies inside the six-second window; the next wait brings it to
    // 6.5 seconds, just past the end.
    seconds(0.5f);
    EXPECT_EQ(ai.attackRangeAmt, 6.0f * ai.attackRange);
    seconds(6.0f);
    EXPECT_EQ(ai.attackRangeAmt, ai.attackRange);
}

}  // namespace
}  // namespace precinct::testing
