/*
 * Checks the kill readout, the HUD reveal and the icon of the kill animation in a started mission.
 * The readout is text built from static counters of Level_Manager: it is still empty right after
 * OK is clicked and is filled within the next ten frames. The icon tests set the static head shot
 * flag, start the animation and look at which of two images is shown.
 */
#include <gtest/gtest.h>

#include "flow/death_animation.h"
#include "flow/level/play_scene_fixture.h"
#include "npc/npc_registry.h"

namespace precinct::testing {
namespace {

// Stands in for a character's behaviour component in the registry's list.
class StandInNpc : public Component {};

class KillReadoutTest : public PlaySceneTest {
protected:
    // Writes to the registry's list directly, so the extra entries count toward the total without
    // being full characters. Call it after the first frame and before OK, because the total is
    // counted after the dismissal.
    void registerNpcs(int count) {
        NPCRegistry& registry = *object(kNpcManagerName).get<NPCRegistry>();
        for (int i = 0; i < count; ++i)
            registry.Npcs.push_back(Handle<Component>(&engine.scene().create("Enemy").add<StandInNpc>()));
    }
    const std::string& readout() { return object("_enemyCount").child(0)->get<Text>()->text; }
};

TEST_F(KillReadoutTest, TheHudRevealShowsNoKillsOfMissionOnesTwoZombies) {
    loadMission(1);
    frames(1);
    ASSERT_TRUE(click("OK"));
    EXPECT_EQ(readout(), "") << "not written before the enemy total is counted";
    frames(10);
    EXPECT_EQ(Level_Manager::totalEnemy, 2);
    EXPECT_EQ(readout(), "0/2");
}

TEST_F(KillReadoutTest, TheTotalIsTheRegistersCountNotTheMissionTables) {
    loadMission(1);
    frames(1);
    registerNpcs(3);
    ASSERT_TRUE(click("OK"));
    frames(10);
    // Mission 1's own 2 enemies plus the 3 registered here give 5, while the mission table would
    // give 2.
    EXPECT_EQ(Level_Manager::totalEnemy, 5);
    EXPECT_EQ(readout(), "0/5");
}

TEST_F(KillReadoutTest, AKillShowsTheNewCount) {
    loadMission(1);
    frames(1);
    ASSERT_TRUE(click("OK"));
    frames(10);
    // The count is raised by hand and OnDeath rewrites the text at once, so no frame has to run
    // before the check.
    Level_Manager::deathCount = 1;
    Level_Manager::OnDeath();
    EXPECT_EQ(readout(), "1/2");
}

TEST_F(KillReadoutTest, DismissingTheInstructionsRevealsTheHud) {
    loadMission(1);
    frames(1);
    ASSERT_TRUE(click("OK"));
    EXPECT_FALSE(shown("instructionPanel"));
    for (const char* name : {"_touchCanvas", "Touch_penal", "_miniMap", "_crossHair", "_hitMark",
                             "_grenadeAmmo", "_pauseButton", "_enemyCount", "Timertext"})
        EXPECT_TRUE(shown(name)) << name;
    EXPECT_EQ(engine.listenerVolume(), 1.0f);
}

struct IconCase {
    const char* name;
    bool headShot;
    const char* shows;
    const char* hides;
};

const IconCase kIcons[] = {
    {"Body", false, "skull", "headShotSkullAnimationImage"},
    {"Head", true, "headShotSkullAnimationImage", "skull"},
};

class KillIconTest : public PlaySceneTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(KillIconTest, TheKillAnimationShowsTheIconForTheKillAndClearsTheHeadShot) {
    startMissionAndDismissInstructions(1);
    Level_Manager::IsHeadshot = GetParam().headShot;
    object("Kill Animation").get<DeathAnimation>()->Skullanimation();
    frames(10);
    EXPECT_TRUE(shown(GetParam().shows));
    EXPECT_FALSE(shown(GetParam().hides));
    // The flag is static, so left set it would give the next kill the head shot icon too.
    EXPECT_FALSE(Level_Manager::IsHeadshot);
}

TEST_F(PlaySceneTest, TheKillAfterAHeadShotChoosesItsIconAfresh) {
    startMissionAndDismissInstructions(1);
    DeathAnimation& relay = *object("Kill Animation").get<DeathAnimation>();
    Level_Manager::IsHeadshot = true;
    relay.Skullanimation();
    frames(10);
    // The flag is not set again: the second run shows the plain skull only because the first run
    // cleared it.
    relay.Skullanimation();
    frames(10);
    EXPECT_TRUE(shown("skull"));
    EXPECT_FALSE(shown("headShotSkullAnimationImage"));
}

INSTANTIATE_TEST_SUITE_P(Kills, KillIconTest, ::testing::ValuesIn(kIcons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
