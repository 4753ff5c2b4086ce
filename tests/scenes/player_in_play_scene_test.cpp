// The player in the real play scene: placed at the mission's start point with its heading, killed by a
// long fall into the mission-failed panel, and healed by the health kit through the hub.
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/script_console.h"
#include "common/angles.h"
#include "platform/engine.h"
#include "platform/event_log.h"
#include "platform/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/text.h"
#include "player/fps_player.h"
#include "player/fps_rigid_body_walker.h"
#include "scenes/game_scenes.h"

namespace precinct::testing {
namespace {

class PlayerInPlaySceneTest : public ::testing::Test {
protected:
    PlayerInPlaySceneTest() {
        registerGameScenes(engine);
        engine.store().setInt("Levels", 1);
        engine.store().setInt("EquipeItem", 0);
        engine.loadSceneNow(engine.sceneIndex(kPlaySceneName));
    }
    // Runs console commands, as a player's session would; every check in them must pass.
    void play(const std::string& commands) {
        std::ostringstream out;
        std::istringstream script(commands);
        EXPECT_EQ(ScriptConsole(engine, out, out).run(script, "test"), 0) << out.str();
    }
    SceneObject& object(std::string_view name) {
        SceneObject* o = engine.scene().findByName(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    FPSPlayer& hub() { return *object("Player").get<FPSPlayer>(); }

    Engine engine;
};

float headingOf(const Transform& t) {
    const glm::vec3 f = t.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(PlayerInPlaySceneTest, StartsAtTheStartPointFacingItsHeading) {
    SceneObject& start = object("RL1");
    start.transform.setRotation(eulerToQuat({0.0f, 90.0f, 0.0f}));
    play("frames 2\nclick \"OK\"\nseconds 1\n");
    const SceneObject& player = object("Player");
    EXPECT_EQ(player.parent(), nullptr) << "the template root is gone";
    glm::vec3 apart = player.transform.position() - start.transform.position();
    apart.y = 0.0f;
    EXPECT_LT(glm::length(apart), 0.05f);
    EXPECT_NEAR(deltaAngle(headingOf(player.transform), 90.0f), 0.0f, 0.5f);
    EXPECT_NEAR(deltaAngle(headingOf(object("Main Camera").transform), 90.0f), 0.0f, 0.5f);
}

TEST_F(PlayerInPlaySceneTest, ALongFallKillsThePlayerIntoTheFailedPanel) {
    play("frames 2\nclick \"OK\"\nseconds 1\n");
    SceneObject& player = object("Player");
    // 5.5 hit points a metre beyond the first two: 25 m is far more than 100 hit points.
    player.transform.setPosition(player.transform.position() + glm::vec3(0.0f, 25.0f, 0.0f));
    play("until active Fail_Penal 5\nexpect timescale 0\nexpect volume 0\nexpect inactive Touch_penal\n");
    EXPECT_LT(hub().hitPoints, 1.0f);
    EXPECT_EQ(engine.events().count("sound", "die"), 1u);
}

TEST_F(PlayerInPlaySceneTest, TheHealthKitHealsThroughTheHubSoTheReadoutFollows) {
    engine.store().setInt("Health", 1);
    play("frames 2\nclick \"OK\"\nframes 10\n");
    hub().ApplyDamage(70.0f, nullptr, false);
    play(
        "frames 2\nexpect text Health \"Health : 30\"\nclick \"HEALTH KIT\"\nframes 2\n"
        "expect text Health \"Health : 100\"\nexpect pref Health 0\n");
    EXPECT_EQ(hub().hitPoints, 100.0f);
}

}  // namespace
}  // namespace precinct::testing
