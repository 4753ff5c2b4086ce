// The one-purpose components of the game flow: the horn button, the flashing warning, the demo's
// close button, the ledge-climb arming trigger and the agent that chases the player.
#include <gtest/gtest.h>
#include <glm/glm.hpp>

#include "common/tags.h"
#include "flow/ai_movement.h"
#include "flow/closedemo.h"
#include "flow/edge_climb_trigger_activate.h"
#include "flow/flasher.h"
#include "flow/hornsound.h"
#include "platform/audio/audio_source.h"
#include "platform/engine.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"

namespace precinct::testing {
namespace {

// An engine with one empty scene, in which each test creates just the objects it needs. The scene
// has to be registered before index 0 can be loaded.
class OnePurposeTest : public ::testing::Test {
protected:
    OnePurposeTest() {
        engine.registerScene("Test", [](Scene&) {});
        engine.loadSceneNow(0);
    }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int k = 0; k < n; ++k) engine.frame(dt);
    }
    Scene& scene() { return engine.scene(); }

    Engine engine;
};

// t runs 0 -> 1 -> 0 every 2 / speed seconds.
struct FlashCase {
    // Seconds as they would be at speed 1; the test divides them by its own speed of 2.
    double seconds;
    float t;
};

class FlasherTest : public OnePurposeTest, public ::testing::WithParamInterface<FlashCase> {};

// One flasher drives four components of the same object. The sprite fades from grey and the mesh
// and light from red, all to yellow at t = 1, while the group's alpha goes from 0.4 to 1.
TEST_P(FlasherTest, EveryPartThatCanShowItFollowsThePingPong) {
    SceneObject& lamp = scene().create("Lamp");
    SpriteRenderer& sprite = lamp.add<SpriteRenderer>();
    MeshRenderer& mesh = lamp.add<MeshRenderer>();
    Light& light = lamp.add<Light>();
    CanvasGroup& group = lamp.add<CanvasGroup>();
    lamp.add<flasher>().speed = 2;
    // At speed 2 the time is doubled: half the case's seconds.
    const int steps = static_cast<int>(GetParam().seconds / 2 / 0.05 + 0.5);
    // For the 1.5 second case this is 1.5 / 2 / 0.05 = 15 steps, or 0.75 s of engine time.
    // Doubled, that is 1.5: past the peak at 1 and back down to t = 0.5. The 0.5 added above
    // rounds to the nearest step, where the cast alone could drop one.
    frames(steps, 0.05f);
    const float t = GetParam().t;
    const auto near = [](glm::vec4 a, glm::vec4 b) {
        return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-3f)));
    };
    EXPECT_TRUE(near(sprite.color, flasher::kGrey + (flasher::kYellow - flasher::kGrey) * t));
    EXPECT_TRUE(near(mesh.material().color, flasher::kRed + (flasher::kYellow - flasher::kRed) * t));
    EXPECT_TRUE(near(light.color, flasher::kRed + (flasher::kYellow - flasher::kRed) * t));
    EXPECT_NEAR(group.alpha, 0.4f + 0.6f * t, 1e-3f);
}

// 0.5 and 1.5 expect the same t on the way up and on the way down, and 2.4 lies in the second
// cycle.
INSTANTIATE_TEST_SUITE_P(Times, FlasherTest,
                         ::testing::Values(FlashCase{0.5, 0.5f}, FlashCase{1.0, 1.0f}, FlashCase{1.5, 0.5f},
                                           FlashCase{2.0, 0.0f}, FlashCase{2.4, 0.4f}));

TEST_F(OnePurposeTest, TheHornPlaysItsSoundOncePerClickOverlapping) {
    SceneObject& horn = scene().create("Horn");
    Button& button = horn.add<Button>();
    hornsound& sound = horn.add<hornsound>();
    sound.Sound = AudioClip::make("Horn", 2.0f);
    frames(1);
    ASSERT_NE(sound.source(), nullptr);
    // The test never hands the button over; the component has found it on its own object.
    EXPECT_EQ(sound.button(), &button);
    EXPECT_FALSE(sound.source()->playOnEnable);
    button.click();
    // No frame runs between the clicks, so the second comes while the two-second clip has barely
    // begun and must still give its own sound event.
    button.click();
    frames(1);
    EXPECT_EQ(engine.events().count("sound", "Horn"), 2u);
}

TEST_F(OnePurposeTest, CloseDemoQuitsTheApplication) {
    scene().create("Close").add<closedemo>().CloseDemo();
    EXPECT_TRUE(engine.app().quitRequested());
}

class LedgeTest : public OnePurposeTest {
protected:
    // Made after the base has loaded the scene and destroyed before the engine it refers to, since
    // derived members go first.
    PhysicsWorld physics{engine};
};

TEST_F(LedgeTest, AnythingEnteringArmsTheLedgeTriggerForGood) {
    SceneObject& ledge = scene().create("Ledge");
    BoxCollider& climb = ledge.add<BoxCollider>();
    climb.setTrigger(true);
    climb.setEnabled(false);
    SceneObject& arming = scene().create("Arming");
    arming.add<BoxCollider>().setTrigger(true);
    arming.get<BoxCollider>()->setSize(glm::vec3(2.0f));
    arming.add<EdgeClimbTriggerActivate>().triggerToActivate = climb;
    arming.transform.setPosition({0.0f, 10.0f, 0.0f});
    // The control run: with nothing entering, the climb trigger has to stay off.
    frames(2);
    EXPECT_FALSE(climb.enabled());

    SceneObject& box = scene().create("Box");
    box.transform.setPosition({0.0f, 10.0f, 0.0f});
    // Without gravity the box stays where it is put, so only the setPosition calls take it into
    // the trigger and out again.
    box.add<RigidBody>().setUseGravity(false);
    box.add<BoxCollider>().setSize(glm::vec3(0.5f));
    frames(2);
    EXPECT_TRUE(climb.enabled());
    box.transform.setPosition({50.0f, 10.0f, 0.0f});
    frames(2);
    EXPECT_TRUE(climb.enabled()) << "never disarmed";
}

class ChaserTest : public NavTest {
protected:
    // Built here and not in a constructor, because a fatal assertion needs a function that returns
    // void. If the build fails, the test body does not run.
    void SetUp() override { ASSERT_TRUE(nav.build(groundOnly())); }
};

TEST_F(ChaserTest, TheChaserHeadsForThePlayerWhereverHeGoes) {
    SceneObject& player = scene().create("Player");
    player.tag = std::string(tag::kPlayer);
    player.transform.setPosition({3.0f, 0.0f, 4.0f});
    NavAgent& agent = agentAt({0.0f, 0.0f, 0.0f}, "Chaser");
    agent.object().add<Ai_Movement>();
    frames(1);
    // Moved after the chaser's first frame: a goal taken once at the start would still be at x =
    // 3, z = 4.
    player.transform.setPosition({-2.0f, 0.0f, 7.0f});
    frames(1);
    const glm::vec3 goal = agent.destination();
    EXPECT_NEAR(goal.x, -2.0f, 1e-4f);
    EXPECT_NEAR(goal.z, 7.0f, 1e-4f);
}

}  // namespace
}  // namespace precinct::testing
