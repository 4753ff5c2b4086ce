/*
 * Checks that MoveFolowingNpcs gives a new start position to the characters that should take it
 * and leaves the others as they were. The fixture lists one AI with a known home position, a table
 * row sets its flags, and the test compares the start position and both order flags after the
 * call. A second test destroys the character first, so that its list entry no longer leads
 * anywhere.
 */
#include "npc/npc_registry.h"

#include <string>

#include <gtest/gtest.h>

#include "npc/ai.h"
#include "platform/engine_fixture.h"
#include "platform/scene_object.h"

namespace precinct::testing {
namespace {

constexpr glm::vec3 kPoint{12.0f, 0.0f, -7.0f};
constexpr glm::vec3 kHome{1.0f, 0.0f, 1.0f};

struct MoveOrderCase {
    const char* name;
    int factionNum;
    bool followPlayer;
    bool orderedMove;
    bool leadPlayer;
    bool moves;  // faction 1, following or already ordered, and not leading
};

const MoveOrderCase kMoveOrders[] = {
    {"Follower", 1, true, false, false, true},         {"AlreadyOrdered", 1, false, true, false, true},
    {"StandingFriend", 1, false, false, false, false}, {"Leader", 1, true, false, true, false},
    {"Enemy", 2, true, false, false, false},
};

class MoveOrderTest : public EngineTest, public ::testing::WithParamInterface<MoveOrderCase> {
protected:
    MoveOrderTest() {
        registry = &scene().create(kNpcManagerName).add<NPCRegistry>();
        AI& ai = scene().create("Soldier").add<AI>();
        ai.startPosition = kHome;
        // The entry goes straight into the list, so these tests do not rest on RegisterNPC.
        registry->Npcs.push_back(ai);
        npc = ai;
    }

    Handle<NPCRegistry> registry;
    Handle<AI> npc;
};

TEST_P(MoveOrderTest, SendsOnlyFriendlyFollowersToThePoint) {
    const MoveOrderCase& c = GetParam();
    npc->factionNum = c.factionNum;
    npc->followPlayer = c.followPlayer;
    npc->orderedMove = c.orderedMove;
    npc->leadPlayer = c.leadPlayer;
    registry->MoveFolowingNpcs(kPoint);
    EXPECT_EQ(npc->startPosition, c.moves ? kPoint : kHome);
    // Taking the order sets orderedMove and uses up followPlayer. A refused order changes neither
    // flag, so the Leader row still has followPlayer set afterwards.
    EXPECT_EQ(npc->orderedMove, c.moves || c.orderedMove);
    EXPECT_EQ(npc->followPlayer, !c.moves && c.followPlayer);
}

INSTANTIATE_TEST_SUITE_P(Registry, MoveOrderTest, ::testing::ValuesIn(kMoveOrders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveOrderTest, SkipsCharactersThatAreGone) {
    npc->followPlayer = true;
    scene().destroy(npc->object());
    frames(1);
    registry->MoveFolowingNpcs(kPoint);  // the stale entry reads empty and is passed over
    EXPECT_FALSE(npc);
}

}  // namespace
}  // namespace precinct::testing
