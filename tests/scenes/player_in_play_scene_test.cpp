// The player in the real play scene: placed at the mission's start point with its heading, and killed
// by a long fall into the mission-failed panel.
#include <cmath>

#include <gtest/gtest.h>

#include "common/angles.h"
#include "flow/level/play_scene_fixture.h"
#include "platform/scene.h"
#include "player/fps_player.h"

namespace precinct::testing {
namespace {

class PlayerInMissionTest : public PlaySceneTest {
protected:
    FPSPlayer& hub() { return *object("Player").get<FPSPlayer>(); }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
};

float headingOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(PlayerInMissionTest, StartsAtTheStartPointFacingItsHeading) {
    loadMission(1);
    SceneObject& start = object("RL1");
    start.transform.setRotation(eulerToQuat({0.0f, 90.0f, 0.0f}));
    frames(1);
    click("OK");
    seconds(1.0f);
    const SceneObject& player = object("Player");
    EXPECT_EQ(player.parent(), nullptr) << "the template root is gone";
    glm::vec3 apart = player.transform.position() - start.transform.position();
    apart.y = 0.0f;
    EXPECT_LT(glm::length(apart), 0.05f);
    EXPECT_NEAR(deltaAngle(headingOf(player.transform), 90.0f), 0.0f, 0.5f);
    EXPECT_NEAR(deltaAngle(headingOf(object("Main Camera").transform), 90.0f), 0.0f, 0.5f);
}

TEST_F(PlayerInMissionTest, ALongFallKillsThePlayerIntoTheFailedPanel) {
    startMissionAndDismissInstructions(1);
    seconds(1.0f);
    SceneObject& player = object("Player");
    // 5.5 hit points a metre: 25 m is far more than 100 hit points.
    player.transform.setPosition(player.transform.position() + glm::vec3(0.0f, 25.0f, 0.0f));
    const std::size_t mark = eventMark();
    seconds(4.0f);
    EXPECT_LT(hub().hitPoints, 1.0f);
    EXPECT_TRUE(shown("Fail_Penal"));
    EXPECT_FALSE(shown("Touch_penal"));
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_EQ(engine.listenerVolume(), 0.0f);
    EXPECT_EQ(adRequestsSince(mark), (std::vector<std::string>{"service.initialise", "showInterstitial"}));
    EXPECT_EQ(engine.events().count("sound", "die"), 1u);
}

}  // namespace
}  // namespace precinct::testing
