/*
 * Checks what the first frame of the play scene sets up, from the clock, district and start
 * position to the counters, the ad requests and the starting weapon. Each test loads a mission,
 * runs one frame and then reads the scene, the manager or the engine's event log. Input for the
 * start, such as the stored weapon slot, has to be in place before that frame, and the static
 * counters are given stale values first so that their reset can be seen.
 */
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "flow/level/play_scene_fixture.h"
#include "platform/audio/audio_source.h"
#include "scenes/play/arsenal_table.h"
#include "weapons/weapon_behavior.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;

struct MissionCase {
    int mission;
    float timeLimit;
    // The total as it stands after the first frame, before the briefing is dismissed. For missions
    // 6 and 7 it is one less than the kill target.
    int enemyTotal;
    int environment;
    bool musicOn;
};

// The mission table as the game's design gives it: mission n plays in Ln from RLn.
const MissionCase kMissions[] = {
    {1, 60, 2, 1, true},    {2, 100, 5, 1, true},   {3, 220, 5, 1, true},   {4, 170, 6, 2, true},
    {5, 140, 6, 1, true},   {6, 150, 6, 1, true},   {7, 220, 7, 1, false},  {8, 150, 12, 2, true},
    {9, 150, 9, 1, true},   {10, 150, 10, 2, true}, {11, 220, 10, 1, true}, {12, 150, 11, 3, true},
    {13, 150, 13, 2, true}, {14, 160, 14, 1, true}, {15, 220, 15, 3, true}, {16, 120, 13, 2, true},
    {17, 120, 15, 1, true}, {18, 120, 16, 3, true}, {19, 120, 18, 2, true}, {20, 130, 15, 1, true},
};

class MissionRowTest : public PlaySceneTest, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(MissionRowTest, StartAppliesTheMissionsRow) {
    const MissionCase& c = GetParam();
    loadMission(c.mission);
    frames(1);
    Level_Manager& m = manager();

    EXPECT_NEAR(m.time, c.timeLimit - kFrame, 1e-3f) << "one frame of the clock has run";
    EXPECT_EQ(Level_Manager::totalEnemy, c.enemyTotal);
    EXPECT_EQ(Level_Manager::LevelNumber, c.mission);
    // Goes through all the mission numbers, so a second district left visible fails the test just
    // as a missing one does.
    for (int n = 1; n <= kMissionCount; ++n)
        EXPECT_EQ(shown("L" + std::to_string(n)), n == c.mission) << "L" << n;
    for (int n = 1; n <= kEnvironmentCount; ++n)
        EXPECT_EQ(shown("envirnment" + std::to_string(n)), n == c.environment) << "envirnment" << n;
    const Transform& start = object("RL" + std::to_string(c.mission)).transform;
    const Transform& player = object("Player").transform;
    // An exact comparison: the first frame must not move the player off the marker at all.
    EXPECT_EQ(player.position(), start.position());
    EXPECT_EQ(player.rotation(), start.rotation());
    EXPECT_EQ(object("levelmanager").get<AudioSource>()->enabled(), c.musicOn);
}

INSTANTIATE_TEST_SUITE_P(Missions, MissionRowTest, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return "Mission" + std::to_string(info.param.mission); });

TEST_F(PlaySceneTest, StartHidesTheServiceBannerThenAsksForTwoInterstitials) {
    loadMission(3);
    // Taken after the load and before the first frame, so the list holds just what that frame asks
    // for. ElementsAre then fixes both the number and the order of the requests.
    const std::size_t mark = eventMark();
    frames(1);
    EXPECT_THAT(adRequestsSince(mark),
                ElementsAre("service.hideBanner", "showInterstitial", "showInterstitial"));
}

TEST_F(PlaySceneTest, StartResetsTheKillCountersAndRecordsItself) {
    // Stale values, as an earlier mission would leave them. The counters are static, so loading a
    // new scene does not clear them by itself.
    Level_Manager::deathCount = 4;
    Level_Manager::headSots = 2;
    loadMission(1);
    frames(1);
    EXPECT_EQ(Level_Manager::deathCount, 0);
    EXPECT_EQ(Level_Manager::headSots, 0);
    EXPECT_EQ(Level_Manager::levelmanager.get(), &manager());
    EXPECT_EQ(Level_Manager::_enemyCountTxt.get(), object("_enemyCount").child(0)->get<Text>());
}

TEST_F(PlaySceneTest, ClassWideHandlesReadEmptyOnceThePlaySceneIsGone) {
    loadMission(1);
    frames(1);
    // The static handles outlive the scene they point into, so they have to turn empty when its
    // objects go.
    engine.loadSceneNow(engine.sceneIndex(kMenuSceneName));
    EXPECT_FALSE(Level_Manager::levelmanager);
    EXPECT_FALSE(Level_Manager::_enemyCountTxt);
}

struct WeaponCase {
    const char* name;
    int equipeItem;
    int armedSlot;
    std::size_t logLines;
};

// 9 and -1 name no slot, so both fall back to slot 0 and log one line. A stored 0 arms the same
// slot but is a valid choice and logs nothing.
const WeaponCase kWeapons[] = {
    {"ShopSlot", 4, 4, 0},
    {"EmptyHands", 0, 0, 0},
    {"PastTheLastSlot", 9, 0, 1},
    {"Negative", -1, 0, 1},
};

class StartingWeaponTest : public PlaySceneTest, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(StartingWeaponTest, ArmsTheStoredSlotOrSlotZero) {
    const WeaponCase& c = GetParam();
    engine.store().setInt(progress::kEquipeItem, c.equipeItem);
    loadMission(1);
    frames(1);
    PlayerWeapons& weapons = *manager().playerWeapons;
    EXPECT_EQ(weapons.firstWeapon, c.armedSlot);
    // The armed slot is carried and selectable; every other slot keeps what the arsenal gives it.
    ASSERT_EQ(weapons.weaponOrder.size(), arsenalTable().size());
    for (std::size_t slot = 0; slot < weapons.weaponOrder.size(); ++slot) {
        const WeaponBehavior& w = *weapons.weaponOrder[slot]->get<WeaponBehavior>();
        const ArsenalRow& row = arsenalTable()[slot];
        const bool armed = static_cast<int>(slot) == c.armedSlot;
        EXPECT_EQ(w.haveWeapon, armed || row.owned) << "slot " << slot;
        EXPECT_EQ(w.cycleSelect, armed || row.cycleSelect) << "slot " << slot;
    }
    // Counts only the log lines that name the key, so other logging during the start does not
    // change the result.
    std::size_t equipeLines = 0;
    for (const Event& e : engine.events().events())
        if (e.kind == "log" && e.name.find("EquipeItem") != std::string::npos) ++equipeLines;
    EXPECT_EQ(equipeLines, c.logLines);
}

INSTANTIATE_TEST_SUITE_P(EquipeItem, StartingWeaponTest, ::testing::ValuesIn(kWeapons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace precinct::testing
