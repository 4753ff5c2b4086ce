// The register's target search: factions, the player's stance and hearing, ties, hunters, and the
// characters that may not be picked.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "npc_fixture.h"

namespace precinct::testing {
namespace {

// The full search range. The crouched and prone rows show it cut to 12 and 9 for a player who has
// not been heard.
constexpr float kDistance = 30.0f;
// Both markers are negative so that they cannot be mistaken for an index into the candidates.
constexpr int kPlayer = -1;  // the expected pick is the player
constexpr int kNone = -2;    // nothing is picked

enum class Stance { Standing, Crouched, Prone };

struct Candidate {
    // Factions decide who is hostile: 1 and 2 pick each other, 3 picks the others and is picked by
    // them, and the row for 4 picks the player alone.
    int faction;
    float distance;
    bool active = true;
    bool enabled = true;
};

struct SearchCase {
    const char* name;
    int faction;
    float playerDistance;
    std::vector<Candidate> others;
    int picked;  // an index into `others`, kPlayer or kNone
    Stance stance = Stance::Standing;
    bool heardPlayer = false;
    bool huntPlayer = false;
};

// In EnemyOfEveryonePicksAnyOtherFaction the searcher of faction 3 skips its own kind at 2, then
// prefers faction 2 at 6 to faction 1 at 7, which gives index 1. The player at 40 is out of range
// there. HunterAlwaysEndsOnThePlayer expects the player at 25 although an enemy stands at 5.
const SearchCase kSearches[] = {
    {"FriendNeverPicksThePlayer", 1, 5.0f, {}, kNone},
    {"FriendPicksAnEnemy", 1, 5.0f, {{2, 20.0f}}, 0},
    {"FriendPicksAnEnemyOfEveryone", 1, 5.0f, {{1, 3.0f}, {3, 20.0f}}, 1},
    {"EnemyIgnoresItsOwnFaction", 2, 20.0f, {{2, 5.0f}}, kPlayer},
    {"EnemyPicksAFriend", 2, 40.0f, {{2, 5.0f}, {1, 8.0f}}, 1},
    {"EnemyOfEveryonePicksAnyOtherFaction", 3, 40.0f, {{3, 2.0f}, {2, 6.0f}, {1, 7.0f}}, 1},
    {"OtherFactionPicksOnlyThePlayer", 4, 20.0f, {{1, 3.0f}, {2, 4.0f}}, kPlayer},
    {"CrouchingPlayerFoundJustInside", 2, 11.9f, {}, kPlayer, Stance::Crouched},
    {"CrouchingPlayerMissedJustOutside", 2, 12.1f, {}, kNone, Stance::Crouched},
    {"PronePlayerFoundWithinNine", 2, 8.9f, {}, kPlayer, Stance::Prone},
    {"PronePlayerMissedPastNine", 2, 9.1f, {}, kNone, Stance::Prone},
    {"HeardPlayerFoundAtFullDistance", 2, 29.0f, {}, kPlayer, Stance::Crouched, true},
    {"PlayerOutOfRange", 2, 31.0f, {}, kNone},
    {"TieBetweenPlayerAndEnemyPicksTheEnemy", 2, 10.0f, {{1, 10.0f}}, 0},
    {"TieBetweenEnemiesPicksTheEarlier", 1, 10.0f, {{2, 10.0f}, {3, 10.0f}}, 0},
    {"HunterAlwaysEndsOnThePlayer", 2, 25.0f, {{1, 5.0f}}, kPlayer, Stance::Standing, false, true},
    // Mended: a character whose object is inactive, or whose behaviour is off (dead), is passed over.
    {"InactiveCharacterPassedOver", 1, 5.0f, {{2, 4.0f, false}, {2, 9.0f}}, 1},
    {"DisabledCharacterPassedOver", 1, 5.0f, {{2, 4.0f, true, false}, {2, 9.0f}}, 1},
    {"OnlyDisabledCharactersPicksNone", 1, 5.0f, {{2, 4.0f, true, false}, {3, 6.0f, false}}, kNone},
};

class TargetSearchTest : public NpcTest, public ::testing::WithParamInterface<SearchCase> {
protected:
    AI& standIn(glm::vec3 position, int faction, std::string name) {
        SceneObject& o = scene().create(std::move(name));
        o.transform.setPosition(position);
        AI& ai = o.add<AI>();
        ai.factionNum = faction;
        // Registration order is the order of the search, which settles a tie between two
        // characters.
        registry->RegisterNPC(ai);
        return ai;
    }
};

TEST_P(TargetSearchTest, PicksTheNearestHostileOrThePlayer) {
    const SearchCase& c = GetParam();
    walker->crouched = c.stance == Stance::Crouched;
    walker->prone = c.stance == Stance::Prone;
    // The searcher stands off from the player along z and the candidates stand off from the
    // searcher along x, so the distances in a row are exactly the ones the search measures.
    const glm::vec3 myPos = hub->transform().position() + glm::vec3(0.0f, 0.0f, c.playerDistance);
    AI& searcher = standIn(myPos, c.faction, "Searcher");
    searcher.heardPlayer = c.heardPlayer;
    searcher.huntPlayer = c.huntPlayer;
    std::vector<Handle<AI>> others;
    // Alternating sides keep tied candidates apart: two at distance 10 stand at +10 and -10.
    float side = 1.0f;
    for (const Candidate& o : c.others) {
        AI& ai = standIn(myPos + glm::vec3(side * o.distance, 0.0f, 0.0f), o.faction, "Other");
        // Heights of 0.5, 0.6 and so on differ per candidate, so a height taken from the wrong one
        // is noticed.
        ai.eyeHeight = 0.5f + 0.1f * static_cast<float>(others.size());
        // Switching off comes after registration, so the row tests the search itself and not
        // whether such a character can be listed.
        ai.setEnabled(o.enabled);
        ai.object().setActive(o.active);
        others.emplace_back(ai);
        side = -side;
    }
    // The searcher is registered too, at distance 0 from the search position, and must not pick
    // itself.
    registry->FindClosestTarget(&searcher.object(), searcher, myPos, kDistance, c.faction);

    if (c.picked == kNone) {
        EXPECT_FALSE(searcher.target);
        EXPECT_FALSE(searcher.TargetAIComponent);
    } else if (c.picked == kPlayer) {
        EXPECT_EQ(searcher.target, ObjectHandle(hub->object()));
        // This handle stays empty for the player; it is filled when the target is another
        // character.
        EXPECT_FALSE(searcher.TargetAIComponent);
        EXPECT_FLOAT_EQ(searcher.targetEyeHeight, 0.25f * walker->capsule->height());
    } else {
        AI& pick = *others[static_cast<std::size_t>(c.picked)];
        EXPECT_EQ(searcher.TargetAIComponent, Handle<AI>(pick));
        EXPECT_EQ(searcher.target, ObjectHandle(pick.object()));
        EXPECT_FLOAT_EQ(searcher.targetEyeHeight, pick.eyeHeight);
        // The remembered position is at eye level, not at the character's origin.
        const glm::vec3 eye = pick.transform().position() + glm::vec3(0.0f, pick.eyeHeight, 0.0f);
        EXPECT_NEAR(glm::distance(searcher.lastVisibleTargetPosition, eye), 0.0f, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, TargetSearchTest, ::testing::ValuesIn(kSearches),
                         [](const auto& info) { return std::string(info.param.name); });

// The death count follows removals from the list, so a character that is not listed, or no longer
// listed, adds nothing.
TEST_F(NpcTest, UnregisteringCountsEachListedCharacterOnce) {
    Npc npc = character(5.0f);
    AI& stranger = scene().create("Stranger").add<AI>();
    registry->UnregisterNPC(stranger);  // not listed: nothing counted
    EXPECT_EQ(Level_Manager::deathCount, 0);
    registry->RegisterNPC(*npc.ai);  // a second registration lists it once
    // The fixture had already registered the character, so one entry shows that the duplicate was
    // dropped.
    EXPECT_EQ(registry->Npcs.size(), 1u);
    registry->UnregisterNPC(*npc.ai);
    registry->UnregisterNPC(*npc.ai);
    EXPECT_EQ(Level_Manager::deathCount, 1);
    // The number before the slash follows the death count.
    EXPECT_EQ(readout->text, "1/3");
    EXPECT_TRUE(registry->Npcs.empty());
}

TEST_F(NpcTest, TheRegisterFindsThePlayerThroughTheMainCamera) {
    // Only the player object is given to the view; the new register has to find the transform and
    // the walker from there within one frame.
    view->playerObj = hub->object();
    NPCRegistry& fresh = scene().create("Other Manager").add<NPCRegistry>();
    frame();
    EXPECT_EQ(fresh.playerObj, ObjectHandle(hub->object()));
    EXPECT_EQ(fresh.playerTransform, ObjectHandle(hub->object()));
    EXPECT_EQ(fresh.FPSWalker, walker);
}

}  // namespace
}  // namespace precinct::testing
