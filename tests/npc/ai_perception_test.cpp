// What a character notices of the player: by sight within its range and field of view when nothing
// stands between, and by the sound of the player's shots within its hearing range.
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/event_log.h"

#include "ai_fixture.h"

namespace precinct::testing {
namespace {

// The player stands at the origin; the character is placed along +X from it.
struct SightCase {
    const char* name;
    float distance;  // from the player, metres
    bool facingPlayer;
    bool wallBetween;
    bool hit;  // the player shot it just now
    bool visible;
    bool behind;
};

// attackRange 30: within it the registry's search hands the player over as the target; the sight
// test then decides.
const SightCase kSight[] = {
    {"InRangeInFront", 10.0f, true, false, false, true, false},
    {"NearTheEdgeOfTheRange", 28.0f, true, false, false, true, false},
    {"OutOfRange", 34.0f, true, false, false, false, false},
    {"Behind", 10.0f, false, false, false, false, true},
    {"BehindAWall", 10.0f, true, true, false, false, false},
    // A character just hit looks round: the player behind it is seen.
    {"BehindButJustHit", 10.0f, false, false, true, true, false},
};

class SightTest : public AiTest, public ::testing::WithParamInterface<SightCase> {};

TEST_P(SightTest, SeesThePlayerOnlyInRangeInFrontAndInTheOpen) {
    const SightCase& c = GetParam();
    if (c.wallBetween) wall({c.distance * 0.5f, 0.0f}, {0.5f, 3.0f, 6.0f});
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai =
        addNpc({c.distance, 0.0f, 0.0f}, c.facingPlayer ? 270.0f : 90.0f, [](AI& a) { a.factionNum = 2; });
    seconds(1.5f);
    if (c.hit) ai.attackedTime = now();
    seconds(0.5f);
    EXPECT_EQ(ai.targetVisible, c.visible);
    EXPECT_EQ(ai.playerIsBehind, c.behind);
    EXPECT_EQ(ai.target == rig.player, c.distance < ai.attackRange);
    if (c.wallBetween) {
        EXPECT_TRUE(ai.sightBlocked);
    }
}

INSTANTIATE_TEST_SUITE_P(Perception, SightTest, ::testing::ValuesIn(kSight),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiTest, TheAlertSoundsOncePerEngagement) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai = addNpc({10.0f, 0.0f, 0.0f}, 270.0f, [](AI& a) {
        a.factionNum = 2;
        a.alertSnds = {AudioClip::make("alert", 0.5f)};
        a.tauntSnds = {AudioClip::make("taunt", 0.5f)};
        a.tauntChance = 1.0f;
    });
    seconds(2.5f);
    EXPECT_EQ(engine.events().count("sound", "alert"), 1u);
    EXPECT_EQ(engine.events().count("sound", "taunt"), 0u);  // within tauntDelay of the alert
    seconds(4.0f);
    EXPECT_EQ(engine.events().count("sound", "alert"), 1u);
    EXPECT_GE(engine.events().count("sound", "taunt"), 1u);
    EXPECT_TRUE(ai.alertTaunt);
}

TEST_F(AiTest, AHitCharacterAimsAtTheLeaningPlayersLeanObject) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai = addNpc({10.0f, 0.0f, 0.0f}, 270.0f, [](AI& a) { a.factionNum = 2; });
    seconds(2.0f);
    ASSERT_EQ(ai.target, rig.player);
    ai.attackedTime = now();  // the lean switch is for a character that was shot at
    engine.controls().setButton("Lean Right", true);
    seconds(1.0f);
    EXPECT_EQ(ai.target, walker().leanObj);
    EXPECT_EQ(ai.targetEyeHeight, 0.0f);
    engine.controls().setButton("Lean Right", false);
    seconds(1.0f);
    EXPECT_EQ(ai.target, rig.player);
    EXPECT_GT(ai.targetEyeHeight, 0.0f);
}

TEST_F(AiTest, BlindForTheFirstSecond) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai = addNpc({10.0f, 0.0f, 0.0f}, 270.0f, [](AI& a) { a.factionNum = 2; });
    seconds(0.8f);  // 0.1 s to set going, then under a second since
    EXPECT_FALSE(ai.targetVisible);
    seconds(1.0f);
    EXPECT_TRUE(ai.targetVisible);
}

