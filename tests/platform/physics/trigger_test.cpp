/*
 * Builds small scenes of trigger volumes and bodies, advances them in fixed physics steps and
 * compares the callbacks raised with an expected list of strings. Journal components on the
 * objects append to one vector held by the fixture, so the order of its entries also shows which
 * side was told first. Several tests clear that vector after the first step, so that only the
 * effect of the change under test remains. The expected lists depend on creation order and on the
 * exact number of steps, because a lasting overlap adds a stay for each step after its enter.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class TriggerTest : public PhysicsTest {
protected:
    // A weightless ball flying along +X at `speed` m/s.
    SceneObject& flyer(glm::vec3 position, float speed, std::string name = "Ball") {
        SceneObject& ball = dynamicSphere(position, 0.5f, std::move(name));
        auto& body = *ball.get<RigidBody>();
        // With gravity the ball would fall out of its straight path and the distances worked out
        // from `speed` alone would no longer hold.
        body.setUseGravity(false);
        body.setVelocity({speed, 0, 0});
        return ball;
    }
    // A ball resting inside a 4 m volume at the origin, and the volume's journal.
    SceneObject& ballInside(std::string name = "Ball") {
        SceneObject& ball = dynamicSphere({0, 0, 0}, 0.5f, std::move(name));
        ball.get<RigidBody>()->setUseGravity(false);
        return ball;
    }
    std::vector<std::string> journal;
};

TEST_F(TriggerTest, ABodyPassingThroughAVolumeEntersStaysEveryStepAndExits) {
    triggerBox({0, 0, 0}, {2, 2, 2}).add<CallbackJournal>(journal, "volume");
    flyer({-3, 0, 0}, 5).add<CallbackJournal>(journal, "ball");
    // Sixty steps carry the ball 6 m, from x = -3 to x = 3, well past the point at x = 1.5 where
    // the overlap ends.
    steps(60);
    // Overlapping while |x| < 1 + 0.5: 3 m at 0.1 m per step.
    EXPECT_EQ(countOf(journal, "volume:trigger-enter:Ball"), 1);
    EXPECT_EQ(countOf(journal, "ball:trigger-enter:Volume"), 1);
    // The 3 m of overlap take about 30 steps. The first gives the enter, which leaves 29 stays;
    // the tolerance of 1 covers rounding at either edge.
    EXPECT_NEAR(countOf(journal, "volume:trigger-stay:Ball"), 29, 1);
    EXPECT_EQ(countOf(journal, "volume:trigger-exit:Ball"), 1);
    EXPECT_EQ(countOf(journal, "ball:trigger-exit:Volume"), 1);
    EXPECT_EQ(journal.front(), "volume:trigger-enter:Ball");
    EXPECT_EQ(journal.back(), "ball:trigger-exit:Volume");
}

// The 60 steps take the ball right through the volume, so a response on the way in or out would
// show in its final speed.
TEST_F(TriggerTest, TriggersPushNothing) {
    triggerBox({0, 0, 0}, {2, 2, 2});
    SceneObject& ball = flyer({-3, 0, 0}, 5);
    steps(60);
    EXPECT_NEAR(ball.get<RigidBody>()->velocity().x, 5.0f, 1e-4f);
}

// The box lies wholly inside the volume, so the empty journal comes from both colliders being
// static and not from a missed overlap.
TEST_F(TriggerTest, StaticCollidersInAVolumeAreNotReported) {
    triggerBox({0, 0, 0}, {4, 4, 4}).add<CallbackJournal>(journal, "volume");
    staticBox({0, 0, 0}, {1, 1, 1});
    steps(3);
    EXPECT_THAT(journal, IsEmpty());
}

// A kinematic body counts as a body here, unlike a plain static collider. Step one gives only the
// enter and step two only the stay, so a pair never gets both in one step.
TEST_F(TriggerTest, AKinematicBodyInAStaticVolumeIsReported) {
    triggerBox({0, 0, 0}, {4, 4, 4}).add<CallbackJournal>(journal, "volume");
    dynamicBox({0, 0, 0}, glm::vec3(1), "Part").get<RigidBody>()->setKinematic(true);
    steps(2);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-enter:Part", "volume:trigger-stay:Part"));
}

// The volumes are named B then A on purpose: sorting by name would give the opposite order from
// creation.
TEST_F(TriggerTest, EventsFollowColliderCreationOrder) {
    SceneObject& ball = ballInside();
    ball.add<CallbackJournal>(journal, "ball");
    triggerBox({0, 0, 0}, {4, 4, 4}, "B").add<CallbackJournal>(journal, "b");
    triggerBox({0, 0, 0}, {4, 4, 4}, "A").add<CallbackJournal>(journal, "a");
    steps(1);
    // The ball was created first, so it hears first in each pair; pair (ball, B) comes before (ball, A).
    EXPECT_THAT(journal, ElementsAre("ball:trigger-enter:B", "b:trigger-enter:Ball", "ball:trigger-enter:A",
                                     "a:trigger-enter:Ball"));
}

TEST_F(TriggerTest, DisablingAColliderInsideEndsItsPairWithAnExitAtOnce) {
    SceneObject& volume = triggerBox({0, 0, 0}, {4, 4, 4});
    volume.add<CallbackJournal>(journal, "volume");
    SceneObject& ball = ballInside();
    ball.add<CallbackJournal>(journal, "ball");
    steps(1);
    journal.clear();
    // The exits are raised inside this call, before another step runs. The volume was created
    // first, so it hears first.
    ball.get<SphereCollider>()->setEnabled(false);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-exit:Ball", "ball:trigger-exit:Volume"));
    journal.clear();
    // The pair is already gone, so later steps must add neither a second exit nor a stay.
    steps(3);
    EXPECT_THAT(journal, IsEmpty());
}

TEST_F(TriggerTest, EnablingAVolumeAroundABodyGivesAnEnterAfterTheNextStep) {
    SceneObject& volume = triggerBox({0, 0, 0}, {4, 4, 4});
    volume.add<CallbackJournal>(journal, "volume");
    // Switched off before the ball exists, so the two steps below start no pair that could turn
    // the later enter into a stay.
    volume.get<BoxCollider>()->setEnabled(false);
    ballInside();
    steps(2);
    volume.get<BoxCollider>()->setEnabled(true);
    // Unlike disabling, enabling raises nothing by itself; the overlap is found by the next step.
    EXPECT_THAT(journal, IsEmpty());
    steps(1);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-enter:Ball"));
}

TEST_F(TriggerTest, DeactivatingAnObjectInsideEndsItsPairsAndReactivatingEntersAgain) {
    triggerBox({0, 0, 0}, {4, 4, 4}).add<CallbackJournal>(journal, "volume");
    SceneObject& ball = ballInside();
    steps(1);
    journal.clear();
    // Deactivating the whole object ends its pairs within the call, just as disabling its collider
    // does.
    ball.setActive(false);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-exit:Ball"));
    journal.clear();
    ball.setActive(true);
    // The old pair was ended, so the same overlap counts as new and gives an enter, not a stay.
    steps(1);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-enter:Ball"));
}

TEST_F(TriggerTest, DestroyingAnObjectInsideGivesTheOtherSideAnExitOnly) {
    triggerBox({0, 0, 0}, {4, 4, 4}).add<CallbackJournal>(journal, "volume");
    SceneObject& ball = ballInside();
    ball.add<CallbackJournal>(journal, "ball");
    steps(1);
    journal.clear();
    // The ball carries a journal too, so an exit sent to the destroyed side would show up as an
    // extra entry. The two steps also prove that the volume is told only once.
    scene().destroy(ball);
    steps(2);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-exit:Ball"));
}

// Disables its own collider when something leaves, like a one-shot climb volume.
class OneShotVolume : public Component {
public:
    explicit OneShotVolume(std::vector<std::string>& j) : journal(j) {}
    void onTriggerExit(Collider& other) override {
        // Recorded before the collider is switched off, because switching it off ends the
        // remaining pairs and so leads back into this callback. The other order could put the
        // later exit first in the journal.
        journal.push_back("exit:" + other.object().name);
        object().get<BoxCollider>()->setEnabled(false);
    }
    std::vector<std::string>& journal;
};

TEST_F(TriggerTest, AVolumeMayDisableItselfInItsOwnExitCallback) {
    triggerBox({0, 0, 0}, {2, 2, 2}).add<OneShotVolume>(journal);
    flyer({-1.2f, 0, 0}, 5, "Fast");
    flyer({-1.2f, 0.5f, 0}, 2, "Slow");
    // Left to its own speed, the slow ball covers 0.04 m per step, or 1.6 m in 40 steps, short of
    // the 2.7 m to the far side. Its exit therefore has to come from the volume being disabled.
    steps(40);
    // The fast ball leaves first; the volume switching off ends the slow ball's pair in the same dispatch.
    EXPECT_THAT(journal, ElementsAre("exit:Fast", "exit:Slow"));
}

TEST_F(TriggerTest, CallbacksReachDisabledComponentsAndTheBodyObject) {
    SceneObject& player = scene().create("Player");
    player.add<RigidBody>().setUseGravity(false);
    // The journal sits on the object with the body, while the collider is on the child, and it is
    // disabled. The single entry shows that neither fact keeps the callback away.
    player.add<CallbackJournal>(journal, "root").setEnabled(false);
    SceneObject& feet = scene().create("Feet", &player);
    feet.add<SphereCollider>();
    triggerBox({0, 0, 0}, {4, 4, 4});
    steps(1);
    EXPECT_THAT(journal, ElementsAre("root:trigger-enter:Volume"));
}

TEST_F(TriggerTest, IgnoringAPairInsideEndsItWithoutAnExitAndSilencesIt) {
    SceneObject& volume = triggerBox({0, 0, 0}, {4, 4, 4});
    volume.add<CallbackJournal>(journal, "volume");
    SceneObject& ball = ballInside();
    steps(1);
    journal.clear();
    // Ignoring a pair drops it silently, unlike disabling a collider, which reports an exit. Code
    // that counts enters against exits has to allow for this.
    physics.ignoreCollision(*volume.get<BoxCollider>(), *ball.get<SphereCollider>());
    steps(3);
    EXPECT_THAT(journal, IsEmpty());
    // Passing false lifts the ignore. The overlap then starts afresh with an enter, as nothing of
    // the dropped pair is kept.
    physics.ignoreCollision(*volume.get<BoxCollider>(), *ball.get<SphereCollider>(), false);
    steps(1);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-enter:Ball"));
}

TEST_F(TriggerTest, AVolumeMovedOntoASleepingBodyNoticesIt) {
    ground();
    dynamicBox({0, 0.5f, 0});
    // Placed 10 m away and 2 m wide, the volume is clear of the crate while that settles and falls
    // asleep.
    SceneObject& volume = triggerBox({10, 0.5f, 0}, {2, 2, 2});
    volume.add<CallbackJournal>(journal, "volume");
    steps(200);  // the crate is asleep
    // Only the volume moves, so skipping pairs because their body sleeps would miss this overlap.
    volume.transform.setPosition({0, 0.5f, 0});
    steps(2);
    EXPECT_THAT(journal, ElementsAre("volume:trigger-enter:Crate", "volume:trigger-stay:Crate"));
}

TEST_F(TriggerTest, SwitchingTheTriggerFlagTurnsTheTriggerPairIntoAContact) {
    SceneObject& volume = triggerBox({0, 0, 0}, {4, 4, 4});
    volume.add<CallbackJournal>(journal, "volume");
    ballInside();
    steps(1);
    journal.clear();
    volume.get<BoxCollider>()->setTrigger(false);
    steps(1);
    // The trigger pair is closed with an exit before the contact opens, so a listener never sees
    // the two kinds of pair overlap.
    EXPECT_THAT(journal, ElementsAre("volume:trigger-exit:Ball", "volume:contact-enter:Ball"));
}

}  // namespace
}  // namespace precinct::testing
