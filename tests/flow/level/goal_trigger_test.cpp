// The goal of mission 4 on the real play scene: the player walking in records the unlock and, a
// second later, opens the goal's own panel without paying a coin; nothing else sets it off.
#include <gtest/gtest.h>

#include "common/tags.h"
#include "flow/level/mission_win_fixture.h"
#include "flow/level_complete.h"
#include "flow/progress_keys.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "scenes/play/goal_trigger.h"

namespace precinct::testing {
namespace {

using namespace progress;

class GoalTriggerTest : public MissionWinTest {
protected:
    // Each test starts inside the running goal mission, with the player outside the goal.
    void SetUp() override { play(kGoalMission); }
    glm::vec3 goal() { return object(kGoalName).transform.position(); }
    // The player's body stood at `at`, at rest.
    void placePlayer(glm::vec3 at) {
        SceneObject& body = object("Player");
        body.transform.setPosition(at);
        // Speed left from falling or walking could carry the body out of the goal before the
        // trigger sees it.
        body.get<RigidBody>()->setVelocity({});
    }
    // Ten units back along z is clear of the trigger, so the next move to the goal counts as a new
    // entry.
    glm::vec3 outside() { return goal() - glm::vec3(0.0f, 0.0f, 10.0f); }
};

TEST_F(GoalTriggerTest, ThePlayerReachingTheGoalUnlocksAndOpensItsPanelWithoutPay) {
    // Values other than zero tell an untouched balance from one that was reset, and a score that
    // was added to from one that was overwritten.
    engine.store().setInt(kCoin, 50);
    engine.store().setInt(kSecore, 30);
    placePlayer(goal());
    frames(2);
    EXPECT_EQ(pref(kUnlock), kGoalMission);
    EXPECT_TRUE(shown("Goal Particles"));
    // The unlock and the particles come at once, but the panel waits for its delay.
    EXPECT_FALSE(shown(kGoalPanelName));
    seconds(LevelComplete::kPanelDelay + 0.1f);
    EXPECT_TRUE(shown(kGoalPanelName));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    EXPECT_EQ(pref(kSecore), 30 + LevelComplete::kGoalScore);
    EXPECT_EQ(pref(kCoin), 50);
    EXPECT_FALSE(shown("Complete_penal"));
    EXPECT_EQ(manager().outcome, MissionOutcome::Won);
}

TEST_F(GoalTriggerTest, EveryEntryOfThePlayerRecordsTheUnlockAgain) {
    placePlayer(goal());
    frames(2);
    placePlayer(outside());
    frames(2);
    // Clearing the unlock makes the second write visible; otherwise the value from the first entry
    // would still be there.
    engine.store().setInt(kUnlock, 0);
    placePlayer(goal());
    frames(2);
    EXPECT_EQ(pref(kUnlock), kGoalMission);
}

TEST_F(GoalTriggerTest, ABodyWithAnyOtherTagIsIgnored) {
    for (const std::string_view other : {tag::kUntagged, tag::kUsable, tag::kLevelManager}) {
        SCOPED_TRACE(other);
        SceneObject& crate = engine.scene().create("Crate");
        crate.tag = std::string(other);
        // The crate has a body and a collider inside the goal like the player's, so its tag is
        // what keeps it from counting.
        crate.transform.setPosition(goal());
        crate.add<RigidBody>();
        crate.add<BoxCollider>().setSize(glm::vec3(0.5f));
        frames(3);
        EXPECT_EQ(pref(kUnlock), 0);
        // Removed before the next tag is tried, so that one crate at a time stands in the goal.
        engine.scene().destroy(crate);
    }
    // Waiting past the panel delay catches a win that was set off but has not shown yet.
    seconds(LevelComplete::kPanelDelay + 0.1f);
    EXPECT_FALSE(shown(kGoalPanelName));
    EXPECT_EQ(manager().outcome, MissionOutcome::None);
}

TEST_F(GoalTriggerTest, KillsAfterTheGoalPayNothing) {
    placePlayer(goal());
    frames(2);
    // Killing the last enemies would normally win the mission and pay coins, but the goal has
    // already settled the outcome.
    killAllBut(kGoalMission, 0);
    seconds(Complete_Condition::kPanelDelay + 0.1f);
    EXPECT_FALSE(evaluator().check);
    EXPECT_EQ(pref(kCoin), 0);
    EXPECT_FALSE(shown("Complete_penal"));
}

TEST_F(GoalTriggerTest, AFailedMissionIgnoresTheGoal) {
    // The player must be dead before the body reaches the goal, since whichever outcome comes
    // first stands.
    killPlayer();
    seconds(0.2f);
    placePlayer(goal());
    frames(2);
    EXPECT_EQ(pref(kUnlock), 0);
    EXPECT_FALSE(shown("Goal Particles"));
}

TEST_F(GoalTriggerTest, ItsStartOperationAsksTheFacadeToLoadAnInterstitialAndDoesNothingElse) {
    // Requests made while the mission loaded are already counted, so the test compares against
    // this number and not against zero.
    const std::size_t before = adRequests("loadInterstitial");
    object(kGoalName).get<LevelComplete>()->start();
    EXPECT_EQ(adRequests("loadInterstitial"), before + 1);
    EXPECT_EQ(pref(kUnlock), 0);
    EXPECT_EQ(manager().outcome, MissionOutcome::None);
}

}  // namespace
}  // namespace precinct::testing