TEST_F(AiTest, ASeenPlayerInShootingRangeIsFacedAndShotAt) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    // Turned 30 degrees off the player: it has to turn before the first shot.
    AI& ai = addNpc({10.0f, 0.0f, 0.0f}, 240.0f, [](AI& a) { a.factionNum = 2; });
    bool attacked = false;
    for (int i = 0; i < 5 * 50 && !attacked; ++i) {
        steps(1);
        attacked = ai.AnimatorComponent->getInteger("AnimState") == 3;
    }
    EXPECT_TRUE(attacked);
    glm::vec3 toPlayer = playerPosition() - ai.transform().position();
    toPlayer.y = 0.0f;
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), ai.transform().forward()),
              std::cos(glm::radians(ai.shootAngle)));
    seconds(1.5f);
    EXPECT_GT(ai.attackTime, now());  // an attack counts for 2 s after the shot
}

// Hearing: the character stands with its back to the player, so only the shot can tell it.
struct HearingCase {
    const char* name;
    float distance;
    bool silenced;
    bool wallBetween;
    bool heard;
};

// listenRange 30; walls do not stop the sound.
const HearingCase kHearing[] = {
    {"InRange", 20.0f, false, false, true},
    {"ThroughAWall", 20.0f, false, true, true},
    {"Silenced", 20.0f, true, false, false},
    {"OutOfRange", 34.0f, false, false, false},
};

class HearingTest : public AiTest, public ::testing::WithParamInterface<HearingCase> {};

TEST_P(HearingTest, HearsThePlayersShotsWithinItsRangeUnlessSilenced) {
    const HearingCase& c = GetParam();
    if (c.wallBetween) wall({c.distance * 0.5f, 0.0f}, {0.5f, 3.0f, 6.0f});
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai = addNpc({c.distance, 0.0f, 0.0f}, 90.0f, [](AI& a) { a.factionNum = 2; });
    seconds(3.0f);  // past the blind second and the dropped-object wait
    ASSERT_FALSE(ai.heardPlayer);
    weaponInHand().silentShots = c.silenced;
    weaponInHand().shootStartTime = now();
    seconds(1.0f);
    EXPECT_EQ(ai.heardPlayer, c.heard);
    if (c.heard) {
        EXPECT_EQ(ai.target, rig.player);
        EXPECT_TRUE(ai.isRoutineRunning("AttackTarget"));
        seconds(1.5f);
        // It comes to look: from its post at the distance of the case, towards the player.
        EXPECT_LT(flatDistance(ai.transform().position(), playerPosition()), c.distance - 4.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Perception, HearingTest, ::testing::ValuesIn(kHearing),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AiTest, ShotsOlderThanTwoSecondsAreNotHeard) {
    buildMesh();
    placePlayer({0.0f, 0.0f});
    AI& ai = addNpc({20.0f, 0.0f, 0.0f}, 90.0f, [](AI& a) { a.factionNum = 2; });
    seconds(3.0f);
    weaponInHand().shootStartTime = now() - 2.1f;
    seconds(1.0f);
    EXPECT_FALSE(ai.heardPlayer);
}

// The registry's search within the detection range, for a crouching or prone player.
struct SneakCase {
    const char* name;
    float distance;
    bool crouched;
    bool prone;
    bool found;
};

// attackRange 30 and sneakRangeMod 0.4: crouching within 12, prone within 9.
const SneakCase kSneak[] = {
    {"CrouchingInside", 11.0f, true, false, true},
    {"CrouchingOutside", 13.0f, true, false, false},
    {"ProneInside", 8.0f, false, true, true},
    {"ProneOutside", 10.0f, false, true, false},
    {"StandingAtTheSameDistance", 13.0f, false, false, true},
};

class SneakTest : public AiTest, public ::testing::WithParamInterface<SneakCase> {};

TEST_P(SneakTest, ACrouchingOrPronePlayerIsFoundOnlyNearer) {
    const SneakCase& c = GetParam();
    buildMesh();
    placePlayer({0.0f, 0.0f});
    // Its back to the player, so the sight test cannot find it either way.
    AI& ai = addNpc({c.distance, 0.0f, 0.0f}, 90.0f, [](AI& a) { a.factionNum = 2; });
    walker().crouched = c.crouched;
    walker().prone = c.prone;
    for (int i = 0; i < 100; ++i) {
        walker().crouched = c.crouched;
        walker().prone = c.prone;
        steps(1);
    }
    EXPECT_EQ(ai.target == rig.player, c.found);
}

INSTANTIATE_TEST_SUITE_P(Perception, SneakTest, ::testing::ValuesIn(kSneak),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
