/*
 * Checks the two ways to stop colliders from meeting: a switch per pair of layers, held by the
 * physics world, and an ignore per pair of colliders. Most tests set up a rule, drop or rest a
 * crate on the ground, and then judge by its height whether the two still collide. The ways differ
 * when applied during a touch: a layer change ends the contact with an exit callback, while an
 * ignore drops it silently.
 */
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace precinct::testing {
namespace {

using ::testing::IsEmpty;

class LayerRulesTest : public PhysicsTest {
protected:
    // A crate dropped from 2 m onto the ground: where it is after a second says whether they met.
    bool crateLandsOnGround(SceneObject& crate) {
        // Sixty steps of 0.02 s are 1.2 s, in which a free fall from 2 m would reach about y = -5.
        // A landed unit crate has its centre at 0.5, so 0.4 separates the two outcomes with room
        // for settling. The call advances the world, so rules must be set before it.
        steps(60);
        return crate.transform.position().y > 0.4f;
    }
};

TEST_F(LayerRulesTest, EveryLayerPairCollidesUntilSwitchedOff) {
    EXPECT_TRUE(physics.layersCollide(0, 0));
    EXPECT_TRUE(physics.layersCollide(8, 13));
    physics.setLayerCollision(8, 13, false);
    EXPECT_FALSE(physics.layersCollide(8, 13));
    EXPECT_FALSE(physics.layersCollide(13, 8)) << "the switch is symmetric";
    EXPECT_TRUE(physics.layersCollide(8, 12));
}

TEST_F(LayerRulesTest, ASwitchedOffLayerPairFallsThrough) {
    ground().setLayer(8);
    SceneObject& crate = dynamicBox({0, 2, 0});
    crate.setLayer(12);
    physics.setLayerCollision(8, 12, false);
    EXPECT_FALSE(crateLandsOnGround(crate));
}

TEST_F(LayerRulesTest, SwitchingAPairOffWhileTouchingEndsTheContactWithAnExit) {
    std::vector<std::string> journal;
    ground().setLayer(8);
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    crate.setLayer(12);
    crate.add<CallbackJournal>(journal, "crate");
    steps(5);
    // The enter and stay entries of the first five steps are dropped, leaving only what the switch
    // causes.
    journal.clear();
    physics.setLayerCollision(8, 12, false);
    steps(1);
    EXPECT_EQ(countOf(journal, "crate:contact-exit:Ground"), 1);
    steps(30);
    EXPECT_LT(crate.transform.position().y, 0.0f);
}

TEST_F(LayerRulesTest, MovingAnObjectOntoASwitchedOffLayerWhileTouchingEndsTheContactWithAnExit) {
    ground().setLayer(8);
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    std::vector<std::string> journal;
    crate.add<CallbackJournal>(journal, "crate");
    // The rule is in force from the start but does not touch the crate until it moves to layer 12,
    // so the layer change alone has to end the contact.
    physics.setLayerCollision(8, 12, false);
    steps(10);
    ASSERT_EQ(journal.back(), "crate:contact-stay:Ground");
    crate.setLayer(12);
    steps(1);
    EXPECT_EQ(journal.back(), "crate:contact-exit:Ground");
    steps(30);
    EXPECT_LT(crate.transform.position().y, 0.0f) << "and it falls through";
}

TEST_F(LayerRulesTest, SwitchedOffLayersStillAnswerQueries) {
    ground().setLayer(8);
    // The ground's layer is switched off even against itself, yet the ray still hits: the pair
    // switches govern contacts, not queries.
    physics.setLayerCollision(8, 8, false);
    EXPECT_TRUE(physics.raycast({0, 5, 0}, {0, -1, 0}));
}

TEST_F(LayerRulesTest, TheSwitchesPersistAcrossSceneLoads) {
    physics.setLayerCollision(11, 12, false);
    // The ground and crate are built after the load, so the fall tests the kept switch in the new
    // scene.
    engine.loadSceneNow(1);
    EXPECT_FALSE(physics.layersCollide(11, 12));
    ground().setLayer(11);
    SceneObject& crate = dynamicBox({0, 2, 0});
    crate.setLayer(12);
    EXPECT_FALSE(crateLandsOnGround(crate));
}

TEST_F(LayerRulesTest, AnIgnoredColliderPairPassesThrough) {
    SceneObject& floor = ground();
    SceneObject& crate = dynamicBox({0, 2, 0});
    physics.ignoreCollision(*floor.get<BoxCollider>(), *crate.get<BoxCollider>());
    // Asked with the colliders in the opposite order, since an ignore belongs to the pair and not
    // to its first argument.
    EXPECT_TRUE(physics.collisionIgnored(*crate.get<BoxCollider>(), *floor.get<BoxCollider>()));
    EXPECT_FALSE(crateLandsOnGround(crate));
}

TEST_F(LayerRulesTest, AnIgnoreSurvivesDeactivation) {
    SceneObject& floor = ground();
    SceneObject& crate = dynamicBox({0, 2, 0});
    physics.ignoreCollision(*floor.get<BoxCollider>(), *crate.get<BoxCollider>());
    crate.setActive(false);
    steps(1);
    crate.setActive(true);
    EXPECT_FALSE(crateLandsOnGround(crate));
}

TEST_F(LayerRulesTest, IgnoringWhileTouchingDropsTheContactWithoutAnExit) {
    std::vector<std::string> journal;
    SceneObject& floor = ground();
    SceneObject& crate = dynamicBox({0, 0.5f, 0});
    crate.add<CallbackJournal>(journal, "crate");
    steps(5);
    journal.clear();
    physics.ignoreCollision(*floor.get<BoxCollider>(), *crate.get<BoxCollider>());
    steps(30);
    // Code that pairs each enter with an exit cannot rely on one here. The journal stays empty
    // even though the crate has left the ground.
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_LT(crate.transform.position().y, 0.0f);
}

TEST_F(LayerRulesTest, LiftingAnIgnoreLetsThePairMeetAgain) {
    SceneObject& floor = ground();
    SceneObject& crate = dynamicBox({0, 2, 0});
    physics.ignoreCollision(*floor.get<BoxCollider>(), *crate.get<BoxCollider>());
    physics.ignoreCollision(*floor.get<BoxCollider>(), *crate.get<BoxCollider>(), false);
    EXPECT_TRUE(crateLandsOnGround(crate));
}

TEST_F(LayerRulesTest, AnIgnoreGoesWithADestroyedCollider) {
    SceneObject& floor = ground();
    SceneObject& first = dynamicBox({0, 2, 0}, glm::vec3(1), "First");
    physics.ignoreCollision(*floor.get<BoxCollider>(), *first.get<BoxCollider>());
    scene().destroy(first);
    // Second appears at the same spot only after First is destroyed and a step has run. An ignore
    // that outlived its collider and passed to the newcomer would show up as a fall through the
    // ground.
    steps(1);
    SceneObject& second = dynamicBox({0, 2, 0}, glm::vec3(1), "Second");
    EXPECT_TRUE(crateLandsOnGround(second));
}

TEST_F(LayerRulesTest, ACompoundChildOnAnotherLayerFollowsItsOwnLayer) {
    // A body whose lower collider is on a layer that passes through the ground, the upper not.
    ground().setLayer(8);
    SceneObject& body = scene().create("Body");
    body.transform.setPosition({0, 3, 0});
    // With rotation free the body could tip over and Upper would no longer sit straight above the
    // origin, which the final height relies on. At rest Lower spans y = -2 to -1, so it has passed
    // right through the slab.
    body.add<RigidBody>().setFreezeRotation(true);
    SceneObject& upper = scene().create("Upper", &body);
    upper.transform.setLocalPosition({0, 1, 0});
    upper.add<BoxCollider>();
    SceneObject& lower = scene().create("Lower", &body);
    lower.setLayer(12);
    lower.transform.setLocalPosition({0, -1, 0});
    lower.add<BoxCollider>();
    physics.setLayerCollision(8, 12, false);
    steps(100);
    // The upper box (1 m above the body's origin) rests on the ground: origin at y = -0.5.
    EXPECT_NEAR(body.transform.position().y, -0.5f, 0.05f);
}

}  // namespace
}  // namespace precinct::testing
